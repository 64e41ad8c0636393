#pragma once
// A frame's drawing calls, kept so that the next frame can be compared with
// it: a frame that would look like the last one need not be drawn or shown.
#include <cstdint>
#include <vector>

#include "platform/renderer.h"

namespace plat {

// Records what is drawn on a target of the given size instead of drawing it.
class DrawRecord final : public Renderer {
 public:
  // Forgets the calls; the next ones are for a target of this size.
  void reset(int width, int height);
  // Draws the recorded calls on the target.
  void replay(Renderer& target) const;
  // Same calls with the same sprites, pixel sizes, corners and colours.
  bool sameAs(const DrawRecord& other) const;

  int width() const override { return width_; }
  int height() const override { return height_; }
  void begin(Color background) override;
  void quadAt(Sprite* sprite, PixelSize size, const Vec2 corners[4], Vec2 uvMin, Vec2 uvMax, Color color) override;
  void trianglesAt(Sprite* sprite, PixelSize size, const std::vector<Vertex>& vertices,
                   const std::vector<int>& indices) override;
  // A record has no pixels.
  Picture read(PixelRect r) override;

 private:
  enum class Kind : uint8_t { Begin, Quad, Triangles };
  struct Call {
    Kind kind;
    Sprite* sprite;      // alive while the frame is drawn: replay follows at once
    uint64_t spriteId;   // compared instead of the address, which may be reused
    PixelSize size;
    Vec2 corners[4];
    Vec2 uvMin, uvMax;
    Color color;
    size_t firstVertex, vertexCount, firstIndex, indexCount;
    bool operator==(const Call& o) const;
  };
  int width_ = 0, height_ = 0;
  std::vector<Call> calls_;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace plat
