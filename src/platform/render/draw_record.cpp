#include "platform/render/draw_record.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/render/quad_shape.h"
#include "platform/render/sprite.h"

namespace plat {

namespace {
long area(const PixelRect& r) { return static_cast<long>(r.w) * r.h; }
bool empty(const PixelRect& r) { return r.w <= 0 || r.h <= 0; }
bool overlap(const PixelRect& a, const PixelRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
bool inside(const PixelRect& a, const PixelRect& b) {
  return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
}
PixelRect unite(const PixelRect& a, const PixelRect& b) {
  if (empty(a)) return b;
  if (empty(b)) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}
// What merging two parts costs over drawing both: the pixels the union adds.
long mergeCost(const PixelRect& a, const PixelRect& b) { return area(unite(a, b)) - area(a) - area(b); }

// Merges parts that overlap or nearly touch, then the cheapest pairs until
// few are left: each part replays the calls it meets, so many small ones cost
// more than the pixels they save.
void mergeParts(std::vector<PixelRect>& parts) {
  constexpr long kSlack = 32 * 32;
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < parts.size() && !merged; ++i)
      for (size_t j = i + 1; j < parts.size() && !merged; ++j)
        if (overlap(parts[i], parts[j]) || mergeCost(parts[i], parts[j]) <= kSlack) {
          parts[i] = unite(parts[i], parts[j]);
          parts.erase(parts.begin() + static_cast<long>(j));
          merged = true;
        }
  }
  while (parts.size() > DrawRecord::kMaxParts) {
    size_t bi = 0, bj = 1;
    long best = mergeCost(parts[0], parts[1]);
    for (size_t i = 0; i < parts.size(); ++i)
      for (size_t j = i + 1; j < parts.size(); ++j)
        if (const long c = mergeCost(parts[i], parts[j]); c < best) best = c, bi = i, bj = j;
    parts[bi] = unite(parts[bi], parts[bj]);
    parts.erase(parts.begin() + static_cast<long>(bj));
    mergeParts(parts);
  }
}
}  // namespace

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

PixelRect DrawRecord::boundsOf(const Vec2* points, size_t count) const {
  if (count == 0) return {};
  float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
  for (size_t i = 1; i < count; ++i) {
    x0 = std::min(x0, points[i].x), x1 = std::max(x1, points[i].x);
    y0 = std::min(y0, points[i].y), y1 = std::max(y1, points[i].y);
  }
  // Bounded first: a corner far off screen must not overflow an int.
  auto px = [](float v, int limit) { return static_cast<int>(std::clamp(v, -1.0f, static_cast<float>(limit) + 1)); };
  const int ix0 = std::max(0, px(std::floor(x0), width_) - kMargin);
  const int iy0 = std::max(0, px(std::floor(y0), height_) - kMargin);
  const int ix1 = std::min(width_, px(std::ceil(x1), width_) + kMargin);
  const int iy1 = std::min(height_, px(std::ceil(y1), height_) + kMargin);
  return {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
}

void DrawRecord::begin(Color background) {
  Call c{};
  c.kind = Kind::Begin;
  c.color = background;
  c.bounds = whole();
  calls_.push_back(c);
}

void DrawRecord::quadAt(Sprite* sprite, PixelSize size, const Vec2 corners[4], Vec2 uvMin, Vec2 uvMax, Color color) {
  Call c{};
  c.kind = Kind::Quad;
  c.sprite = sprite;
  c.spriteId = sprite ? sprite->id() : 0;
  c.size = size;
  std::copy(corners, corners + 4, c.corners);
  c.uvMin = uvMin;
  c.uvMax = uvMax;
  c.color = color;
  c.bounds = boundsOf(corners, 4);
  // The renderer's own test: an unturned quad not at its source's size is scaled.
  const PixelRect source = sourcePixels(uvMin, uvMax, size);
  c.stretched = sprite && axisAligned(corners) && !atSourceSize(drawnSides(corners, source), source);
  calls_.push_back(c);
}

void DrawRecord::trianglesAt(Sprite* sprite, PixelSize size, const std::vector<Vertex>& vertices,
                             const std::vector<int>& indices) {
  Call c{};
  c.kind = Kind::Triangles;
  c.sprite = sprite;
  c.spriteId = sprite ? sprite->id() : 0;
  c.size = size;
  c.firstVertex = vertices_.size();
  c.vertexCount = vertices.size();
  c.firstIndex = indices_.size();
  c.indexCount = indices.size();
  std::vector<Vec2> points;
  points.reserve(vertices.size());
  for (const Vertex& v : vertices) points.push_back(v.pos);
  c.bounds = boundsOf(points.data(), points.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  indices_.insert(indices_.end(), indices.begin(), indices.end());
  calls_.push_back(c);
}

Picture DrawRecord::read(PixelRect) { throw std::logic_error("a draw record has no pixels to read"); }

void DrawRecord::draw(Renderer& target, const Call& c, std::vector<Vertex>& vertices, std::vector<int>& indices) const {
  switch (c.kind) {
    case Kind::Begin: target.begin(c.color); break;
    case Kind::Quad: target.quadAt(c.sprite, c.size, c.corners, c.uvMin, c.uvMax, c.color); break;
    case Kind::Triangles:
      vertices.assign(vertices_.begin() + c.firstVertex, vertices_.begin() + c.firstVertex + c.vertexCount);
      indices.assign(indices_.begin() + c.firstIndex, indices_.begin() + c.firstIndex + c.indexCount);
      target.trianglesAt(c.sprite, c.size, vertices, indices);
      break;
  }
}

std::vector<Sprite::Wanted> DrawRecord::pictures(const std::vector<PixelRect>* parts) const {
  std::vector<Sprite::Wanted> wanted;
  for (const Call& c : calls_)
    if (c.sprite && (c.kind == Kind::Triangles || c.color.a > 0) &&
        (!parts || std::any_of(parts->begin(), parts->end(), [&](const PixelRect& p) { return overlap(c.bounds, p); })))
      wanted.push_back({c.sprite, c.size});
  return wanted;
}

void DrawRecord::rasteriseAhead(const std::vector<PixelRect>* parts) const {
  // The pictures new in this frame are rasterised together before drawing.
  Sprite::rasteriseAhead(pictures(parts));
}

void DrawRecord::replay(Renderer& target) const {
  rasteriseAhead(nullptr);
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  for (const Call& c : calls_) draw(target, c, vertices, indices);
}

void DrawRecord::replay(Renderer& target, const std::vector<PixelRect>& parts) const {
  rasteriseAhead(&parts);
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  for (const PixelRect& part : parts) {
    target.clip(part);
    // Skipping matters: a turned copy is made of the whole sprite, however
    // little of it the clip lets through.
    for (const Call& c : calls_)
      if (overlap(c.bounds, part)) draw(target, c, vertices, indices);
  }
  target.clip(std::nullopt);
}

void DrawRecord::forgetSizesNotIn(const DrawRecord& kept) const {
  for (const Call& c : calls_) {
    if (!c.sprite) continue;
    // By id: the sprites of `kept` may be gone and their addresses reused.
    const bool drawnThere = std::any_of(kept.calls_.begin(), kept.calls_.end(), [&](const Call& k) {
      return k.sprite && k.spriteId == c.spriteId && k.size == c.size;
    });
    if (!drawnThere) c.sprite->forget(c.size);
  }
}

bool DrawRecord::sameCall(const Call& a, const DrawRecord& o, const Call& b) const {
  if (!(a == b)) return false;
  if (a.kind != Kind::Triangles) return true;
  auto sameVertex = [](const Vertex& x, const Vertex& y) { return x.pos == y.pos && x.uv == y.uv && x.color == y.color; };
  return std::equal(vertices_.begin() + a.firstVertex, vertices_.begin() + a.firstVertex + a.vertexCount,
                    o.vertices_.begin() + b.firstVertex, sameVertex) &&
         std::equal(indices_.begin() + a.firstIndex, indices_.begin() + a.firstIndex + a.indexCount,
                    o.indices_.begin() + b.firstIndex);
}

bool DrawRecord::sameAs(const DrawRecord& o) const {
  if (width_ != o.width_ || height_ != o.height_ || calls_.size() != o.calls_.size()) return false;
  for (size_t i = 0; i < calls_.size(); ++i)
    if (!sameCall(calls_[i], o, o.calls_[i])) return false;
  return true;
}

std::vector<PixelRect> DrawRecord::changesSince(const DrawRecord& previous, bool exactClips) const {
  const DrawRecord& o = previous;
  if (width_ != o.width_ || height_ != o.height_) return {whole()};
  // The calls of both frames are lined up in order, identical with
  // identical; those left over, where they were drawn then and where they
  // are drawn now, cover every pixel that can differ: any other pixel is
  // covered by the same calls in the same order in both frames. A call
  // inserted or removed is skipped over by looking a little ahead.
  const size_t n = calls_.size(), m = o.calls_.size();
  constexpr size_t kLookAhead = 64;
  constexpr size_t kMostParts = 512;  // past that, merging costs more than it saves
  std::vector<PixelRect> parts;
  bool background = false;
  auto add = [&](const Call& c) {
    if (c.kind == Kind::Begin) background = true;
    else if (!empty(c.bounds)) parts.push_back(c.bounds);
  };
  // How far ahead in `from` the call `c` of the other frame comes again, 0 when not near.
  auto aheadInNew = [&](size_t at, const Call& c) -> size_t {
    for (size_t k = 1; k <= kLookAhead && at + k < n; ++k)
      if (sameCall(calls_[at + k], o, c)) return k;
    return 0;
  };
  auto aheadInOld = [&](size_t at, const Call& c) -> size_t {
    for (size_t k = 1; k <= kLookAhead && at + k < m; ++k)
      if (sameCall(c, o, o.calls_[at + k])) return k;
    return 0;
  };
  size_t i = 0, j = 0;
  while (i < n && j < m && !background && parts.size() <= kMostParts) {
    if (sameCall(calls_[i], o, o.calls_[j])) {
      ++i, ++j;
      continue;
    }
    const size_t inserted = aheadInNew(i, o.calls_[j]), removed = aheadInOld(j, calls_[i]);
    if (inserted && (!removed || inserted <= removed)) {
      for (const size_t end = i + inserted; i < end; ++i) add(calls_[i]);
    } else if (removed) {
      for (const size_t end = j + removed; j < end; ++j) add(o.calls_[j]);
    } else {
      add(calls_[i++]);
      add(o.calls_[j++]);
    }
  }
  if (!background && parts.size() <= kMostParts) {
    for (; i < n; ++i) add(calls_[i]);
    for (; j < m; ++j) add(o.calls_[j]);
  }
  if (background || parts.size() > kMostParts) return {whole()};
  if (parts.empty()) return {};
  mergeParts(parts);
  // A stretched call that a part cuts through is taken in whole, which may
  // reach further ones; a few rounds settle it.
  for (int round = 0; !exactClips; ++round) {
    bool grown = false;
    for (PixelRect& part : parts)
      for (const Call& c : calls_)
        if (c.stretched && overlap(c.bounds, part) && !inside(c.bounds, part)) {
          part = unite(part, c.bounds);
          grown = true;
        }
    if (!grown) break;
    if (round == 8) return {whole()};
    mergeParts(parts);
  }
  long total = 0;
  for (const PixelRect& p : parts) total += area(p);
  if (static_cast<double>(total) > kWholeShare * static_cast<double>(area(whole()))) return {whole()};
  return parts;
}

}  // namespace plat
