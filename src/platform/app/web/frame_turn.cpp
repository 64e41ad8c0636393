#include "platform/app/frame_turn.h"

#include <emscripten.h>

namespace plat {

// The game's loop stays as it is; asyncify unwinds it here and the browser
// runs until its next task.
void yieldFrame() { emscripten_sleep(0); }

}  // namespace plat
