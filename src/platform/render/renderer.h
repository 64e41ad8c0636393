#pragma once
// Drawing targets. One interface, two targets of the same backend
// (sdl_renderer.h): a window, and an off-screen picture that needs no
// display. Both draw through the same calls, so headless runs and tests see
// what a player sees.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/math.h"
#include "platform/media/picture_ops.h"

namespace plat {

class PixelCache;

class Sprite;

// Design resolution: portrait 9:16.
inline constexpr int kDesignWidth = 720;
inline constexpr int kDesignHeight = 1280;

// A tint: each channel of one colour times the other's.
inline Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

struct Vertex {
  Vec2 pos;  // output pixels, y down
  Vec2 uv;   // 0..1, v down
  Color color;
};

// A sprite's size in output pixels.
struct PixelSize {
  int w = 0, h = 0;
  friend bool operator==(PixelSize, PixelSize) = default;
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  // Output size in pixels.
  virtual int width() const = 0;
  virtual int height() const = 0;
  // The 9:16 part of the output the game draws in; the rest stays black.
  PixelRect screenArea() const;

  // Starts a frame: the whole output black, the screen area in this colour.
  // Under a clip, only the clipped part.
  virtual void begin(Color background) = 0;
  // Drawing (begin included) touches only this rectangle of the output until
  // the clip is lifted with nullopt.
  virtual void clip(std::optional<PixelRect> r) { (void)r; }
  // True when the pixels drawn stay until drawn over, so a frame can redraw
  // only what changed; a window that swaps buffers has stale ones after a present.
  virtual bool keepsPixels() const { return true; }
  // True when a clipped stretched call draws inside the clip exactly what it
  // draws there unclipped (a GPU's scissor); SDL's software blit rounds the
  // source it cuts to whole pixels instead.
  virtual bool clipsExactly() const { return false; }
  // The next frame is drawn whole and shown as it is. A screen that keeps
  // its pixels may draw it straight where it is shown and keep none of it;
  // true when it does so, and the frame after must be drawn whole again.
  virtual bool drawNextWhole() { return false; }
  // A sprite (or, without one, a plain colour) on a quad whose corners are
  // top-left, top-right, bottom-right, bottom-left in output pixels. A vector
  // sprite gets pixels at the size the quad shows it at. `rasterScale` is the
  // output pixels per design pixel of the target, the size a sprite is made
  // at while its own scale is still changing.
  void drawQuad(Sprite* sprite, float rasterScale, const Vec2 corners[4], Vec2 uvMin, Vec2 uvMax, Color color);
  void drawTriangles(Sprite* sprite, float rasterScale, const std::vector<Vertex>& vertices,
                     const std::vector<int>& indices);
  // The same with the sprite's pixel size chosen.
  virtual void quadAt(Sprite* sprite, PixelSize size, const Vec2 corners[4], Vec2 uvMin, Vec2 uvMax,
                      Color color) = 0;
  virtual void trianglesAt(Sprite* sprite, PixelSize size, const std::vector<Vertex>& vertices,
                           const std::vector<int>& indices) = 0;
  // A screen waits for a new size to hold for a few frames before it makes
  // new pixels (a tween of the scale keeps its old ones); a capture, drawn
  // once, takes every size at once. `frame` numbers a screen's frames one
  // after another (Sprite::drawSize).
  void setSizesSettle(bool settle, uint64_t frame = 0) {
    sizesSettle_ = settle;
    sizesFrame_ = frame;
  }
  // The pixels drawn so far inside the rectangle, as 24-bit RGB.
  virtual Picture read(PixelRect r) = 0;
  // The same with each 2x2 block of pixels averaged into one (a picture
  // drawn at twice its size, anti-aliased), without the full-size copy.
  virtual Picture readHalf(PixelRect r);
  // Shows the frame (windows only). `changed` are the parts drawn since the
  // last one shown; a window that redraws everything shows everything.
  virtual void present(const std::vector<PixelRect>& changed) { (void)changed; }
  // Pixels it keeps of sprites (textures, copies), answering to the frame's
  // pixel budget; null when it keeps none.
  virtual PixelCache* pixelCache() { return nullptr; }

 private:
  bool sizesSettle_ = true;
  uint64_t sizesFrame_ = 0;
};

// Off-screen target of this size; throws std::runtime_error when the backend refuses.
std::unique_ptr<Renderer> makeSurfaceRenderer(int width, int height);

}  // namespace plat
