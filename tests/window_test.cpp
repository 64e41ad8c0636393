// The game in a real window under a virtual X server: it starts, draws and
// takes a screenshot that is not blank.
#include <gtest/gtest.h>

#include <SDL_image.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>

#include "platform/sdl_handles.h"
#include "game_fixture.h"

using namespace testing_support;

namespace {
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
    char buf[16] = {};
    // A server that never reports its display is given up on, not waited for.
    pollfd ready{fds[0], POLLIN, 0};
    const bool answered = pid_ > 0 && poll(&ready, 1, 20000) == 1;
    const ssize_t n = answered ? read(fds[0], buf, sizeof buf - 1) : -1;
    close(fds[0]);
    if (n > 0) display_ = ":" + std::string(buf, static_cast<size_t>(n - (buf[n - 1] == '\n')));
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

bool haveXvfb() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }
}  // namespace

TEST(WindowSmoke, StartsInAWindowAndTakesAScreenshotThatIsNotBlank) {
  if (!haveXvfb()) GTEST_SKIP() << "Xvfb is not installed, so there is no display to open a window on";
  VirtualDisplay x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  TempDir dir;
  writeTinyGame(dir);
  const auto shot = dir.path() / "window.png";
  // The display libraries keep a few allocations for the life of the process;
  // leak checks of our own objects run in the other tests.
  ASSERT_EQ(runGame(dir, "wait 0.3\nscreenshot " + shot.string() + "\nquit\n",
                    "DISPLAY=" + x.display() + " ASAN_OPTIONS=detect_leaks=0", "--scale 0.5"),
            0)
      << readFile(dir.path() / "stderr.txt");
  EXPECT_EQ(readFile(dir.path() / "log.txt").find("No display found"), std::string::npos);
  plat::sdl::SurfacePtr png(IMG_Load(shot.string().c_str()));
  ASSERT_TRUE(png) << IMG_GetError();
  ASSERT_EQ(png->w, 720);
  ASSERT_EQ(png->h, 1280);
  plat::sdl::SurfacePtr rgb(SDL_ConvertSurfaceFormat(png.get(), SDL_PIXELFORMAT_RGB24, 0));
  std::set<uint32_t> colours;
  for (int y = 0; y < rgb->h; y += 8)
    for (int x = 0; x < rgb->w; x += 8) {
      const auto* p = static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch + x * 3;
      colours.insert(static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2]);
    }
  // Background, the red sprite and the green button at least.
  EXPECT_GE(colours.size(), 3u);
  const auto* centre = static_cast<const uint8_t*>(rgb->pixels) + 640 * rgb->pitch + 360 * 3;
  EXPECT_GT(centre[0], 200);
  EXPECT_LT(centre[1], 60);
}
