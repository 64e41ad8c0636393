/*
 * Checks the environment for a display before open() starts SDL video.
 */
#include <cstdlib>

#include "platform/app/sdl/window.h"

namespace plat {

bool displayNamed() {
  // A variable set to "" counts as unset.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* v = std::getenv(name); v && *v) return true;
  return false;
}

}  // namespace plat
