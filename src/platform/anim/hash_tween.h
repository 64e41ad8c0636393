#pragma once
// Hash-argument tweening: a request names its arguments in a hash.
//   htween::moveTo(cloud, {{"x", 3}, {"time", 2}, {"easetype", "linear"}, {"looptype", "pingpong"}});
// Keys: "x", "y", "z" (an axis left out keeps its value), "position" /
// "rotation" / "scale" / "amount" (rotateBy, in turns) as a whole Vec3,
// "time" (seconds, 1 when absent) or "speed" (units, degrees or scale per
// second), "easetype" (an easeFromName name, out-quad when absent), "looptype"
// ("none", "loop", "pingpong") and, for moveTo, "path" (a registered path or a
// TweenPath in the scene). Positions and rotations are world, scales local.
// One request per operation acts on an object: a different one replaces it,
// an identical one is dropped. A malformed hash is a std::invalid_argument.
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/engine.h"

namespace plat {

class TweenPath;

namespace htween {

struct HashValue {
  HashValue(float f) : value(f) {}
  HashValue(double d) : value(static_cast<float>(d)) {}
  HashValue(int i) : value(static_cast<float>(i)) {}
  HashValue(Vec3 v) : value(v) {}
  HashValue(const char* s) : value(std::string(s)) {}
  HashValue(std::string s) : value(std::move(s)) {}
  friend bool operator==(const HashValue&, const HashValue&) = default;

  std::variant<float, Vec3, std::string> value;
};
using Hash = std::map<std::string, HashValue, std::less<>>;

void moveTo(Object& obj, const Hash& args);
void rotateTo(Object& obj, const Hash& args);
void rotateBy(Object& obj, const Hash& args);
void scaleTo(Object& obj, const Hash& args);
// Ends every request on the object where it stands.
void stop(Object& obj);
// A path for "path" keys, in every engine; the object's own position comes first.
void registerPath(std::string name, std::vector<Vec3> nodes);

}  // namespace htween

class HashTweens : public Service {
 public:
  enum class Op { MoveTo, RotateTo, RotateBy, ScaleTo };

  explicit HashTweens(Engine& engine);
  ~HashTweens() override;

  void request(Object& target, Op op, const htween::Hash& args);
  void stop(const Object& target);
  size_t count() const;

  void addScenePath(TweenPath& path);
  void removeScenePath(const TweenPath& path);

  void afterUpdate() override;

 private:
  struct Request;
  std::vector<Vec3> pathNodes(const std::string& name) const;

  Engine& engine_;
  std::vector<std::unique_ptr<Request>> requests_;
  std::vector<Ref<TweenPath>> scenePaths_;
};

}  // namespace plat
