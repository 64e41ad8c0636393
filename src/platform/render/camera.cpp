/*
 * Turns the camera's fractional viewport into screen pixels and passes captures to the engine's
 * Graphics service.
 */
#include "platform/render/camera.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/graphics.h"

namespace plat {

PLAT_REGISTER(Camera);

// Rounds to nearest: half of 1281 pixels gives 641.
int Camera::pixelWidth() const {
  return static_cast<int>(std::lround(viewport_.width * engine().service<Graphics>().screenWidth()));
}

int Camera::pixelHeight() const {
  return static_cast<int>(std::lround(viewport_.height * engine().service<Graphics>().screenHeight()));
}

Picture Camera::captureRgb() const { return engine().service<Graphics>().capture(*this); }

}  // namespace plat
