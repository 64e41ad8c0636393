#include "platform/app/frame_turn.h"

#include <emscripten.h>

namespace plat {

namespace {
// The page counts the frames (for measuring) and times its first picture
// from here (index.html).
EM_JS(void, tellTurn, (int turn), {
  Module.pompletTurns = turn;
  if (turn == 2 && Module.pompletFirstFrame) Module.pompletFirstFrame();
});
}  // namespace

// The game's loop stays as it is; asyncify unwinds it here and the browser
// runs until its next task. The second turn comes after the first frame.
void yieldFrame() {
  static int turns = 0;
  tellTurn(++turns);
  emscripten_sleep(0);
}

}  // namespace plat
