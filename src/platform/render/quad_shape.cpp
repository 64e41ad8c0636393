/*
 * Tells a quad's shape from its corners, and which source pixels it shows at what size. The sides
 * drawnSides returns are meant for atSourceSize, which compares whole numbers and so relies on
 * their snapping.
 */
#include "platform/render/quad_shape.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {
bool near(float a, float b) { return std::fabs(a - b) < 0.01f; }
float distance(Vec2 a, Vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }
}  // namespace

bool axisAligned(const Vec2 q[4]) {
  return near(q[0].y, q[1].y) && near(q[1].x, q[2].x) && near(q[2].y, q[3].y) && near(q[3].x, q[0].x);
}

bool rectangular(const Vec2 q[4]) {
  const Vec2 top = q[1] - q[0], left = q[3] - q[0], bottom = q[2] - q[3];
  const float a = distance(q[0], q[1]), b = distance(q[0], q[3]);
  if (a < 1 || b < 1) return false;
  // Right angles and parallel sides, to a hundredth of a pixel per pixel.
  return std::fabs(top.x * left.x + top.y * left.y) < 0.01f * a * b && near(bottom.x, top.x) && near(bottom.y, top.y);
}

PixelRect sourcePixels(Vec2 uvMin, Vec2 uvMax, PixelSize picture) {
  const float u0 = std::min(uvMin.x, uvMax.x), u1 = std::max(uvMin.x, uvMax.x);
  const float v0 = std::min(uvMin.y, uvMax.y), v1 = std::max(uvMin.y, uvMax.y);
  // Both edges are rounded, not the width, so ranges that share an edge meet: in a picture 10
  // wide, 0 to 0.25 takes three pixels and 0.25 to 1 starts at the fourth.
  PixelRect src{static_cast<int>(std::lround(u0 * picture.w)), static_cast<int>(std::lround(v0 * picture.h)), 0, 0};
  src.w = std::max(1, static_cast<int>(std::lround(u1 * picture.w)) - src.x);
  src.h = std::max(1, static_cast<int>(std::lround(v1 * picture.h)) - src.y);
  return src;
}

Vec2 drawnSides(const Vec2 q[4], const PixelRect& source) {
  // For a source 64 wide, 63.4 becomes 64, which atSourceSize would otherwise cut to 63; 65.2
  // stays and counts as scaled.
  auto snap = [](float side, int own) { return std::fabs(side - static_cast<float>(own)) < 1.0f ? static_cast<float>(own) : side; };
  return {snap(distance(q[0], q[1]), source.w), snap(distance(q[0], q[3]), source.h)};
}

bool atSourceSize(Vec2 sides, const PixelRect& source) {
  return static_cast<int>(sides.x) == source.w && static_cast<int>(sides.y) == source.h;
}

}  // namespace plat
