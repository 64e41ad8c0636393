#pragma once
// Drawing targets. One interface, two targets of the same backend
// (sdl_renderer.h): a window, and an off-screen picture that needs no
// display. Both draw through the same calls, so headless runs and tests see
// what a player sees.
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/picture_ops.h"

namespace plat {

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

class Renderer {
 public:
  virtual ~Renderer() = default;

  // Output size in pixels.
  virtual int width() const = 0;
  virtual int height() const = 0;
  // The 9:16 part of the output the game draws in; the rest stays black.
  PixelRect screenArea() const;

  // Starts a frame: the whole output black, the screen area in this colour.
  virtual void begin(Color background) = 0;
  // A sprite (or, without one, a plain colour) on a quad whose corners are
  // top-left, top-right, bottom-right, bottom-left in output pixels.
  // `rasterScale` is the output pixels per design pixel the sprite needs.
  virtual void drawQuad(Sprite* sprite, float rasterScale, const Vec2 corners[4], Vec2 uvMin, Vec2 uvMax,
                        Color color) = 0;
  virtual void drawTriangles(Sprite* sprite, float rasterScale, const std::vector<Vertex>& vertices,
                             const std::vector<int>& indices) = 0;
  // The pixels drawn so far inside the rectangle, as 24-bit RGB.
  virtual Picture read(PixelRect r) = 0;
  // Shows the frame (windows only).
  virtual void present() {}
};

// Off-screen target of this size; throws std::runtime_error when the backend refuses.
std::unique_ptr<Renderer> makeSurfaceRenderer(int width, int height);

}  // namespace plat
