#include "platform/camera.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/graphics.h"

namespace plat {

PLAT_REGISTER(Camera, b) {
  // Half the view's height in world units: zero would ask for infinitely
  // large pictures.
  b.field("orthographicSize", &Camera::orthographicSize_, 0.01f, 1e5f)
      .field("backgroundColor", &Camera::background_)
      .field("depth", &Camera::depth_)
      .field("viewport", &Camera::viewport_);
}

int Camera::pixelWidth() const {
  return static_cast<int>(std::lround(viewport_.width * engine().service<Graphics>().screenWidth()));
}

int Camera::pixelHeight() const {
  return static_cast<int>(std::lround(viewport_.height * engine().service<Graphics>().screenHeight()));
}

Picture Camera::captureRgb() const { return engine().service<Graphics>().capture(*this); }

}  // namespace plat
