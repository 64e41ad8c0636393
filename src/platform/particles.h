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

#include "platform/component.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/sprite.h"

namespace plat {

class ParticleSystem : public Component, public WorldDrawable {
  PLAT_COMPONENT(ParticleSystem)
 public:
  void play();
  void stop() { particles_.clear(); }
  bool isPlaying() const { return !particles_.empty(); }
  size_t aliveCount() const { return particles_.size(); }

  bool visible() const override { return isActiveAndEnabled() && !particles_.empty(); }
  int drawOrder() const override { return sortingOrder_; }
  void drawWorld(WorldPainter& painter) override;

  int count_ = 20;
  float speed_ = 3;             // world units per second
  float speedVariation_ = 0.5f;  // each particle: speed x (1 - variation .. 1)
  float lifetime_ = 1;          // seconds
  float lifetimeVariation_ = 0.3f;
  float size_ = 1;     // scale of the sprites at birth
  float endSize_ = 0.4f;  // ... and at death
  float gravity_ = 0;  // world units per second squared, downwards
  float spread_ = 360;  // degrees around direction
  float direction_ = 90;  // degrees, 90 is up
  float spin_ = 180;   // at most this many degrees per second, either way
  int sortingOrder_ = 50;
  bool playOnAwake_ = false;
  std::vector<std::shared_ptr<Sprite>> sprites_;
  std::vector<Color> colors_;

 protected:
  void awake() override;
  void update() override;

 private:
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
