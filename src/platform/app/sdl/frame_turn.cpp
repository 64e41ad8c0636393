#include "platform/app/frame_turn.h"

namespace plat {

void yieldFrame() {}

}  // namespace plat
