#pragma once
// The monkey: seeded random play for finding what breaks. It taps (mostly
// where a control is), presses active controls by name, sends the back key,
// leaves the foreground and comes back, and waits a little, across every
// scene the game reaches: those of the build list and those the game loads
// by name. A crash, a frame that never ends or an error line stops it with
// the seed and the event's number, so the same run can be played again.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/engine.h"

namespace plat {

struct MonkeyOptions {
  uint64_t events = 1000;
  uint64_t seed = 0;
  double step = 1.0 / 60.0;
  // A frame taking longer than this counts as a hang; longer than a web
  // transfer may hold a fixed step (WebLimits::totalTimeout).
  double hangSeconds = 45;
};

// Makes a fresh game at its first scene; nullptr when it cannot start. The
// monkey starts the game again this way when it quits.
using GameFactory = std::function<std::unique_ptr<Engine>()>;

// 0 when every event was played without a fault; 1 after an error line or
// an exception, with a line naming the seed and the event. A hang ends the
// process with 3, a crash with its signal, each after the same line.
int runMonkey(const GameFactory& start, const MonkeyOptions& options);

}  // namespace plat
