/*
 * Maps world units to output pixels and back, and turns sprites into quads for the renderer:
 * sprite() lays a rectangle around the pivot and quad() transforms its corners.
 */
#include "platform/render/world_drawing.h"

#include "platform/render/sprite.h"

namespace plat {

Vec2 WorldView::toOutput(Vec3 w) const {
  const float ppu = pixelsPerUnit();
  // World y points up and output y down, hence the minus: with halfHeight 5 and an area 1280 high,
  // one unit up is 128 pixels less.
  return {area.x + area.w * 0.5f + (w.x - center.x) * ppu, area.y + area.h * 0.5f - (w.y - center.y) * ppu};
}

Vec2 WorldView::toWorld(Vec2 o) const {
  const float ppu = pixelsPerUnit();
  return {center.x + (o.x - area.x - area.w * 0.5f) / ppu, center.y - (o.y - area.y - area.h * 0.5f) / ppu};
}

float WorldPainter::rasterScale() const { return view_.pixelsPerUnit() / kPixelsPerUnit; }

void WorldPainter::sprite(Sprite& s, const Mat4& world, Vec2 pivot, Color color) {
  const float w = s.worldWidth(), h = s.worldHeight();
  quad(&s, world, {-pivot.x * w, -pivot.y * h}, {(1 - pivot.x) * w, (1 - pivot.y) * h}, color);
}

void WorldPainter::quad(Sprite* sprite, const Mat4& world, Vec2 lo, Vec2 hi, Color color) {
  // Top-left first, then clockwise, the order drawQuad() expects.
  const Vec2 q[4] = {view_.toOutput(world.transformPoint({lo.x, hi.y, 0})),
                     view_.toOutput(world.transformPoint({hi.x, hi.y, 0})),
                     view_.toOutput(world.transformPoint({hi.x, lo.y, 0})),
                     view_.toOutput(world.transformPoint({lo.x, lo.y, 0}))};
  renderer_.drawQuad(sprite, rasterScale(), q, {0, 0}, {1, 1}, color);
}

}  // namespace plat
