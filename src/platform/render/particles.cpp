/*
 * Throws bursts of short-lived particles and carries them from birth to fade-out. Starting a burst
 * appends particles with randomly drawn motion, life, sprite and colour to one shared vector, so
 * bursts can overlap. Each update ages and moves them and erases those whose life is over. Drawing
 * derives size and opacity from the age and leaves the particles unchanged.
 */
#include "platform/render/particles.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace plat {

PLAT_REGISTER(ParticleSystem);

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}

void ParticleSystem::awake() {
  // Its own generator: effects must not shift the game's random choices.
  random_.seed(engine().config().seed ^ seedOfText(object().path()));
  if (playOnAwake_) play();
}

void ParticleSystem::play() {
  const Vec3 origin = object().position();
  for (int i = 0; i < count_; ++i) {
    Particle p;
    p.pos = {origin.x, origin.y};
    const float angle = (direction_ + random_.range(-spread_ / 2, spread_ / 2)) * kDegToRad;
    // Variation only slows: a speed of 3 with variation 0.5 gives speeds from 1.5 to 3.
    const float speed = speed_ * random_.range(1 - std::clamp(speedVariation_, 0.0f, 1.0f), 1.0f);
    p.vel = {std::cos(angle) * speed, std::sin(angle) * speed};
    // The floor keeps life above zero, because drawWorld divides the age by it.
    p.life = std::max(0.01f, lifetime_ * random_.range(1 - std::clamp(lifetimeVariation_, 0.0f, 1.0f), 1.0f));
    p.angle = random_.range(0.0f, 360.0f);
    p.spinRate = random_.range(-spin_, spin_);
    p.sprite = sprites_.empty() ? -1 : random_.range(0, static_cast<int>(sprites_.size()));
    p.color = colors_.empty() ? Color{} : colors_[static_cast<size_t>(random_.range(0, static_cast<int>(colors_.size())))];
    particles_.push_back(p);
  }
}

void ParticleSystem::update() {
  const float dt = static_cast<float>(engine().deltaTime());
  for (Particle& p : particles_) {
    p.age += dt;
    p.vel.y -= gravity_ * dt;
    p.pos = p.pos + p.vel * dt;
    p.angle += p.spinRate * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

void ParticleSystem::drawWorld(WorldPainter& painter) {
  for (const Particle& p : particles_) {
    const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    // Halfway through its life a particle going from size 1 to 0.4 is drawn at 0.7, with half its
    // opacity.
    const float s = size_ + (endSize_ - size_) * t;
    Color c = p.color;
    c.a *= 1 - t;
    const Mat4 m = Mat4::trs({p.pos.x, p.pos.y, 0}, {0, 0, p.angle}, {s, s, 1});
    if (p.sprite >= 0 && sprites_[static_cast<size_t>(p.sprite)]) {
      painter.sprite(*sprites_[static_cast<size_t>(p.sprite)], m, {0.5f, 0.5f}, c);
    } else {
      // No sprite given: small squares of the colour.
      painter.quad(nullptr, m, {-0.1f, -0.1f}, {0.1f, 0.1f}, c);
    }
  }
}

}  // namespace plat
