#pragma once
// A frame's drawing calls, kept so that the next frame can be compared with
// it: a frame that would look like the last one need not be drawn or shown,
// and one that differs in a few places is redrawn only there.
#include <cstdint>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

namespace plat {

// Records what is drawn on a target of the given size instead of drawing it.
class DrawRecord final : public Renderer {
 public:
  // Pixels added around each call's corners: filtering and SDL's rounding of
  // a destination reach a little past them.
  static constexpr int kMargin = 2;
  // Past this share of the output in changed parts the whole output is redrawn.
  static constexpr double kWholeShare = 0.6;
  // At most this many changed parts; more are merged.
  static constexpr size_t kMaxParts = 6;

  // Forgets the calls; the next ones are for a target of this size.
  void reset(int width, int height);
  // Draws the recorded calls on the target.
  void replay(Renderer& target) const;
  // Draws only inside these parts of the output, each from the background up;
  // calls that miss a part are skipped for it.
  void replay(Renderer& target, const std::vector<PixelRect>& parts) const;
  // Same calls with the same sprites, pixel sizes, corners and colours.
  bool sameAs(const DrawRecord& other) const;
  // Where this frame differs from `previous`: a few rectangles covering every
  // call that differs, where it was drawn then and where it is drawn now.
  // Nothing when the frames are the same; the whole output when the size or
  // the background differs, or the change covers most of it. A stretched
  // call that a part cuts is taken in whole, unless the target clips such
  // calls exactly (`exactClips`).
  std::vector<PixelRect> changesSince(const DrawRecord& previous, bool exactClips = false) const;
  // Drops from this record's sprites the pixel sizes they were drawn at here
  // that `kept` does not draw them at: this record's target was drawn once.
  void forgetSizesNotIn(const DrawRecord& kept) const;
  // The sprites drawn and the pixel sizes they are drawn at, all of them or
  // those of the calls that meet `parts`.
  std::vector<Sprite::Wanted> pictures(const std::vector<PixelRect>* parts = nullptr) const;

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
    PixelRect bounds;    // the output pixels it may touch
    // Stretched without turning: SDL rounds the source of a clipped stretched
    // blit to whole pixels, so such a call is drawn whole or not at all.
    bool stretched;
    bool operator==(const Call& o) const;
  };
  bool sameCall(const Call& a, const DrawRecord& other, const Call& b) const;
  // Rasterises the new pictures of the calls that meet `parts` (all when
  // null) together, before any is drawn.
  void rasteriseAhead(const std::vector<PixelRect>* parts) const;
  void draw(Renderer& target, const Call& c, std::vector<Vertex>& vertices, std::vector<int>& indices) const;
  PixelRect whole() const { return {0, 0, width_, height_}; }
  // Output pixels within the points' reach.
  PixelRect boundsOf(const Vec2* points, size_t count) const;

  int width_ = 0, height_ = 0;
  std::vector<Call> calls_;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace plat
