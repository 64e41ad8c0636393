#pragma once
// The drawing backend's side of sprites: their pixels are SDL surfaces in one
// 32-bit format with alpha, so every target blends them alike.
#include <memory>
#include <string>

#include "platform/image_codec.h"
#include "platform/sdl_handles.h"

namespace plat {

class Sprite;

struct Raster {
  sdl::SurfacePtr surface;  // ARGB8888
};

// A sprite of fixed pixels, `pixelScale` output pixels per design pixel.
// Throws std::runtime_error when there are no pixels.
std::shared_ptr<Sprite> spriteFromSurface(sdl::SurfacePtr surface, float pixelScale, std::string label);
// An RGB24 surface sharing nothing with the picture.
sdl::SurfacePtr surfaceFromPicture(const Picture& p);

}  // namespace plat
