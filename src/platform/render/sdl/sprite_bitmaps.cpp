// Sprites of fixed pixels: PNG and JPEG bytes, SDL surfaces, rasters and pictures.
#include <SDL_image.h>

#include <algorithm>
#include <stdexcept>

#include "platform/media/picture_size.h"
#include "platform/media/sdl/sdl_raster.h"
#include "platform/render/sdl/sdl_sprite.h"

namespace plat {

std::shared_ptr<Sprite> Sprite::fromBytes(std::string bytes, std::string label, bool svg) {
  if (svg) return fromSvgText(std::move(bytes), std::move(label));
  // Only PNG and JPEG, and only at a size we accept, before SDL allocates.
  try {
    declaredPictureSize(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  } catch (const CodecError& e) {
    throw std::runtime_error(label + " is not a picture we load: " + e.what());
  }
  // The stream reads `bytes` where they lie, without a copy, so they must stay alive until
  // decoding ends; the 1 has IMG_Load_RW close the stream, also when it fails.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  sdl::SurfacePtr loaded(IMG_Load_RW(rw, 1));
  if (!loaded) throw std::runtime_error(label + " is not a picture: " + IMG_GetError());
  return spriteFromSurface(toArgb(loaded.get()), 1.0f, std::move(label));
}

std::shared_ptr<Sprite> spriteFromSurface(sdl::SurfacePtr surface, float pixelScale, std::string label) {
  if (!surface) throw std::runtime_error("no pixels for " + label);
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) surface = toArgb(surface.get());
  // Read before the move below: arguments are evaluated in no fixed order, so surface->w there
  // could find a surface already moved from.
  const int w = surface->w, h = surface->h;
  return Sprite::fromRaster(std::make_unique<Raster>(std::move(surface)), w, h, pixelScale, std::move(label));
}

std::shared_ptr<Sprite> Sprite::fromRaster(std::unique_ptr<Raster> pixels, int width, int height, float pixelScale,
                                           std::string label) {
  // Bands of one width, one format.
  auto wrong = [&](const Raster::Band& b) {
    return !b.surface || b.surface->w != pixels->bands.front().surface->w || b.surface->format->format != SDL_PIXELFORMAT_ARGB8888;
  };
  // The order matters: `wrong` measures each band against the first one's surface, so null pixels,
  // no bands and a null first surface must be ruled out before it runs.
  if (!pixels || pixels->bands.empty() || !pixels->bands.front().surface ||
      std::any_of(pixels->bands.begin(), pixels->bands.end(), wrong))
    throw std::runtime_error("no pixels for " + label + ", or bands of different widths or not ARGB8888");
  std::shared_ptr<Sprite> s(new Sprite());
  s->label_ = std::move(label);
  // The size in design pixels: 256 pixels at a pixelScale of 2 are 128, one world unit.
  s->width_ = static_cast<float>(width) / pixelScale;
  s->height_ = static_cast<float>(height) / pixelScale;
  // The only entry a bitmap gets. With vector_ left false, raster() hands it out whatever size is
  // asked for, and forget() and dropOldest() leave it alone, as nothing could make it again.
  s->made_.push_back({{width, height}, std::move(pixels), newRasterVersion(), pixelClock()});
  return s;
}

std::shared_ptr<Sprite> Sprite::fromPicture(const Picture& picture, std::string label) {
  return spriteFromSurface(surfaceFromPicture(picture), 1.0f, std::move(label));
}

}  // namespace plat
