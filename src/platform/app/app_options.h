#pragma once
// Command-line options of the game binary.
#include <cstdint>
#include <optional>
#include <string>

namespace plat {

struct AppOptions {
  bool headless = false;
  double seconds = -1;  // headless: game time to run; < 0 runs until quit
  double step = 1.0 / 60.0;
  // > 0: stop after this many presented frames (window or off screen), each one drawn.
  long frames = -1;
  std::string scene;  // empty: build index 0
  std::optional<uint64_t> seed;
  std::string dataDir;
  std::string logFile;
  std::string frameLog;  // a line per frame: game time, wall time, work time
  bool realTime = false;  // a script in a window waits for each frame's moment, as a player's frames come
  std::string script;
  std::string record;  // the session written as a script (see play/recorder.h)
  uint64_t monkey = 0;  // headless: random events to play (see monkey.h)
  std::string adNetwork;  // the ad network's profile; empty: the data folder's
  float windowScale = 0;  // 0: fit the desktop
  bool help = false;
  bool version = false;

  bool operator==(const AppOptions&) const = default;
};

// nullopt and a message in `error` when the options are malformed. `--name=VALUE`
// works like `--name VALUE`. Not thread-safe: getopt_long keeps global state.
std::optional<AppOptions> parseOptions(int argc, const char* const* argv, std::string& error);
// The short form shown after a malformed command line.
const char* usageText();
// --help: the short form and what every option does.
std::string helpText();
// --version: "pomplet 1.0.0".
std::string versionText();
// $XDG_DATA_HOME/pomplet, else ~/.local/share/pomplet.
std::string defaultDataDir();

}  // namespace plat
