/*
 * Stores draw calls instead of drawing them, so that they can be replayed on another renderer or
 * compared with another record. Calls are kept in the order they came; the vertices and indices of
 * all triangle calls lie in two shared arrays, and each call remembers its range in them. reset()
 * empties all three lists for a new picture.
 */
#include "platform/draw_record.h"

#include <algorithm>
#include <stdexcept>

#include "platform/sprite.h"

namespace plat {

// Compares sprites by id and leaves out firstVertex and firstIndex, which are mere positions in
// the shared arrays. The triangle data itself is compared in sameAs.
bool DrawRecord::Call::operator==(const Call& o) const {
  return kind == o.kind && spriteId == o.spriteId && size == o.size && std::equal(corners, corners + 4, o.corners) &&
         uvMin == o.uvMin && uvMax == o.uvMax && color == o.color && vertexCount == o.vertexCount &&
         indexCount == o.indexCount;
}

void DrawRecord::reset(int width, int height) {
  width_ = width;
  height_ = height;
  calls_.clear();
  vertices_.clear();
  indices_.clear();
}

void DrawRecord::begin(Color background) {
  // Value-initialising gives the fields a kind does not use the same start values, so they cannot
  // make two equal calls differ.
  Call c{};
  c.kind = Kind::Begin;
  c.color = background;
  calls_.push_back(c);
}

void DrawRecord::quadAt(Sprite* sprite, PixelSize size, const Vec2 corners[4], Vec2 uvMin, Vec2 uvMax, Color color) {
  Call c{};
  c.kind = Kind::Quad;
  c.sprite = sprite;
  // The id serves comparison and the sprite serves replay; 0 stands for no sprite.
  c.spriteId = sprite ? sprite->id() : 0;
  c.size = size;
  std::copy(corners, corners + 4, c.corners);
  c.uvMin = uvMin;
  c.uvMax = uvMax;
  c.color = color;
  calls_.push_back(c);
}

void DrawRecord::trianglesAt(Sprite* sprite, PixelSize size, const std::vector<Vertex>& vertices,
                             const std::vector<int>& indices) {
  Call c{};
  c.kind = Kind::Triangles;
  c.sprite = sprite;
  c.spriteId = sprite ? sprite->id() : 0;
  c.size = size;
  // The offsets must be taken before the inserts below. With 4 vertices stored, a call bringing 3
  // gets firstVertex 4 and covers positions 4 to 6. Its indices are stored unchanged and still
  // count from the call's own first vertex.
  c.firstVertex = vertices_.size();
  c.vertexCount = vertices.size();
  c.firstIndex = indices_.size();
  c.indexCount = indices.size();
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  indices_.insert(indices_.end(), indices.begin(), indices.end());
  calls_.push_back(c);
}

Picture DrawRecord::read(PixelRect) { throw std::logic_error("a draw record has no pixels to read"); }

void DrawRecord::replay(Renderer& target) const {
  // Declared outside the loop so that their storage is reused from one triangle call to the next.
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  for (const Call& c : calls_) {
    switch (c.kind) {
      case Kind::Begin: target.begin(c.color); break;
      case Kind::Quad: target.quadAt(c.sprite, c.size, c.corners, c.uvMin, c.uvMax, c.color); break;
      case Kind::Triangles:
        // Cuts the call's range back out, so its indices fit the vertices handed over without any
        // shift. The recorded width and height are not passed on to the target.
        vertices.assign(vertices_.begin() + c.firstVertex, vertices_.begin() + c.firstVertex + c.vertexCount);
        indices.assign(indices_.begin() + c.firstIndex, indices_.begin() + c.firstIndex + c.indexCount);
        target.trianglesAt(c.sprite, c.size, vertices, indices);
        break;
    }
  }
}

bool DrawRecord::sameAs(const DrawRecord& o) const {
  auto sameVertex = [](const Vertex& a, const Vertex& b) { return a.pos == b.pos && a.uv == b.uv && a.color == b.color; };
  if (width_ != o.width_ || height_ != o.height_ || calls_.size() != o.calls_.size()) return false;
  for (size_t i = 0; i < calls_.size(); ++i) {
    const Call& a = calls_[i];
    const Call& b = o.calls_[i];
    // Must come before the array comparison: it ensures equal vertex and index counts, without
    // which std::equal, given only the start of the other range, could run past its end.
    if (!(a == b)) return false;
    if (a.kind == Kind::Triangles &&
        (!std::equal(vertices_.begin() + a.firstVertex, vertices_.begin() + a.firstVertex + a.vertexCount,
                     o.vertices_.begin() + b.firstVertex, sameVertex) ||
         !std::equal(indices_.begin() + a.firstIndex, indices_.begin() + a.firstIndex + a.indexCount,
                     o.indices_.begin() + b.firstIndex)))
      return false;
  }
  return true;
}

}  // namespace plat
