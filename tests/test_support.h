#pragma once
// Small helpers shared by the tests: a throwaway folder and an engine on it.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/engine.h"

namespace testing_support {

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("pomplet-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  void write(const std::string& rel, const std::string& text) const {
    std::filesystem::create_directories((path_ / rel).parent_path());
    std::ofstream(path_ / rel, std::ios::binary) << text;
  }

 private:
  std::filesystem::path path_;
};

// An engine whose scenes/ and data/ live in a temporary folder and whose
// assets are the game's own.
inline plat::EngineConfig configIn(const TempDir& dir) {
  plat::EngineConfig c;
  c.scenesDir = dir.path() / "scenes";
  c.dataDir = dir.path() / "data";
  c.assetsDir = std::filesystem::path(POMPLET_TEST_DIR) / ".." / "assets";
  c.headless = true;
  c.seed = 1;
  return c;
}

inline void runFrames(plat::Engine& e, int n, double dt = 1.0 / 60.0) {
  for (int i = 0; i < n; ++i) e.frame(dt);
}

inline void runSeconds(plat::Engine& e, double seconds, double dt = 1.0 / 60.0) {
  const double end = e.time() + seconds;
  while (e.time() + dt / 2 < end) e.frame(dt);
}

}  // namespace testing_support
