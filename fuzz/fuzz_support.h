#pragma once
// What the harnesses share: no log output, the game's folders, a scratch folder.
#include <SDL.h>
#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <string>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/render/sprite.h"

namespace fuzz_support {

// No log output; and what SDL allocates once for good (its error text, the
// picture loaders' state) made now, not taken for a leak of whichever input
// first needs it.
inline void quiet() {
  plat::log::setStderr(false);
  SDL_SetError("warming up");
  try {
    plat::Sprite::fromBytes("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"></svg>", "warm-up", true)
        ->raster({4, 4});
  } catch (const std::exception&) {
  }
  std::atexit(SDL_Quit);
}

inline plat::EngineConfig gameConfig() {
  static const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                            ("pomplet-fuzz-" + std::to_string(::getpid()));
  plat::EngineConfig c;
  c.scenesDir = std::filesystem::path(POMPLET_FUZZ_ROOT) / "scenes";
  c.assetsDir = std::filesystem::path(POMPLET_FUZZ_ROOT) / "assets";
  c.dataDir = data;
  c.headless = true;
  c.seed = 1;
  return c;
}

// A folder of its own for one input, gone with it.
struct Folder {
  Folder() {
    static int n = 0;
    path = std::filesystem::temp_directory_path() /
           ("pomplet-fuzz-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
    std::filesystem::create_directories(path);
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

}  // namespace fuzz_support
