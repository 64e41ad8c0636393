#include "platform/app/sdl/window.h"

namespace plat {

// The page's canvas is the display.
bool displayNamed() { return true; }

}  // namespace plat
