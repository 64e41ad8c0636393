/*
 * Starts an engine from the options, loads the chosen scene or the first of the build list, and
 * runs frames of equal length until the game quits or its time is up; runApp returns 1 when the
 * log file or the scene fails.
 */
#include "platform/app.h"

#include <chrono>
#include <cstdlib>

#include "platform/log.h"

namespace plat {

std::filesystem::path gameRoot() {
  if (const char* r = std::getenv("POMPLET_ROOT"); r && *r) return r;
  return POMPLET_SOURCE_DIR;
}

EngineConfig engineConfigFor(const AppOptions& o) {
  EngineConfig c;
  c.scenesDir = gameRoot() / "scenes";
  c.assetsDir = gameRoot() / "assets";
  c.dataDir = o.dataDir;
  c.headless = o.headless;
  c.seed = o.seed ? *o.seed
                  : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return c;
}

int runApp(const AppOptions& o) {
  if (!o.logFile.empty() && !log::openFile(o.logFile)) {
    log::error("Cannot write the log file " + o.logFile);
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(o.dataDir, ec);
  Engine engine(engineConfigFor(o));
  const std::string first = !o.scene.empty() ? o.scene : (engine.sceneCount() > 0 ? engine.buildList()[0] : "");
  if (first.empty() || !engine.loadSceneNow(first)) {
    log::error("No scene to start with");
    return 1;
  }
  // The half step absorbs rounding: at step 0.1 and end 1, a clock at 0.99999 stops instead of
  // running another frame.
  const double end = o.seconds;
  while (!engine.quitRequested() && (end < 0 || engine.time() + o.step / 2 < end)) engine.frame(o.step);
  return 0;
}

}  // namespace plat
