/*
 * Plays keyframe clips by writing poses straight onto the animator's object and its children.
 * play() picks a clip, rewinds the clock and poses at once; update() moves the clock by scaled
 * frame time, wraps or ends it, and hands over to apply(). That samples each track at the shared
 * time_ and sets one property of the object its path leads to. current_ is an index into clips_,
 * with -1 meaning that nothing has been chosen yet.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_graphics.h"

namespace plat {

PLAT_REGISTER(Animator);

// The first number is the time and the rest are values, so (2, 1.05) gives time 2 and count 1.
// Later code reads count to tell a single value from a vector.
void Codec<AnimationKey>::decode(const Value& v, AnimationKey& out, LoadContext&) {
  if (v.kind != Value::Kind::Vector || v.vec.size() < 2)
    throw ValueError("expected a key (time, value...), got " + v.describe());
  out.time = static_cast<float>(v.vec[0]);
  out.count = static_cast<int>(v.vec.size()) - 1;
  for (int i = 0; i < out.count; ++i) out.value[i] = static_cast<float>(v.vec[static_cast<size_t>(i) + 1]);
}

// The latest key of any track ends the clip; shorter tracks hold their last value until then.
// Without keys the length is 0.
float AnimationClip::length() const {
  float end = 0;
  for (const auto& t : tracks)
    for (const auto& k : t.keys) end = std::max(end, k.time);
  return end;
}

namespace {
// The track's value at time t: linear between keys, held before the first and after the last.
AnimationKey sample(const std::vector<AnimationKey>& keys, float t, bool step) {
  // Needs at least one key, which apply() checks first, and keys in rising time order.
  if (t <= keys.front().time) return keys.front();
  for (size_t i = 1; i < keys.size(); ++i) {
    const AnimationKey &a = keys[i - 1], &b = keys[i];
    if (t >= b.time) continue;
    if (step) return a;
    // With keys (0, 1) and (2, 1.05), t = 1 gives f = 0.5 and the value 1.025.
    const float f = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1.0f;
    AnimationKey r = a;
    for (int c = 0; c < std::min(a.count, b.count); ++c) r.value[c] = a.value[c] + (b.value[c] - a.value[c]) * f;
    return r;
  }
  return keys.back();
}

// Runs every frame for every track, so the names are views, not copies.
Object* childByPath(Object& root, std::string_view path) {
  Object* o = &root;
  size_t start = 0;
  while (o && start < path.size()) {
    const size_t slash = path.find('/', start);
    o = o->findChild(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return o;
}

// Fills in the components a key leaves out from the target's present value. A lone number sets all
// three axes for scale, but only z otherwise.
Vec3 vectorOf(const AnimationKey& k, Vec3 keep, bool uniform) {
  if (k.count == 1) return uniform ? Vec3{k.value[0], k.value[0], k.value[0]} : Vec3{keep.x, keep.y, k.value[0]};
  if (k.count == 2) return {k.value[0], k.value[1], keep.z};
  return {k.value[0], k.value[1], k.value[2]};
}
}  // namespace

const std::string& Animator::currentClip() const {
  static const std::string none;
  return current_ >= 0 ? clips_[static_cast<size_t>(current_)].name : none;
}

// An unknown name leaves the running clip untouched. With duplicate names the first one wins.
void Animator::play(const std::string& clip) {
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == clip) {
      current_ = static_cast<int>(i);
      time_ = 0;
      playing_ = true;
      apply();
      return;
    }
  log::error(describe() + ": no clip named " + clip);
}

// The first enable comes before start, which picks the clip.
void Animator::onEnable() {
  if (restartOnEnable_ && current_ >= 0) play(clips_[static_cast<size_t>(current_)].name);
}

// A clip already chosen through play() is not replaced by the default.
void Animator::start() {
  if (!playOnStart_ || current_ >= 0 || clips_.empty()) return;
  play(defaultClip_.empty() ? clips_.front().name : defaultClip_);
}

void Animator::update() {
  if (!playing_ || current_ < 0) return;
  time_ += engine().deltaTime() * speed_;
  const AnimationClip& clip = clips_[static_cast<size_t>(current_)];
  const double length = clip.length();
  if (time_ >= length) {
    // Keeping the remainder avoids drift: at length 4, a time of 4.1 becomes 0.1. A loop of length
    // 0 ends instead, as it has nothing to divide by.
    if (clip.loop && length > 0) time_ = std::fmod(time_, length);
    else {
      time_ = length;
      playing_ = false;
    }
  }
  // Also runs on the frame the clip ends, so the last pose is written exactly.
  apply();
}

void Animator::apply() {
  if (current_ < 0) return;
  const AnimationClip& clip = clips_[static_cast<size_t>(current_)];
  const float t = static_cast<float>(time_);
  for (const AnimationTrack& track : clip.tracks) {
    if (track.keys.empty()) continue;
    // Looked up anew each frame, so children may come and go; a missing one skips its track alone.
    Object* target = childByPath(object(), track.path);
    if (!target) continue;
    const AnimationKey k = sample(track.keys, t, track.property == AnimatedProperty::Enabled);
    switch (track.property) {
      case AnimatedProperty::Position: target->setLocalPosition(vectorOf(k, target->localPosition(), false)); break;
      case AnimatedProperty::Scale: target->setLocalScale(vectorOf(k, target->localScale(), true)); break;
      case AnimatedProperty::Rotation: target->setLocalEulerAngles(vectorOf(k, target->localEulerAngles(), false)); break;
      case AnimatedProperty::Alpha:
        if (auto* r = target->getComponent<SpriteRenderer>()) {
          Color c = r->color();
          c.a = k.value[0];
          r->setColor(c);
        } else if (auto* g = target->getComponent<UiGraphicBase>()) {
          Color c = g->color();
          c.a = k.value[0];
          g->setColor(c);
        }
        break;
      case AnimatedProperty::Enabled:
        if (auto* r = target->getComponent<SpriteRenderer>()) r->setEnabled(k.value[0] >= 0.5f);
        else if (auto* g = target->getComponent<UiGraphicBase>()) g->setEnabled(k.value[0] >= 0.5f);
        break;
    }
  }
}

}  // namespace plat
