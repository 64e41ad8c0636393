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

namespace {
std::string placeJson(const std::filesystem::path& file) { return readFile(file); }
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
}  // namespace

// The window opens where the last run left it and at its size, full screen
// is kept for the next run, and a broken record only costs a log line.
TEST(WindowSmoke, TheWindowKeepsItsPlaceAndFullScreenBetweenRuns) {
  if (!haveXvfb()) GTEST_SKIP() << "Xvfb is not installed, so there is no display to open a window on";
  VirtualDisplay x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  TempDir dir;
  writeTinyGame(dir);
  const std::string env = "DISPLAY=" + x.display() + " ASAN_OPTIONS=detect_leaks=0";
  const auto file = dir.path() / "data" / "window.json";

  // The first run: --scale gives the size; the place is written at the end.
  ASSERT_EQ(runGame(dir, "wait 0.1\nquit\n", env, "--scale 0.5"), 0) << readFile(dir.path() / "stderr.txt");
  std::string kept = placeJson(file);
  EXPECT_TRUE(has(kept, "\"width\": 360") && has(kept, "\"height\": 640")) << kept;
  EXPECT_TRUE(has(kept, "\"fullscreen\": false")) << kept;

  // A remembered size and place, with a key of no meaning that the rewrite drops.
  dir.write("data/window.json", "{\"x\": 50, \"y\": 60, \"width\": 270, \"height\": 480, \"note\": 1}");
  ASSERT_EQ(runGame(dir, "wait 0.1\nquit\n", env, ""), 0) << readFile(dir.path() / "stderr.txt");
  kept = placeJson(file);
  EXPECT_TRUE(has(kept, "\"width\": 270") && has(kept, "\"height\": 480")) << kept;
  EXPECT_TRUE(has(kept, "\"x\": 50") && has(kept, "\"y\": 60")) << kept;
  EXPECT_FALSE(has(kept, "note")) << kept;

  // F11 goes full screen; the size in a window is what is kept beside it.
  ASSERT_EQ(runGame(dir, "wait 0.1\nkey f11\nwait 0.1\nquit\n", env, ""), 0);
  kept = placeJson(file);
  EXPECT_TRUE(has(kept, "\"fullscreen\": true")) << kept;
  EXPECT_TRUE(has(kept, "\"width\": 270") && has(kept, "\"height\": 480")) << kept;
  // The next run starts full screen; Alt+Enter leaves it, and Escape is no window key.
  ASSERT_EQ(runGame(dir, "wait 0.1\nkey escape\nkey alt+enter\nwait 0.1\nquit\n", env, ""), 0);
  kept = placeJson(file);
  EXPECT_TRUE(has(kept, "\"fullscreen\": false")) << kept;
  EXPECT_TRUE(has(kept, "\"width\": 270")) << kept;

  // A broken record: one line, a window all the same, a sound record after.
  dir.write("data/window.json", "{\"x\": 50, \"wid");
  ASSERT_EQ(runGame(dir, "wait 0.1\nquit\n", env, "--scale 0.5"), 0) << readFile(dir.path() / "stderr.txt");
  const std::string log = readFile(dir.path() / "log.txt");
  EXPECT_TRUE(has(log, "E Window place " + file.string() + " ignored (")) << log;
  EXPECT_FALSE(has(log, "No display found")) << log;
  EXPECT_TRUE(has(placeJson(file), "\"width\": 360")) << placeJson(file);
}
