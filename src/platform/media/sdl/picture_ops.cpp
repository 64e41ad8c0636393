/*
 * Builds new pictures by halving, cutting and scaling, and copies a picture into an SDL surface.
 * Pixels are packed RGB bytes with no padding between rows, so pixel (x, y) starts at (y * width +
 * x) * 3. The source is left as it was, and each result has a buffer of its own.
 */
#include "platform/media/picture_ops.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/media/sdl/sdl_raster.h"

namespace plat {

// An odd last row or column is dropped: 5x3 gives 2x1. Each output byte averages a 2x2 block of
// one channel, so 10, 11, 11, 11 gives (43 + 2) / 4 = 11.
Picture boxDownsample2x(const Picture& src) {
  Picture out;
  out.width = src.width / 2;
  out.height = src.height / 2;
  out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
  const size_t stride = static_cast<size_t>(src.width) * 3;
  for (int y = 0; y < out.height; ++y) {
    const uint8_t* r0 = src.rgb.data() + static_cast<size_t>(y) * 2 * stride;
    const uint8_t* r1 = r0 + stride;
    uint8_t* o = out.rgb.data() + static_cast<size_t>(y) * out.width * 3;
    for (int x = 0; x < out.width; ++x) {
      for (int c = 0; c < 3; ++c) {
        const size_t i = static_cast<size_t>(x) * 6 + c;
        // +2 rounds to nearest instead of always down.
        o[x * 3 + c] = static_cast<uint8_t>((r0[i] + r0[i + 3] + r1[i] + r1[i + 3] + 2) / 4);
      }
    }
  }
  return out;
}

Picture crop(const Picture& src, PixelRect r) {
  // Both edges are clamped, not the size, so a rectangle hanging over the side loses just that
  // part: x = -2, w = 5 keeps columns 0 to 2.
  const int x0 = std::clamp(r.x, 0, src.width), y0 = std::clamp(r.y, 0, src.height);
  const int x1 = std::clamp(r.x + r.w, 0, src.width), y1 = std::clamp(r.y + r.h, 0, src.height);
  Picture out;
  out.width = std::max(0, x1 - x0);
  out.height = std::max(0, y1 - y0);
  out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
  for (int y = 0; y < out.height; ++y)
    std::memcpy(out.rgb.data() + static_cast<size_t>(y) * out.width * 3,
                src.rgb.data() + (static_cast<size_t>(y0 + y) * src.width + x0) * 3, static_cast<size_t>(out.width) * 3);
  return out;
}

Picture resize(const Picture& src, int width, int height) {
  if (width == src.width && height == src.height) return src;
  Picture out;
  out.width = width;
  out.height = height;
  out.rgb.resize(static_cast<size_t>(width) * height * 3);
  // With no source pixels to average, the result keeps the asked size and stays zero, which is
  // black.
  if (src.width == 0 || src.height == 0) return out;
  const double sx = static_cast<double>(src.width) / width, sy = static_cast<double>(src.height) / height;
  for (int y = 0; y < height; ++y) {
    // Source rows ya up to but not including yb feed this output row: 5 rows to 2 takes rows 0-1,
    // then 2-4. The outer max keeps one row when enlarging, so n below is never 0.
    const int ya = static_cast<int>(y * sy), yb = std::max(ya + 1, std::min(src.height, static_cast<int>((y + 1) * sy)));
    for (int x = 0; x < width; ++x) {
      const int xa = static_cast<int>(x * sx), xb = std::max(xa + 1, std::min(src.width, static_cast<int>((x + 1) * sx)));
      unsigned sum[3] = {0, 0, 0};
      for (int yy = ya; yy < yb; ++yy)
        for (int xx = xa; xx < xb; ++xx)
          for (int c = 0; c < 3; ++c) sum[c] += src.rgb[(static_cast<size_t>(yy) * src.width + xx) * 3 + c];
      const unsigned n = static_cast<unsigned>((yb - ya) * (xb - xa));
      for (int c = 0; c < 3; ++c) out.rgb[(static_cast<size_t>(y) * width + x) * 3 + c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
    }
  }
  return out;
}

sdl::SurfacePtr surfaceFromPicture(const Picture& p) {
  sdl::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, p.width, p.height, 24, SDL_PIXELFORMAT_RGB24));
  if (!s) throw std::runtime_error(std::string("cannot make a surface: ") + SDL_GetError());
  // Copied row by row because SDL may pad its rows, making pitch larger than width * 3.
  for (int y = 0; y < p.height; ++y)
    std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                p.rgb.data() + static_cast<size_t>(y) * p.width * 3, static_cast<size_t>(p.width) * 3);
  return s;
}

}  // namespace plat
