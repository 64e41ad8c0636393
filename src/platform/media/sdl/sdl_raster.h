#pragma once
// The drawing backend's side of sprites: their pixels are SDL surfaces in one
// 32-bit format with alpha, so every target blends them alike.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/sdl/sdl_handles.h"
#include "platform/media/image_codec.h"

namespace plat {

// A sprite's pixels, ARGB8888, in bands of rows from the top, each as wide
// as the picture: one band, or those a large picture was made in (it is
// kept so rather than copied into one surface).
struct Raster {
  struct Band {
    sdl::SurfacePtr memory;   // owns the pixels when `surface` only points at them
    sdl::SurfacePtr surface;  // ARGB8888
  };
  std::vector<Band> bands;

  Raster() = default;
  explicit Raster(sdl::SurfacePtr whole) { bands.push_back({nullptr, std::move(whole)}); }
  int width() const { return bands.empty() ? 0 : bands.front().surface->w; }
  int height() const {
    int h = 0;
    for (const Band& b : bands) h += b.surface->h;
    return h;
  }
  // The 4-byte pixels of row y (0 <= y < height()).
  const uint8_t* row(int y) const {
    for (const Band& b : bands) {
      if (y < b.surface->h) return static_cast<const uint8_t*>(b.surface->pixels) + static_cast<ptrdiff_t>(y) * b.surface->pitch;
      y -= b.surface->h;
    }
    return nullptr;
  }
};

// A band of ARGB8888 pixels a pixel larger or smaller than w x h either way
// (the rasteriser rounds the scale that keeps a picture's aspect) made that
// size: cut where it lies, or copied with its last row and column
// repeated. Further off, nullopt. Made by the sprite rasteriser.
std::optional<Raster::Band> bandOfSize(Raster::Band band, int w, int h);

// Pixels in the raster format, converted; null when SDL cannot.
inline sdl::SurfacePtr toArgb(SDL_Surface* s) {
  return sdl::SurfacePtr(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
}

// An RGB24 surface sharing nothing with the picture.
sdl::SurfacePtr surfaceFromPicture(const Picture& p);

}  // namespace plat
