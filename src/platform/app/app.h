#pragma once
// Runs the game: in a window, or headless on a fixed-step clock.
#include "platform/app/app_options.h"
#include "platform/core/engine.h"

namespace plat {

// `root` holds scenes/ and assets/ (see game_root.h).
EngineConfig engineConfigFor(const AppOptions& options, const std::filesystem::path& root);
int runApp(const AppOptions& options);

}  // namespace plat
