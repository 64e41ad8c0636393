/*
 * Writes a picture to a PNG file through a temporary SDL surface; a failed write is logged and
 * returned as false.
 */
#include "platform/screenshot.h"

#include <SDL_image.h>

#include "platform/log.h"
#include "platform/sdl_raster.h"

namespace plat {

bool savePngFile(const Picture& picture, const std::string& path) {
  auto surface = surfaceFromPicture(picture);
  if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
    log::error("Cannot write the screenshot " + path + ": " + IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace plat
