/*
 * Moves, scales and hops objects from a start value to an end value over the engine's time. The
 * tween functions pass a request to the engine's Tweens service, whose add reads the start value
 * and time; afterUpdate then applies each live tween by its elapsed share and, at the end, runs
 * its completion action. Ended tweens are only marked dead and are erased together after the loop,
 * so a completion action may add or kill tweens while the loop runs.
 */
#include "platform/anim/tween.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

Vec3 currentValue(const Object& obj, Tween::Kind kind) {
  switch (kind) {
    case Tween::Kind::Move:
    case Tween::Kind::Jump: return obj.position();
    case Tween::Kind::LocalMove:
    case Tween::Kind::LocalMoveX: return obj.localPosition();
    case Tween::Kind::Scale: return obj.localScale();
  }
  return {};
}

// The completion action may have destroyed the target itself, so the name is looked up only when
// an error is reported.
std::string describeTarget(const Ref<Object>& target) {
  const Object* obj = target.tryGet();
  return obj ? "\"" + obj->path() + "\"" : std::string("a destroyed object");
}
}  // namespace

void Tween::apply(Object& obj, float t) const {
  // The end itself is set exactly, not as a blend that may round off it.
  const bool end = t >= 1;
  Vec3 v = end ? to_ : Vec3::lerp(from_, to_, easeValue(ease_, t));
  switch (kind_) {
    case Kind::Move: obj.setPosition(v); break;
    case Kind::LocalMove: obj.setLocalPosition(v); break;
    // y and z are read afresh at every step, so whatever else moves them keeps its effect.
    case Kind::LocalMoveX: {
      Vec3 p = obj.localPosition();
      p.x = v.x;
      obj.setLocalPosition(p);
      break;
    }
    case Kind::Scale: obj.setLocalScale(v); break;
    case Kind::Jump:
      if (!end && jumps_ > 0) {
        // Hops are even in time whatever the ease; each one a parabola.
        const float phase = t * static_cast<float>(jumps_);
        const float f = phase - std::floor(phase);
        // With two hops at t = 0.25, phase and f are 0.5 and the factor 4 * 0.5 * 0.5 is 1, so the
        // hop peaks at jumpPower_; at f = 0 it is back on the line.
        v.y += jumpPower_ * 4 * f * (1 - f);
      }
      obj.setPosition(v);
      break;
  }
}

Tween& Tweens::add(Object& target, Tween::Kind kind, Vec3 to, double duration) {
  auto t = std::make_unique<Tween>();
  t->target_ = &target;
  t->kind_ = kind;
  t->from_ = currentValue(target, kind);
  t->to_ = to;
  t->start_ = engine_.time();
  t->duration_ = std::max(0.0, duration);
  Tween& ref = *t;
  tweens_.push_back(std::move(t));
  return ref;
}

Tween& Tweens::addJump(Object& target, Vec3 to, float jumpPower, int numJumps, double duration) {
  Tween& t = add(target, Tween::Kind::Jump, to, duration);
  t.jumpPower_ = jumpPower;
  t.jumps_ = std::max(0, numJumps);
  return t;
}

void Tweens::kill(const Object& target) {
  for (auto& t : tweens_)
    if (t->target_.is(&target)) t->dead_ = true;
}

size_t Tweens::count() const {
  return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->dead_; }));
}

void Tweens::afterUpdate() {
  const double now = engine_.time();
  // Tweens made by completion actions wait for the next step.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    // The reference is to the heap object, so it stays valid when a completion action makes
    // tweens_ grow.
    Tween& t = *tweens_[i];
    if (t.dead_) continue;
    Object* obj = t.target_.tryGet();
    if (!obj) {
      t.dead_ = true;
      continue;
    }
    const double elapsed = now - t.start_;
    const bool done = passEnded(elapsed, t.duration_);
    t.apply(*obj, done ? 1.f : static_cast<float>(elapsed / t.duration_));
    if (!done) continue;
    // Set before the action runs, so count() called inside it no longer includes this tween.
    t.dead_ = true;
    if (!t.complete_) continue;
    auto action = std::move(t.complete_);
    auto report = [&t](const char* why) {
      log::error("Exception in the completion action of a tween on " + describeTarget(t.target_) + ": " + why);
    };
    try {
      action();
    } catch (const std::exception& e) {
      report(e.what());
    } catch (...) {
      report("unknown exception");
    }
  }
  std::erase_if(tweens_, [](const auto& t) { return t->dead_; });
}

namespace tween {

Tween& move(Object& obj, Vec3 world, float duration) {
  return obj.engine().service<Tweens>().add(obj, Tween::Kind::Move, world, duration);
}

Tween& localMove(Object& obj, Vec3 local, float duration) {
  return obj.engine().service<Tweens>().add(obj, Tween::Kind::LocalMove, local, duration);
}

Tween& localMoveX(Object& obj, float x, float duration) {
  // y and z are carried along only to fill the vector; apply uses x alone.
  Vec3 to = obj.localPosition();
  to.x = x;
  return obj.engine().service<Tweens>().add(obj, Tween::Kind::LocalMoveX, to, duration);
}

Tween& scale(Object& obj, float uniform, float duration) {
  return obj.engine().service<Tweens>().add(obj, Tween::Kind::Scale, {uniform, uniform, uniform}, duration);
}

Tween& jump(Object& obj, Vec3 world, float jumpPower, int numJumps, float duration) {
  return obj.engine().service<Tweens>().addJump(obj, world, jumpPower, numJumps, duration);
}

void kill(Object& obj) {
  if (Tweens* s = obj.engine().findService<Tweens>()) s->kill(obj);
}

}  // namespace tween

}  // namespace plat
