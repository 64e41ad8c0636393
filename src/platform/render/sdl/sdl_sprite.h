#pragma once
// Sprites from SDL's pixels.
#include <memory>
#include <string>

#include "platform/base/sdl/sdl_handles.h"
#include "platform/render/sprite.h"

namespace plat {

// A sprite of fixed pixels, `pixelScale` output pixels per design pixel.
// Throws std::runtime_error when there are no pixels.
std::shared_ptr<Sprite> spriteFromSurface(sdl::SurfacePtr surface, float pixelScale, std::string label);

}  // namespace plat
