#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/media/picture_ops.h"
#include "platform/render/sprite.h"

namespace plat {

Picture Renderer::readHalf(PixelRect r) { return boxDownsample2x(read(r)); }

PixelRect Renderer::screenArea() const {
  const int w = width(), h = height();
  // Largest 9:16 rectangle, centred; bars on the long side.
  if (static_cast<long>(w) * kDesignHeight > static_cast<long>(h) * kDesignWidth) {
    const int aw = static_cast<int>(std::lround(static_cast<double>(h) * kDesignWidth / kDesignHeight));
    return {(w - aw) / 2, 0, aw, h};
  }
  const int ah = static_cast<int>(std::lround(static_cast<double>(w) * kDesignHeight / kDesignWidth));
  return {0, (h - ah) / 2, w, ah};
}

namespace {
float distance(Vec2 a, Vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }
// Rounded, and bounded where a camera zoomed absurdly far asks for more
// than an int holds (the sprite then refuses that size).
int pixels(float v) { return static_cast<int>(std::clamp(std::round(v), 1.0f, 1e9f)); }
}  // namespace

void Renderer::drawQuad(Sprite* sprite, float rasterScale, const Vec2 q[4], Vec2 uvMin, Vec2 uvMax, Color color) {
  PixelSize size;
  if (sprite) {
    // The whole sprite's size at the quad's scale, also when it shows a part (a fill).
    const float du = std::max(std::fabs(uvMax.x - uvMin.x), 1e-3f), dv = std::max(std::fabs(uvMax.y - uvMin.y), 1e-3f);
    const PixelSize wanted{pixels(distance(q[0], q[1]) / du), pixels(distance(q[0], q[3]) / dv)};
    const PixelSize base{pixels(sprite->width() * rasterScale), pixels(sprite->height() * rasterScale)};
    size = sprite->drawSize(wanted, base, sizesSettle_, sizesFrame_);
  }
  quadAt(sprite, size, q, uvMin, uvMax, color);
}

void Renderer::drawTriangles(Sprite* sprite, float rasterScale, const std::vector<Vertex>& vertices,
                             const std::vector<int>& indices) {
  PixelSize size;
  if (sprite) {
    const PixelSize base{pixels(sprite->width() * rasterScale), pixels(sprite->height() * rasterScale)};
    size = sprite->drawSize(base, base, sizesSettle_, sizesFrame_);
  }
  trianglesAt(sprite, size, vertices, indices);
}

}  // namespace plat
