// The software backend's kept copies: sprites scaled and turned once, then
// blitted unscaled.
#include "platform/render/sdl/sdl_renderer.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace plat {

size_t SdlRenderer::CopyKeyHash::operator()(const CopyKey& k) const {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  mix(k.sprite);
  mix(k.version);
  mix(static_cast<uint32_t>(k.src.x) | static_cast<uint64_t>(static_cast<uint32_t>(k.src.y)) << 32);
  mix(static_cast<uint32_t>(k.src.w) | static_cast<uint64_t>(static_cast<uint32_t>(k.src.h)) << 32);
  mix(k.w | static_cast<uint64_t>(k.h) << 32);
  mix(k.angle);
  mix(static_cast<uint64_t>(k.flip));
  return static_cast<size_t>(h);
}

bool SdlRenderer::drawCopy(SDL_Texture* tex, const CopyKey& key, const SDL_FRect& dst, SDL_Color tint) {
  // A copy is placed in whole output pixels, which a renderer scale would
  // change; and a quad far off or absurdly large (a camera zoomed in) is
  // left to SDL, as are sizes below a pixel and the nonsense of NaN.
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_.get(), &sx, &sy);
  const float far = 1e8f, huge = 65535.0f;
  if (sx != 1 || sy != 1 || !(dst.w >= 1 && dst.h >= 1 && dst.w <= huge && dst.h <= huge) ||
      !(std::fabs(dst.x) < far && std::fabs(dst.y) < far))
    return false;
  auto found = copyIndex_.find(key);
  if (found == copyIndex_.end()) {
    // Seen once: a size or turn that changes every frame (a tween) would
    // make a copy per frame for nothing, so the copy waits for the second time.
    copies_.emplace_front();
    copies_.front().key = key;
    copyIndex_.emplace(key, copies_.begin());
    trimCopies();
    return false;
  }
  Copy& copy = *found->second;
  copy.used = pixelClock();
  copies_.splice(copies_.begin(), copies_, found->second);
  if (copy.refused) return false;
  if (!copy.texture) {
    const double angle = std::bit_cast<double>(key.angle);
    if (!makeCopy(tex, copy, dst, angle)) {
      copy.refused = true;
      return false;
    }
    copyBytes_ += copy.bytes;
    ++copiesMade_;
    trimCopies();
  }
  // SDL cuts the float corner to whole pixels (towards zero) before it turns.
  const SDL_Rect at{static_cast<int>(dst.x) + copy.origin.x, static_cast<int>(dst.y) + copy.origin.y, copy.w, copy.h};
  SDL_SetTextureColorMod(copy.texture.get(), tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(copy.texture.get(), tint.a);
  SDL_RenderCopy(renderer_.get(), copy.texture.get(), nullptr, &at);
  ++copyBlits_;
  return true;
}

bool SdlRenderer::makeCopy(SDL_Texture* tex, Copy& copy, const SDL_FRect& dst, double angle) {
  // A transparent picture large enough for the turned rectangle and a
  // margin; SDL draws into it what it would blend onto the frame. Blending
  // NONE, untinted, makes it copy its scaled and turned pixels as they are
  // (tints and blending come with the blit of the copy, as they would).
  const int iw = static_cast<int>(dst.w), ih = static_cast<int>(dst.h);
  int ox = 0, oy = 0, cw = iw, ch = ih;
  if (angle != 0) {
    const double r = angle * 3.14159265358979323846 / 180.0, c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
    const int ex = static_cast<int>(std::ceil((iw * c + ih * s) / 2)) + 2;
    const int ey = static_cast<int>(std::ceil((iw * s + ih * c) / 2)) + 2;
    ox = ex + 1 - iw / 2;
    oy = ey + 1 - ih / 2;
    cw = 2 * ex + 2 + (iw & 1);
    ch = 2 * ey + 2 + (ih & 1);
  }
  const size_t bytes = static_cast<size_t>(cw) * static_cast<size_t>(ch) * 4;
  // A sprite blown up far beyond the screen is not worth keeping.
  if (bytes > maxCopyBytes_ / 4) return false;
  sdl::TexturePtr out(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, cw, ch));
  if (!out) return false;
  SDL_Renderer* r = renderer_.get();
  SDL_Texture* previous = SDL_GetRenderTarget(r);
  if (SDL_SetRenderTarget(r, out.get()) != 0) return false;
  Uint8 dr = 0, dg = 0, db = 0, da = 0;
  SDL_GetRenderDrawColor(r, &dr, &dg, &db, &da);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
  SDL_RenderClear(r);
  SDL_SetRenderDrawColor(r, dr, dg, db, da);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  const SDL_FRect at{static_cast<float>(ox), static_cast<float>(oy), dst.w, dst.h};
  const SDL_Rect& src = copy.key.src;
  const int drawn = SDL_RenderCopyExF(r, tex, &src, &at, angle, nullptr, static_cast<SDL_RendererFlip>(copy.key.flip));
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetRenderTarget(r, previous);
  if (drawn != 0) return false;
  SDL_SetTextureBlendMode(out.get(), SDL_BLENDMODE_BLEND);
  copy.texture = std::move(out);
  copy.origin = {-ox, -oy};
  copy.w = cw;
  copy.h = ch;
  copy.bytes = bytes;
  return true;
}

void SdlRenderer::dropCopies(uint64_t sprite) {
  for (auto it = copies_.begin(); it != copies_.end();) {
    if (it->key.sprite != sprite) {
      ++it;
      continue;
    }
    copyBytes_ -= it->bytes;
    copyIndex_.erase(it->key);
    it = copies_.erase(it);
  }
}

void SdlRenderer::trimCopies() {
  // The one just used stays, whatever it costs.
  while (copies_.size() > 1 && (copyBytes_ > maxCopyBytes_ || copies_.size() > maxCopyKeys_)) {
    copyBytes_ -= copies_.back().bytes;
    copyIndex_.erase(copies_.back().key);
    copies_.pop_back();
  }
}

void SdlRenderer::limitCopies(size_t bytes, size_t keys) {
  maxCopyBytes_ = bytes;
  maxCopyKeys_ = std::max<size_t>(keys, 1);
  trimCopies();
}

SdlRenderer::CopyStats SdlRenderer::copyStats() const {
  CopyStats s;
  s.keys = copies_.size();
  s.copies = static_cast<size_t>(std::count_if(copies_.begin(), copies_.end(), [](const Copy& c) { return c.texture != nullptr; }));
  s.bytes = copyBytes_;
  s.made = copiesMade_;
  s.blits = copyBlits_;
  return s;
}

}  // namespace plat
