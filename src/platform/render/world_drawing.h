#pragma once
// Drawing the world: how world units map onto a target, and the things drawn
// among the world's sprites.
#include "platform/base/math.h"
#include "platform/render/renderer.h"

namespace plat {

class Sprite;

// How the world maps onto a target: a camera position and half-height in
// world units onto a rectangle of output pixels.
struct WorldView {
  Vec2 center{0, 0};
  float halfHeight = 5;
  PixelRect area;

  float pixelsPerUnit() const { return static_cast<float>(area.h) / (2 * halfHeight); }
  Vec2 toOutput(Vec3 world) const;
  // Output pixels back to world units.
  Vec2 toWorld(Vec2 output) const;
};

class WorldPainter {
 public:
  WorldPainter(Renderer& r, const WorldView& v) : renderer_(r), view_(v) {}
  // Output pixels per design pixel for sprites at 128 pixels per unit.
  float rasterScale() const;
  // The sprite at its natural world size under `world`, `pivot` from its
  // bottom-left corner (0..1).
  void sprite(Sprite& sprite, const Mat4& world, Vec2 pivot, Color color);
  // A sprite (or plain colour) over the local rectangle lo..hi under `world`.
  void quad(Sprite* sprite, const Mat4& world, Vec2 lo, Vec2 hi, Color color);

 private:
  Renderer& renderer_;
  WorldView view_;
};

// Anything drawn among the world's sprites.
class WorldDrawable {
 public:
  virtual ~WorldDrawable() = default;
  virtual bool visible() const = 0;
  virtual int drawOrder() const = 0;
  virtual void drawWorld(WorldPainter& painter) = 0;
};

}  // namespace plat
