#pragma once
// Small helpers shared by the tests: a throwaway folder, an engine on it, and
// ways to wait that give up instead of hanging.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"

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
// A table case's words as a test name: what is not a letter or digit becomes '_'.
inline std::string caseName(std::string words) {
  for (char& ch : words)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return words;
}

inline plat::EngineConfig configIn(const TempDir& dir) {
  plat::EngineConfig c;
  c.scenesDir = dir.path() / "scenes";
  c.dataDir = dir.path() / "data";
  c.assetsDir = std::filesystem::path(POMPLET_TEST_DIR) / ".." / "assets";
  c.headless = true;
  c.seed = 1;
  return c;
}

// Sets an environment variable for one test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

inline void runFrames(plat::Engine& e, int n, double dt = 1.0 / 60.0) {
  for (int i = 0; i < n; ++i) e.frame(dt);
}

// Bounded by the frame count as well as by time, so a step that does not
// move the clock cannot spin for ever.
inline void runSeconds(plat::Engine& e, double seconds, double dt = 1.0 / 60.0) {
  if (!(dt > 0)) {
    ADD_FAILURE() << "runSeconds needs a positive step, got " << dt;
    return;
  }
  const double end = e.time() + seconds;
  const long limit = std::lround(std::ceil(seconds / dt)) + 1;
  for (long i = 0; i < limit && e.time() + dt / 2 < end; ++i) e.frame(dt);
}

// Every object below the roots, each made active, so that every rectangle
// is laid out without a frame running.
inline std::vector<plat::Object*> showEverything(std::vector<plat::Object*> stack) {
  std::vector<plat::Object*> all;
  while (!stack.empty()) {
    plat::Object* o = stack.back();
    stack.pop_back();
    o->setActive(true);
    all.push_back(o);
    for (size_t i = 0; i < o->childCount(); ++i) stack.push_back(o->child(i));
  }
  return all;
}

// Runs frames until `done` holds, at most `maxSeconds` of game time; a wait
// that never ends is a failure of the test, not a hang of the suite.
inline ::testing::AssertionResult runUntil(plat::Engine& e, const std::function<bool()>& done, double maxSeconds,
                                           double dt = 1.0 / 60.0) {
  const long limit = std::lround(std::ceil(maxSeconds / dt));
  for (long i = 0; i < limit; ++i) {
    if (done()) return ::testing::AssertionSuccess();
    e.frame(dt);
  }
  if (done()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "still waiting after " << limit << " frames (" << maxSeconds << " s)";
}

// Ends a child at once, as a power cut would, and reaps it.
inline void killNow(pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// Runs a shell command and returns its exit status; one that outlives
// `limitSeconds` is killed and fails the test (status -1).
inline int runCommand(const std::string& cmd, int limitSeconds = 40) {
  std::string quoted;
  for (char ch : cmd) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  const std::string bounded = "timeout -k 5 " + std::to_string(limitSeconds) + " sh -c '" + quoted + "'";
  const int status = std::system(bounded.c_str());
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code == 124 || code == 137) {
    ADD_FAILURE() << "gave up after " << limitSeconds << " s: " << cmd;
    return -1;
  }
  return code;
}

// A real PNG whose header then claims another size: a few bytes that would
// ask for gigabytes if believed.
inline std::string claimingSize(std::string png, uint32_t w, uint32_t h) {
  for (int i = 0; i < 4; ++i) {
    png.at(16 + i) = static_cast<char>((w >> (24 - 8 * i)) & 0xff);
    png.at(20 + i) = static_cast<char>((h >> (24 - 8 * i)) & 0xff);
  }
  return png;
}

}  // namespace testing_support
