#pragma once
// A virtual X server for tests that open real windows, and the game
// window's pixels read back from it.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "render_fixture.h"
#include "test_support.h"

namespace testing_support {

// A virtual X server picking its own free display number.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1400x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // A server that never reports its display is given up on, not waited for.
    // It writes the number and the newline apart, and dies when the pipe is
    // closed between them: read up to the newline.
    std::string said;
    pollfd ready{fds[0], POLLIN, 0};
    while (pid_ > 0 && said.find('\n') == std::string::npos && said.size() < 16 && poll(&ready, 1, 20000) == 1) {
      char buf[16];
      const ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      said.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (const size_t end = said.find('\n'); end != std::string::npos && end > 0) display_ = ":" + said.substr(0, end);
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// A shell command run in the background (`exec` it so the signal reaches
// the program); ended with SIGTERM, as closing a window does, at the latest
// when this goes.
class Background {
 public:
  explicit Background(const std::string& cmd) {
    pid_ = fork();
    if (pid_ == 0) {
      execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Background() { stop(); }
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;
  // Its exit status, or -1 when it was not running.
  int stop() {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
};

inline bool haveXvfb() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }
inline bool haveXwd() { return std::system("command -v xwd >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") == 0; }

// The game window's pixels as the X server has them (xwd's dump: a
// big-endian header, then 32-bit pixels).
struct Grab {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
  Rgb at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  int count(Rgb c) const { return static_cast<int>(std::count(pixels.begin(), pixels.end(), c)); }
};

inline std::optional<Grab> grabWindow(const std::string& display, const TempDir& dir) {
  const auto file = dir.path() / "window.xwd";
  std::filesystem::remove(file);
  if (runCommand("xwd -silent -display " + display + " -name 'Pomplet Dress-Up' -out " + file.string() +
                 " 2>/dev/null", 10) != 0)
    return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> b{std::istreambuf_iterator<char>(in), {}};
  auto field = [&](size_t i) {
    return static_cast<uint32_t>(b[i * 4]) << 24 | static_cast<uint32_t>(b[i * 4 + 1]) << 16 | b[i * 4 + 2] << 8 |
           b[i * 4 + 3];
  };
  if (b.size() < 100) return std::nullopt;
  const uint32_t headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7);
  const uint32_t bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
  const size_t start = headerSize + static_cast<size_t>(colours) * 12;
  if (bitsPerPixel != 32 || width == 0 || width > 4096 || height > 4096 ||
      b.size() < start + static_cast<size_t>(bytesPerLine) * height)
    return std::nullopt;
  Grab g;
  g.width = static_cast<int>(width);
  g.height = static_cast<int>(height);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const uint8_t* p = &b[start + static_cast<size_t>(y) * bytesPerLine + x * 4];
      // Least significant byte first: blue, green, red.
      g.pixels.push_back(byteOrder == 0 ? Rgb{p[2], p[1], p[0]} : Rgb{p[1], p[2], p[3]});
    }
  return g;
}

// Grabs until `ready` holds, a bounded number of times.
inline std::optional<Grab> grabWhen(const std::string& display, const TempDir& dir, const std::function<bool(const Grab&)>& ready) {
  for (int i = 0; i < 80; ++i) {
    if (std::optional<Grab> g = grabWindow(display, dir); g && ready(*g)) return g;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  return std::nullopt;
}

}  // namespace testing_support
