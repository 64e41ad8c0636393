#pragma once
// Fluent tweening of scene objects:
//   tween::move(star, {0, 2, 0}, 0.4f).ease(Ease::OutBack).onComplete([&] { ... });
// The Tweens service advances every tween after the frame's updates, on the
// game clock. A tween reads its start value when it is made.
#include <functional>
#include <memory>
#include <vector>

#include "platform/anim/easing.h"
#include "platform/core/engine.h"

namespace plat {

class Tween {
 public:
  enum class Kind { Move, LocalMove, LocalMoveX, Scale, Jump };

  // For chaining at creation; the tween is freed after it ends.
  Tween& ease(Ease e) {
    ease_ = e;
    return *this;
  }
  Tween& onComplete(std::function<void()> action) {
    complete_ = std::move(action);
    return *this;
  }

 private:
  friend class Tweens;
  void apply(Object& obj, float t) const;

  Ref<Object> target_;
  Kind kind_ = Kind::Move;
  Vec3 from_{};
  Vec3 to_{};
  float jumpPower_ = 0;
  int jumps_ = 0;
  double start_ = 0;
  double duration_ = 0;
  Ease ease_ = Ease::OutQuad;  // out-quad unless the caller picks another
  std::function<void()> complete_;
  bool dead_ = false;
};

class Tweens : public Service {
 public:
  explicit Tweens(Engine& engine) : engine_(engine) {}

  Tween& add(Object& target, Tween::Kind kind, Vec3 to, double duration);
  Tween& addJump(Object& target, Vec3 to, float jumpPower, int numJumps, double duration);
  // Ends every tween on the target without running its completion action.
  void kill(const Object& target);
  // Tweens still running (ended ones go at the end of each step).
  size_t count() const;

  void afterUpdate() override;

 private:
  Engine& engine_;
  std::vector<std::unique_ptr<Tween>> tweens_;
};

namespace tween {
Tween& move(Object& obj, Vec3 world, float duration);
Tween& localMove(Object& obj, Vec3 local, float duration);
Tween& localMoveX(Object& obj, float x, float duration);
Tween& scale(Object& obj, float uniform, float duration);
// numJumps hops, each rising jumpPower world units above the straight line.
Tween& jump(Object& obj, Vec3 world, float jumpPower, int numJumps, float duration);
void kill(Object& obj);
}  // namespace tween

}  // namespace plat
