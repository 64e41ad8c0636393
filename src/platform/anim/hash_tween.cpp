/*
 * Runs tweens described by a hash of named arguments. The htween functions pass a target and hash
 * to the engine's HashTweens service, where request() validates the hash, captures the start value
 * and works out the end and duration. afterUpdate() then derives each pose from the engine clock
 * rather than from the previous pose. Requests that finish, are replaced or lose their target are
 * marked dead first and erased at the end of that pass.
 */
#include "platform/anim/hash_tween.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "platform/anim/easing.h"
#include "platform/anim/path.h"
#include "platform/anim/tween_path.h"

namespace plat {

namespace {

using Op = HashTweens::Op;
enum class Loop { None, Loop, PingPong };

// One table for the whole process, shared by all engines. Being a local static, it is built on
// first use, so registering a path early is fine.
std::map<std::string, std::vector<Vec3>, std::less<>>& registeredPaths() {
  static std::map<std::string, std::vector<Vec3>, std::less<>> paths;
  return paths;
}

const char* opName(Op op) {
  switch (op) {
    case Op::MoveTo: return "moveTo";
    case Op::RotateTo: return "rotateTo";
    case Op::RotateBy: return "rotateBy";
    case Op::ScaleTo: return "scaleTo";
  }
  return "?";
}

// The hash key that gives all three axes at once; it differs per operation.
const char* wholeKey(Op op) {
  switch (op) {
    case Op::MoveTo: return "position";
    case Op::RotateTo: return "rotation";
    case Op::RotateBy: return "amount";
    case Op::ScaleTo: return "scale";
  }
  return "?";
}

float& axis(Vec3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
float axis(const Vec3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

// Must read the same space that set() writes, or a tween would jump on its first frame: world for
// moves and rotations, local for scale.
Vec3 current(const Object& obj, Op op) {
  switch (op) {
    // A root's world position is its own: no matrices needed.
    case Op::MoveTo: return obj.parent() ? obj.position() : obj.localPosition();
    case Op::RotateTo:
    case Op::RotateBy: return obj.eulerAngles();
    case Op::ScaleTo: return obj.localScale();
  }
  return {};
}

void set(Object& obj, Op op, Vec3 v) {
  switch (op) {
    case Op::MoveTo: obj.setPosition(v); break;
    case Op::RotateTo:
    case Op::RotateBy: obj.setEulerAngles(v); break;
    case Op::ScaleTo: obj.setLocalScale(v); break;
  }
}

// The hash, checked and sorted out.
struct Args {
  Vec3 values{};
  // Axes the hash named; the others are left to whoever else moves the object.
  bool mask[3] = {false, false, false};
  float time = 1;
  std::optional<float> speed;
  Ease ease = Ease::OutQuad;
  Loop loop = Loop::None;
  std::optional<std::string> path;
};

[[noreturn]] void refuse(Op op, const std::string& why) {
  throw std::invalid_argument(std::string("htween ") + opName(op) + ": " + why);
}

template <class T>
const T& expect(Op op, const std::string& key, const htween::HashValue& v, const char* what) {
  if (const T* p = std::get_if<T>(&v.value)) return *p;
  refuse(op, "\"" + key + "\" must be " + what);
}

// Throws on the first bad entry, before any request is touched. Unknown keys are refused too, so a
// misspelt name cannot pass silently.
Args parse(Op op, const htween::Hash& hash) {
  Args a;
  std::optional<Vec3> whole;
  for (const auto& [key, v] : hash) {
    if (key == "x" || key == "y" || key == "z") {
      const int i = key[0] - 'x';
      axis(a.values, i) = expect<float>(op, key, v, "a number");
      a.mask[i] = true;
    } else if (key == wholeKey(op)) {
      whole = expect<Vec3>(op, key, v, "a Vec3");
    } else if (key == "time") {
      a.time = expect<float>(op, key, v, "a number");
      // Written as a negated test so that NaN, which fails every comparison, is refused as well.
      if (!(a.time >= 0)) refuse(op, "\"time\" must not be negative");
    } else if (key == "speed") {
      a.speed = expect<float>(op, key, v, "a number");
      if (!(*a.speed > 0)) refuse(op, "\"speed\" must be above 0");
    } else if (key == "easetype") {
      const auto& name = expect<std::string>(op, key, v, "a text");
      const auto e = easeFromName(name);
      if (!e) refuse(op, "unknown easetype \"" + name + "\"");
      a.ease = *e;
    } else if (key == "looptype") {
      const auto& name = expect<std::string>(op, key, v, "a text");
      if (name == "none") a.loop = Loop::None;
      else if (name == "loop") a.loop = Loop::Loop;
      else if (name == "pingpong") a.loop = Loop::PingPong;
      else refuse(op, "unknown looptype \"" + name + "\"");
    } else if (key == "path" && op == Op::MoveTo) {
      a.path = expect<std::string>(op, key, v, "a text");
    } else {
      refuse(op, "unknown key \"" + key + "\"");
    }
  }
  // A single axis beats the whole vector.
  for (int i = 0; i < 3; ++i)
    if (whole && !a.mask[i]) {
      axis(a.values, i) = axis(*whole, i);
      a.mask[i] = true;
    }
  const bool anyAxis = a.mask[0] || a.mask[1] || a.mask[2];
  // A path already fixes where the move ends, so exactly one of the two must be given.
  if (a.path && anyAxis) refuse(op, "\"path\" cannot go with a destination");
  if (!a.path && !anyAxis) refuse(op, "nothing to tween: give x, y, z or \"" + std::string(wholeKey(op)) + "\"");
  return a;
}

// Rotating to an angle takes the short way round.
float shortestTurn(float degrees) {
  // The result lies in (-180, 180]: 350 becomes -10, and -180 becomes 180.
  float d = std::fmod(degrees, 360.f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

}  // namespace

// One running tween. Its start and end values are fixed when it is made, and the original hash is
// kept so that a repeated call can be recognised.
struct HashTweens::Request {
  Ref<Object> target;
  Op op;
  htween::Hash args;
  double start = 0;
  double duration = 0;
  Ease ease = Ease::OutQuad;
  Loop loop = Loop::None;
  Vec3 from{};
  Vec3 to{};
  bool mask[3] = {true, true, true};
  std::optional<CatmullRomPath> path;
  bool dead = false;

  // u: progress from the request's start (0) to its end (1); may overshoot.
  Vec3 at(float u) const { return path ? path->atFraction(u) : Vec3::lerp(from, to, u); }
  void apply(Object& obj, Vec3 v) const {
    // Reading a world position is a matrix walk: skip it when every axis is ours.
    if (mask[0] && mask[1] && mask[2]) return set(obj, op, v);
    // Starts from the present value, so axes outside the mask keep what other code gave them this
    // frame.
    Vec3 out = current(obj, op);
    for (int i = 0; i < 3; ++i)
      if (mask[i]) axis(out, i) = axis(v, i);
    set(obj, op, out);
  }
};

HashTweens::HashTweens(Engine& engine) : engine_(engine) {}
HashTweens::~HashTweens() = default;

// Per target and operation one live request remains: a new one replaces the old, while different
// operations run side by side.
void HashTweens::request(Object& target, Op op, const htween::Hash& hash) {
  Request* running = nullptr;
  for (auto& r : requests_)
    if (!r->dead && r->op == op && r->target.is(&target)) running = r.get();
  // The same call repeated every frame lets the running tween go on instead of restarting it. Once
  // that tween has ended, the call starts a new one.
  if (running && running->args == hash) return;
  const Args a = parse(op, hash);
  auto r = std::make_unique<Request>();
  r->target = &target;
  r->op = op;
  r->args = hash;
  r->start = engine_.time();
  r->ease = a.ease;
  r->loop = a.loop;
  r->from = current(target, op);
  r->to = r->from;
  float change = 0;  // for "speed": distance, degrees or scale to cover
  if (a.path) {
    std::vector<Vec3> points = pathNodes(*a.path);
    // The target's present position becomes the first point, so the move begins where the object
    // stands.
    points.insert(points.begin(), r->from);
    r->path.emplace(std::move(points));
    r->to = r->path->points().back();
    change = r->path->length();
  } else {
    for (int i = 0; i < 3; ++i) {
      r->mask[i] = a.mask[i];
      if (!a.mask[i]) continue;
      const float f = axis(r->from, i);
      const float v = axis(a.values, i);
      float& t = axis(r->to, i);
      switch (op) {
        case Op::MoveTo:
        case Op::ScaleTo: t = v; break;
        // From 350 to 10 the difference of -340 turns into +20, so the end is 370 and the turn
        // does not run backwards.
        case Op::RotateTo: t = f + shortestTurn(v - f); break;
        // The amount counts full turns: 0.25 adds 90 degrees.
        case Op::RotateBy: t = f + v * 360; break;
      }
    }
    // Moves measure the straight distance; the others take the axis that changes most, so "speed"
    // is the rate of that axis.
    change = op == Op::MoveTo ? (r->to - r->from).length()
                              : std::max({std::abs(r->to.x - r->from.x), std::abs(r->to.y - r->from.y),
                                          std::abs(r->to.z - r->from.z)});
  }
  // "speed" beats "time": 300 units at speed 150 take 2 seconds. With no change to cover the
  // duration is 0, and the request ends on its first update.
  r->duration = a.speed ? change / *a.speed : a.time;
  // Retired only after everything that can throw, so a bad hash or an unknown path leaves the old
  // tween running.
  if (running) running->dead = true;
  requests_.push_back(std::move(r));
}

// The object stays at its latest pose; nothing jumps to the end value.
void HashTweens::stop(const Object& target) {
  for (auto& r : requests_)
    if (r->target.is(&target)) r->dead = true;
}

size_t HashTweens::count() const {
  return static_cast<size_t>(std::count_if(requests_.begin(), requests_.end(), [](const auto& r) { return !r->dead; }));
}

void HashTweens::addScenePath(TweenPath& path) { scenePaths_.emplace_back(&path); }

void HashTweens::removeScenePath(const TweenPath& path) {
  // Also drops references whose path object is already gone.
  std::erase_if(scenePaths_, [&](const Ref<TweenPath>& p) { return !p.alive() || p.is(&path); });
}

std::vector<Vec3> HashTweens::pathNodes(const std::string& name) const {
  // The scene's own paths come before those registered in code.
  for (const auto& ref : scenePaths_)
    if (const TweenPath* p = ref.tryGet(); p && p->pathName() == name) {
      // A scene path without nodes ends this search, and the registered table gets its chance.
      if (p->empty()) break;
      return p->points();
    }
  const auto& table = registeredPaths();
  auto it = table.find(name);
  // Returned as a copy, so registering the name again does not alter moves under way.
  if (it != table.end() && !it->second.empty()) return it->second;
  throw std::invalid_argument("htween moveTo: no path named \"" + name + "\" with nodes");
}

void HashTweens::afterUpdate() {
  const double now = engine_.time();
  for (auto& rp : requests_) {
    Request& r = *rp;
    if (r.dead) continue;
    Object* obj = r.target.tryGet();
    if (!obj) {
      r.dead = true;
      continue;
    }
    const double elapsed = now - r.start;
    // A request without length has nothing to repeat: it ends at once.
    if (r.loop == Loop::None || r.duration <= 0) {
      if (passEnded(elapsed, r.duration)) {
        // Writes the end value itself rather than an eased one, so no rounding remains.
        r.apply(*obj, r.to);
        r.dead = true;
      } else {
        // The duration is above 0 here, since a zero-length request has already ended above.
        r.apply(*obj, r.at(easeValue(r.ease, static_cast<float>(elapsed / r.duration))));
      }
      continue;
    }
    // With a duration of 2, 3 seconds in gives 1.5 passes: pass 1, halfway through.
    const double passes = elapsed / r.duration;
    const double pass = std::floor(passes);
    const float e = easeValue(r.ease, static_cast<float>(passes - pass));
    // Odd passes of a pingpong run from end to start, with the easing mirrored as well.
    const bool back = r.loop == Loop::PingPong && static_cast<long long>(pass) % 2 == 1;
    r.apply(*obj, r.at(back ? 1 - e : e));
  }
  // Erasing waits until the loop is over, since removing entries inside it would upset the
  // iteration.
  std::erase_if(requests_, [](const auto& r) { return r->dead; });
}

namespace htween {

void moveTo(Object& obj, const Hash& args) { obj.engine().service<HashTweens>().request(obj, HashTweens::Op::MoveTo, args); }
void rotateTo(Object& obj, const Hash& args) {
  obj.engine().service<HashTweens>().request(obj, HashTweens::Op::RotateTo, args);
}
void rotateBy(Object& obj, const Hash& args) {
  obj.engine().service<HashTweens>().request(obj, HashTweens::Op::RotateBy, args);
}
void scaleTo(Object& obj, const Hash& args) {
  obj.engine().service<HashTweens>().request(obj, HashTweens::Op::ScaleTo, args);
}

void stop(Object& obj) {
  // Uses the lookup that may find no service, in which case there is nothing to stop.
  if (auto* s = obj.engine().findService<HashTweens>()) s->stop(obj);
}

// A name already registered gets the new nodes.
void registerPath(std::string name, std::vector<Vec3> nodes) { registeredPaths()[std::move(name)] = std::move(nodes); }

}  // namespace htween

}  // namespace plat
