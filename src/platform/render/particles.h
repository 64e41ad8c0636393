#pragma once
// Bursts of small sprites (sparkles, stars, hearts) flying out from the
// object and fading. play() starts a burst; bursts run on the game clock.
//   [component type="ParticleSystem"]
//   count = 24
//   speed = 3
//   lifetime = 0.8
//   sprites = [res("art/fx/sparkle.svg"), res("art/fx/star.svg")]
//   colors = ["#ffffff", "#ffd6f0"]
//   sortingOrder = 40
#include <memory>
#include <vector>

#include "platform/base/random.h"
#include "platform/core/component.h"
#include "platform/render/graphics.h"
#include "platform/render/sprite.h"

namespace plat {

class ParticleSystem : public Component, public WorldDrawable {
  PLAT_COMPONENT(ParticleSystem)
 public:
  PLAT_HANDLER(play)();
  PLAT_HANDLER(stop)() { particles_.clear(); }
  bool isPlaying() const { return !particles_.empty(); }
  size_t aliveCount() const { return particles_.size(); }

  bool visible() const override { return isActiveAndEnabled() && !particles_.empty(); }
  int drawOrder() const override { return sortingOrder_; }
  void drawWorld(WorldPainter& painter) override;

 protected:
  void awake() override;
  void update() override;

 private:
  // Per burst; a burst lives at most a minute, so a scene cannot grow the
  // particles without end.
  static constexpr int kMaxParticles = 10000;
  PLAT_FIELD_IN(int, count_, 0, kMaxParticles) = 20;
  PLAT_FIELD(float, speed_) = 3;             // world units per second
  PLAT_FIELD(float, speedVariation_) = 0.5f;  // each particle: speed x (1 - variation .. 1)
  PLAT_FIELD_IN(float, lifetime_, 0.0f, 60.0f) = 1;          // seconds
  PLAT_FIELD(float, lifetimeVariation_) = 0.3f;
  PLAT_FIELD_IN(float, size_, 0.0f, 100.0f) = 1;     // scale of the sprites at birth
  PLAT_FIELD_IN(float, endSize_, 0.0f, 100.0f) = 0.4f;  // ... and at death
  PLAT_FIELD(float, gravity_) = 0;  // world units per second squared, downwards
  PLAT_FIELD(float, spread_) = 360;  // degrees around direction
  PLAT_FIELD(float, direction_) = 90;  // degrees, 90 is up
  PLAT_FIELD(float, spin_) = 180;   // at most this many degrees per second, either way
  PLAT_FIELD(int, sortingOrder_) = 50;
  PLAT_FIELD(bool, playOnAwake_) = false;
  PLAT_FIELD(std::vector<std::shared_ptr<Sprite>>, sprites_);
  PLAT_FIELD(std::vector<Color>, colors_);

  struct Particle {
    Vec2 pos, vel;
    float age = 0, life = 1, angle = 0, spinRate = 0;
    int sprite = -1;
    Color color;
  };
  std::vector<Particle> particles_;
  Random random_;
};

}  // namespace plat
