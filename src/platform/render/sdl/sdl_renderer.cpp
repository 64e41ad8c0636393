#include "platform/render/sdl/sdl_renderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/media/sdl/sdl_raster.h"
#include "platform/render/quad_shape.h"
#include "platform/render/sprite.h"

namespace plat {

namespace {
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color sdlColor(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }
}  // namespace

const Raster* SdlRenderer::pixelsOf(Sprite& sprite, PixelSize size) {
  const Raster* raster = sprite.raster(size);
  return raster && !raster->bands.empty() ? raster : nullptr;
}

SDL_Texture* SdlRenderer::texture(Sprite& sprite, const Raster& pixels) {
  Entry& e = textures_[sprite.id()];
  e.used = pixelClock();
  if (!e.texture || e.version != sprite.rasterVersion()) {
    textureBytes_ -= e.bytes;
    e.bytes = 0;
    // Band by band into one texture.
    e.texture.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      pixels.width(), pixels.height()));
    int top = 0;
    for (const Raster::Band& b : pixels.bands) {
      const SDL_Rect rows{0, top, b.surface->w, b.surface->h};
      if (e.texture && SDL_UpdateTexture(e.texture.get(), &rows, b.surface->pixels, b.surface->pitch) != 0)
        e.texture.reset();
      top += b.surface->h;
    }
    if (!e.texture) return nullptr;
    e.bytes = static_cast<size_t>(pixels.width()) * static_cast<size_t>(pixels.height()) * 4;
    textureBytes_ += e.bytes;
    SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.texture.get(), SDL_ScaleModeLinear);
    // Copies of the old pixels are of no use any more.
    if (e.version) dropCopies(sprite.id());
    e.version = sprite.rasterVersion();
    e.sprite = sprite.weak_from_this();
  }
  return e.texture.get();
}

void SdlRenderer::begin(Color background) {
  // Textures and copies of sprites nobody holds any more.
  std::erase_if(textures_, [this](const auto& kv) {
    if (!kv.second.sprite.expired()) return false;
    dropCopies(kv.first);
    textureBytes_ -= kv.second.bytes;
    return true;
  });
  SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  // Clearing ignores the clip; filling keeps to it.
  if (clipped_) SDL_RenderFillRect(renderer_.get(), nullptr);
  else SDL_RenderClear(renderer_.get());
  const PixelRect a = screenArea();
  const SDL_Rect r{a.x, a.y, a.w, a.h};
  SDL_Color c = sdlColor(background);
  SDL_SetRenderDrawColor(renderer_.get(), c.r, c.g, c.b, 255);
  SDL_RenderFillRect(renderer_.get(), &r);
}

void SdlRenderer::clip(std::optional<PixelRect> r) {
  clipped_ = r.has_value();
  if (!r) {
    SDL_RenderSetClipRect(renderer_.get(), nullptr);
    return;
  }
  const SDL_Rect c{r->x, r->y, r->w, r->h};
  SDL_RenderSetClipRect(renderer_.get(), &c);
}

void SdlRenderer::quadAt(Sprite* sprite, PixelSize size, const Vec2 q[4], Vec2 uvMin, Vec2 uvMax, Color color) {
  if (color.a <= 0) return;
  const Raster* pixels = sprite ? pixelsOf(*sprite, size) : nullptr;
  if (sprite && !pixels) return;
  const SDL_Color c = sdlColor(color);
  const bool onAxes = axisAligned(q);
  if (!onAxes && !(pixels && rotatedCopies_ && rectangular(q))) {
    SDL_Texture* tex = sprite ? texture(*sprite, *pixels) : nullptr;
    if (sprite && !tex) return;
    // Turned quads (particles, tilted sprites) are two triangles, built on the stack.
    const SDL_Vertex v[4] = {{{q[0].x, q[0].y}, c, {uvMin.x, uvMin.y}},
                             {{q[1].x, q[1].y}, c, {uvMax.x, uvMin.y}},
                             {{q[2].x, q[2].y}, c, {uvMax.x, uvMax.y}},
                             {{q[3].x, q[3].y}, c, {uvMin.x, uvMax.y}}};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    geometry(tex, v, 4, kIndices, 6);
    return;
  }
  if (!pixels) {
    const float x0 = std::min(q[0].x, q[1].x), x1 = std::max(q[0].x, q[1].x);
    const float y0 = std::min(q[0].y, q[3].y), y1 = std::max(q[0].y, q[3].y);
    const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_.get(), c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_.get(), &dst);
    return;
  }
  // The common case takes SDL's blit, much faster than triangles; unscaled
  // when the pixels were made at the size they are shown at.
  const PixelRect source = sourcePixels(uvMin, uvMax, {pixels->width(), pixels->height()});
  const SDL_Rect src{source.x, source.y, source.w, source.h};
  const Vec2 top = q[1] - q[0], left = q[3] - q[0], sides = drawnSides(q, source);
  float w = sides.x, h = sides.y;
  int flip = SDL_FLIP_NONE;
  if (uvMin.x > uvMax.x) flip ^= SDL_FLIP_HORIZONTAL;
  if (uvMin.y > uvMax.y) flip ^= SDL_FLIP_VERTICAL;
  double angle = 0;
  SDL_FRect dst;
  if (onAxes) {
    dst = {std::min(q[0].x, q[1].x), std::min(q[0].y, q[3].y), w, h};
    if (q[0].x > q[1].x) flip ^= SDL_FLIP_HORIZONTAL;
    if (q[0].y > q[3].y) flip ^= SDL_FLIP_VERTICAL;
  } else {
    // Turned about the quad's centre; a mirrored quad is the picture flipped, then turned.
    angle = std::atan2(top.y, top.x) * 180.0 / 3.14159265358979;
    if (software()) {
      // Equal sprites in different places come with sizes and turns that
      // differ in their last bits; to a thousandth of a pixel and of a
      // degree they are equal, and share one kept copy.
      auto fine = [](double v) { return std::round(v * 1024) / 1024; };
      w = static_cast<float>(fine(w));
      h = static_cast<float>(fine(h));
      angle = fine(angle);
    }
    const Vec2 centre = (q[0] + q[2]) * 0.5f;
    dst = {centre.x - w / 2, centre.y - h / 2, w, h};
    if (top.x * left.y - top.y * left.x < 0) flip ^= SDL_FLIP_VERTICAL;
  }
  // What the software backend would scale or turn is drawn from a kept copy.
  const bool same = angle == 0 && flip == SDL_FLIP_NONE && atSourceSize({w, h}, source);
  if (same && blitRaster(*pixels, src, dst, c)) return;
  SDL_Texture* tex = texture(*sprite, *pixels);
  if (!tex) return;
  if (!same && keepCopies_ && software()) {
    // Unturned, only the whole pixels of the size count; turned, its halves are the centre of the turn.
    auto side = [angle](float v) { return std::bit_cast<uint32_t>(angle == 0 ? std::trunc(v) : v); };
    const CopyKey key{sprite->id(), sprite->rasterVersion(), src, side(w), side(h), std::bit_cast<uint64_t>(angle), flip};
    if (drawCopy(tex, key, dst, c)) return;
  }
  SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex, c.a);
  SDL_RenderCopyExF(renderer_.get(), tex, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
}

bool SdlRenderer::blitRaster(const Raster& pixels, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color tint) {
  // Where SDL would blit the texture unscaled onto pixels we can reach, the
  // sprite's own pixels are blitted instead, so no texture copies them. This
  // is what SDL's software backend does with its texture's surface: the same
  // surface format, the corner cut towards zero, the same blend and tints,
  // under the clip within the viewport. Band by band, each row is blended as
  // it would be in one piece.
  SDL_Surface* target = blitRasters_ && SDL_GetRenderTarget(renderer_.get()) == nullptr ? drawnInto() : nullptr;
  if (!target) return false;
  for (const Raster::Band& b : pixels.bands)
    if (b.surface->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
  SDL_Renderer* r = renderer_.get();
  float sx = 1, sy = 1;
  SDL_RenderGetScale(r, &sx, &sy);
  const float far = 1e8f;
  if (sx != 1 || sy != 1 || !(std::fabs(dst.x) < far && std::fabs(dst.y) < far)) return false;
  if (src.x < 0 || src.y < 0 || src.x + src.w > pixels.width() || src.y + src.h > pixels.height()) return false;
  SDL_Rect view{};
  SDL_RenderGetViewport(r, &view);
  const SDL_FRect viewSize{0, 0, static_cast<float>(view.w), static_cast<float>(view.h)};
  // SDL leaves out a quad that misses the viewport.
  if (!SDL_HasIntersectionF(&dst, &viewSize)) return true;
  // What was drawn before through SDL goes down first.
  SDL_RenderFlush(r);
  SDL_Rect clip = view;
  if (SDL_RenderIsClipEnabled(r)) {
    SDL_Rect c{};
    SDL_RenderGetClipRect(r, &c);
    c.x += view.x;
    c.y += view.y;
    SDL_IntersectRect(&view, &c, &clip);
  }
  SDL_SetClipRect(target, &clip);
  const int x = static_cast<int>(dst.x) + view.x, y = static_cast<int>(dst.y) + view.y;
  int top = 0;
  for (const Raster::Band& b : pixels.bands) {
    SDL_Surface& band = *b.surface;
    // The source's rows within this band.
    const int first = std::max(src.y, top), end = std::min(src.y + src.h, top + band.h);
    if (first < end) {
      SDL_SetSurfaceColorMod(&band, tint.r, tint.g, tint.b);
      SDL_SetSurfaceAlphaMod(&band, tint.a);
      SDL_SetSurfaceBlendMode(&band, SDL_BLENDMODE_BLEND);
      SDL_Rect from{src.x, first - top, src.w, end - first}, at{x, y + first - src.y, src.w, end - first};
      SDL_BlitSurface(&band, &from, target, &at);
    }
    top += band.h;
  }
  ++rasterBlits_;
  return true;
}

bool SdlRenderer::software() {
  if (software_ < 0) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_.get(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) ? 1 : 0;
  }
  return software_ == 1;
}

void SdlRenderer::trianglesAt(Sprite* sprite, PixelSize size, const std::vector<Vertex>& vertices,
                              const std::vector<int>& indices) {
  const Raster* pixels = sprite ? pixelsOf(*sprite, size) : nullptr;
  SDL_Texture* tex = pixels ? texture(*sprite, *pixels) : nullptr;
  if (sprite && !tex) return;
  std::vector<SDL_Vertex> out(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i)
    out[i] = {{vertices[i].pos.x, vertices[i].pos.y}, sdlColor(vertices[i].color), {vertices[i].uv.x, vertices[i].uv.y}};
  geometry(tex, out.data(), static_cast<int>(out.size()), indices.data(), static_cast<int>(indices.size()));
}

void SdlRenderer::geometry(SDL_Texture* tex, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                           int indexCount) {
  // Vertex colours tint here; a blit may have left the texture tinted.
  if (tex) {
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
  }
  SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_.get(), tex, vertices, vertexCount, indices, indexCount);
}

Picture SdlRenderer::read(PixelRect r) {
  Picture p;
  p.width = r.w;
  p.height = r.h;
  p.rgb.resize(static_cast<size_t>(r.w) * r.h * 3);
  const SDL_Rect rect{r.x, r.y, r.w, r.h};
  if (SDL_RenderReadPixels(renderer_.get(), &rect, SDL_PIXELFORMAT_RGB24, p.rgb.data(), r.w * 3) != 0)
    throw std::runtime_error(std::string("cannot read the frame back: ") + SDL_GetError());
  return p;
}

Picture SdlRenderer::readHalf(PixelRect r) {
  SDL_Surface* s = drawnInto();
  const PixelRect all{0, 0, s ? s->w : 0, s ? s->h : 0};
  if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(s) || r.x < 0 || r.y < 0 ||
      r.x + r.w > all.w || r.y + r.h > all.h)
    return Renderer::readHalf(r);
  // Straight from the drawn pixels, rounded as boxDownsample2x rounds.
  Picture out;
  out.width = r.w / 2;
  out.height = r.h / 2;
  out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
  for (int y = 0; y < out.height; ++y) {
    const auto* r0 = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                       static_cast<ptrdiff_t>(r.y + 2 * y) * s->pitch) + r.x;
    const auto* r1 = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(r0) + s->pitch);
    uint8_t* o = out.rgb.data() + static_cast<size_t>(y) * out.width * 3;
    for (int x = 0; x < out.width; ++x) {
      const uint32_t a = r0[2 * x], b = r0[2 * x + 1], c = r1[2 * x], d = r1[2 * x + 1];
      for (int shift = 16, i = 0; i < 3; shift -= 8, ++i)
        o[x * 3 + i] = static_cast<uint8_t>(((a >> shift & 0xffu) + (b >> shift & 0xffu) + (c >> shift & 0xffu) +
                                             (d >> shift & 0xffu) + 2) / 4);
    }
  }
  return out;
}

int64_t SdlRenderer::keptBytes() const { return static_cast<int64_t>(textureBytes_ + copyBytes_); }

std::optional<uint64_t> SdlRenderer::oldestUse() const {
  std::optional<uint64_t> oldest;
  for (const auto& [id, e] : textures_)
    if (e.texture && (!oldest || e.used < *oldest)) oldest = e.used;
  // Copies are used in order: the last one is the oldest.
  for (auto it = copies_.rbegin(); it != copies_.rend(); ++it)
    if (it->texture) {
      if (!oldest || it->used < *oldest) oldest = it->used;
      break;
    }
  return oldest;
}

void SdlRenderer::dropOldest() {
  const std::optional<uint64_t> oldest = oldestUse();
  if (!oldest) return;
  for (auto it = copies_.rbegin(); it != copies_.rend(); ++it)
    if (it->texture) {
      if (it->used != *oldest) break;
      copyBytes_ -= it->bytes;
      copyIndex_.erase(it->key);
      copies_.erase(std::next(it).base());
      return;
    }
  for (auto& [id, e] : textures_)
    if (e.texture && e.used == *oldest) {
      // Copies made from it stay good: made again, it holds the same pixels.
      e.texture.reset();
      textureBytes_ -= e.bytes;
      e.bytes = 0;
      e.version = 0;
      return;
    }
}

}  // namespace plat
