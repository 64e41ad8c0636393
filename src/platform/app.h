#pragma once
// Runs the game: in a window, or headless on a fixed-step clock.
#include "platform/app_options.h"
#include "platform/engine.h"

namespace plat {

// Where scenes/ and assets/ are: $POMPLET_ROOT, else the source tree.
std::filesystem::path gameRoot();
EngineConfig engineConfigFor(const AppOptions& options);
int runApp(const AppOptions& options);

}  // namespace plat
