// The game in a real window under a virtual X server: it starts, draws and
// takes a screenshot that is not blank; the window itself, read back from the
// server, shows every frame whole while only the changed parts are redrawn.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <SDL_image.h>
#include <poll.h>
// Both compilers' ways of saying the address sanitizer is on.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POMPLET_TEST_ASAN 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define POMPLET_TEST_ASAN 1
#endif
#ifdef POMPLET_TEST_ASAN
#include <sanitizer/lsan_interface.h>
#endif
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/sdl/window.h"
#include "platform/app/sdl/window_events.h"
#include "platform/base/sdl/sdl_handles.h"
#include "platform/play/recorder.h"
#include "platform/render/graphics.h"
#include "platform/render/sdl/sdl_sprite.h"
#include "platform/render/sprite.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_controls.h"
#include "game_fixture.h"
#include "virtual_display.h"

using namespace testing_support;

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

  // Larger than the display (1280 x 1400): opened and written back no larger.
  dir.write("data/window.json", "{\"x\": 0, \"y\": 0, \"width\": 16384, \"height\": 16384}");
  ASSERT_EQ(runGame(dir, "wait 0.1\nquit\n", env, ""), 0) << readFile(dir.path() / "stderr.txt");
  EXPECT_TRUE(has(readFile(dir.path() / "log.txt"), "Stored window size 16384x16384")) << readFile(dir.path() / "log.txt");
  const nlohmann::json shrunk = nlohmann::json::parse(placeJson(file), nullptr, false);
  ASSERT_TRUE(shrunk.is_object()) << placeJson(file);
  EXPECT_LE(shrunk.value("width", 99999), 1280) << shrunk;
  EXPECT_LE(shrunk.value("height", 99999), 1400) << shrunk;
}

// The drawing chosen is remembered beside the window's place for the same
// build, display and driver, and taken from there at the next start; a
// record for other ones, or one that makes no sense, costs a line and the
// game asks again. (Under Xvfb there is no GPU device, so the game chooses
// software without loading the GL driver; a remembered accelerated choice
// makes it load the driver, which then says it rasterises on the processor.)
TEST(WindowSmoke, TheDrawingChosenIsRememberedForTheSameDisplayAndDriver) {
  if (!haveXvfb()) GTEST_SKIP() << "Xvfb is not installed, so there is no display to open a window on";
  VirtualDisplay x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  TempDir dir;
  writeTinyGame(dir);
  const std::string env = "-u POMPLET_WINDOW_DRAWING DISPLAY=" + x.display() + " ASAN_OPTIONS=detect_leaks=0";
  const auto file = dir.path() / "data" / "window.json";
  auto record = [&] { return nlohmann::json::parse(placeJson(file), nullptr, false); };

  ASSERT_EQ(runGame(dir, "wait 0.1\nquit\n", env, "--scale 0.5"), 0) << readFile(dir.path() / "stderr.txt");
  const nlohmann::json first = record();
  ASSERT_TRUE(first.is_object()) << placeJson(file);
  EXPECT_EQ(first.value("drawing", ""), "software") << first;
  const std::string key = first.value("drawingFor", "");
  EXPECT_TRUE(has(key, "x11") && has(key, "DISPLAY=" + x.display())) << key;

  struct Case {
    const char* what;
    std::string drawing, drawingFor;
    std::string line;  // in the log
    bool error;        // as an error line
  };
  const Case cases[] = {
      {"the same display and driver", "software", key, "Window drawing: software (as chosen before", false},
      {"another build and display", "software", "pomplet 0.9 on x11 DISPLAY=:0",
       "Window drawing: the remembered choice was made for pomplet 0.9 on x11 DISPLAY=:0; asking the driver again",
       false},
      {"a choice of no meaning", "sideways", key,
       "Window drawing: the remembered choice \"sideways\" is neither software nor accelerated", true},
      {"accelerated, for a driver that rasterises on the processor", "accelerated", key,
       "Window drawing: software (the GL driver rasterises on the processor", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nlohmann::json j = first;
    j["drawing"] = c.drawing;
    j["drawingFor"] = c.drawingFor;
    dir.write("data/window.json", j.dump());
    std::filesystem::remove(dir.path() / "log.txt");
    ASSERT_EQ(runGame(dir, "wait 0.1\nquit\n", env, ""), 0) << readFile(dir.path() / "stderr.txt");
    const std::string log = readFile(dir.path() / "log.txt");
    EXPECT_TRUE(has(log, std::string(c.error ? "E " : "I ") + c.line)) << log;
    EXPECT_FALSE(has(log, "No display found")) << log;
    // The window's place is kept all the same, and the choice made now is what is remembered.
    const nlohmann::json after = record();
    EXPECT_EQ(after.value("width", 0), first.value("width", -1)) << after;
    EXPECT_EQ(after.value("drawing", ""), "software") << after;
    EXPECT_EQ(after.value("drawingFor", ""), key) << after;
  }
}

namespace {

// The game playing on its own (no script) in the background until it is
// ended: the window's frame loop, as a player has it.
class GameInWindow : public Background {
 public:
  GameInWindow(const TempDir& dir, const std::string& display, const std::string& env)
      : Background("exec timeout 60 env DISPLAY=" + display + " " + env +
                   " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 POMPLET_ROOT=" + (dir.path() / "game").string() +
                   " " + POMPLET_BINARY + " --scale 0.5 --seconds 50 --data-dir " + (dir.path() / "data").string() +
                   " --log " + (dir.path() / "log.txt").string() + " 2>" + (dir.path() / "stderr.txt").string()) {}
};

// A blue square beats for ever, so frames keep changing in one small part; a
// red one, drawn after it, glides once across the screen and stays; a green
// one stands still.
void writeMovingGame(const TempDir& dir) {
  dir.write("game/scenes/build_list.txt", "Start\n");
  dir.write("game/assets/red.svg", flatSvg("#ff0000"));
  dir.write("game/assets/green.svg", flatSvg("#00ff00"));
  dir.write("game/assets/blue.svg", flatSvg("#0000ff"));
  dir.write("game/scenes/Start.scene",
            std::string(kCameraNode) +
                "[node name=\"Beater\"]\nposition = (-1.5, -3, 0)\n[component type=\"SpriteRenderer\"]\n"
                "sprite = res(\"blue.svg\")\n[component type=\"Animator\"]\n"
                "clips = [{name = \"beat\", loop = true, tracks = [\n"
                "  {path = \"\", property = \"scale\", keys = [(0, 1), (0.35, 1.035), (0.7, 1)]}]}]\n"
                "[node name=\"Glider\"]\nposition = (-1.5, 2, 0)\n[component type=\"SpriteRenderer\"]\n"
                "sprite = res(\"red.svg\")\n[component type=\"Animator\"]\n"
                "clips = [{name = \"glide\", loop = false, tracks = [\n"
                "  {path = \"\", property = \"position\", keys = [(0.5, -1.5, 2), (1.1, 1.5, -2)]}]}]\n"
                "[node name=\"Stander\"]\nposition = (1.5, 3, 0)\n[component type=\"SpriteRenderer\"]\n"
                "sprite = res(\"green.svg\")\n");
}

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0};
}  // namespace

// A second start on the data folder of a game in a window brings that one
// forward and ends with a line; a headless run beside it is not held up.
TEST(WindowSecondStart, BringsTheRunningGameForwardAndEnds) {
  if (!haveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
  VirtualDisplay x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  TempDir dir;
  writeMovingGame(dir);
  GameInWindow game(dir, x.display(), "");
  bool up = false;
  for (int i = 0; i < 200 && !up; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    up = readFile(dir.path() / "log.txt").find("Window drawing:") != std::string::npos;
  }
  ASSERT_TRUE(up) << "the first game never opened its window\n" << readFile(dir.path() / "stderr.txt");
  const std::string start = "env DISPLAY=" + x.display() + " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 POMPLET_ROOT=" +
                            (dir.path() / "game").string() + " " + POMPLET_BINARY + " --data-dir " +
                            (dir.path() / "data").string();
  ASSERT_EQ(runCommand(start + " --scale 0.5 --seconds 30 --log " + (dir.path() / "second.txt").string(), 20), 0);
  EXPECT_TRUE(has(readFile(dir.path() / "second.txt"),
                  "I The game is already running on the data folder " + (dir.path() / "data").string() +
                      ": its window comes to the front instead"))
      << readFile(dir.path() / "second.txt");
  bool called = false;
  for (int i = 0; i < 100 && !called; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    called = has(readFile(dir.path() / "log.txt"), "The game was started again: its window comes to the front");
  }
  EXPECT_TRUE(called) << readFile(dir.path() / "log.txt");
  // Tests and scripts run headless beside it as before.
  EXPECT_EQ(runCommand(start + " --headless --frames 2 --log " + (dir.path() / "headless.txt").string(), 30), 0);
  EXPECT_FALSE(has(readFile(dir.path() / "headless.txt"), "already running")) << readFile(dir.path() / "headless.txt");
}

// Under Xvfb the GL driver rasterises on the processor, so the window is
// drawn in software into its own pixels, and only the changed parts are
// redrawn and sent. What the server shows must still be each frame whole:
// the glider where it stopped and nowhere on its way, after a resize too.
TEST(WindowSmoke, TheWindowShowsWholeFramesWhileOnlyChangedPartsAreRedrawn) {
  if (!haveXvfb() || !haveXwd()) GTEST_SKIP() << "Xvfb, xwd or xdotool is not installed";
  VirtualDisplay x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  TempDir dir;
  writeMovingGame(dir);
  // A square of 128 design pixels is 64 window pixels at scale 0.5.
  constexpr int kSide = 64;
  // Forced, the accelerated path (whole frames, swapped) shows the same; a
  // machine without a GL driver at all falls back to software.
  struct Case {
    const char* env;
    const char* drawing;
    const char* orElse;
  };
  for (const Case& c : {Case{"", "Window drawing: software", "Window drawing: software"},
                        Case{"POMPLET_WINDOW_DRAWING=accelerated", "Window drawing: accelerated",
                             "Window drawing: software (no accelerated renderer"}}) {
    SCOPED_TRACE(*c.env ? c.env : "chosen by the driver");
    std::filesystem::remove(dir.path() / "data" / "window.json");
    GameInWindow game(dir, x.display(), c.env);
    // 360x640: the glider ends at (276, 448), the stander at (276, 128), the beater at (84, 512).
    auto settled = [&](const Grab& g) {
      return g.width == 360 && g.height == 640 && g.at(276, 448) == kRed && g.at(84, 192) == kBackground;
    };
    const std::optional<Grab> g = grabWhen(x.display(), dir, settled);
    ASSERT_TRUE(g) << "the glider never arrived\n" << readFile(dir.path() / "stderr.txt");
    const std::string log = readFile(dir.path() / "log.txt");
    EXPECT_TRUE(log.find(c.drawing) != std::string::npos || log.find(c.orElse) != std::string::npos) << log;
    // One square of red: nothing left of it where it passed.
    EXPECT_NEAR(g->count(kRed), kSide * kSide, 4 * kSide);
    EXPECT_NEAR(g->count(kGreen), kSide * kSide, 4 * kSide);
    EXPECT_EQ(g->at(180, 320), kBackground) << "the middle of its way";
    EXPECT_EQ(g->at(276, 128), kGreen);
    EXPECT_EQ(g->at(84, 512), (Rgb{0, 0, 255}));

    // Wider: the picture letterboxed in the middle, black bars beside it.
    ASSERT_EQ(runCommand("DISPLAY=" + x.display() + " xdotool search --name 'Pomplet Dress-Up' windowsize 440 640", 10), 0);
    auto resized = [&](const Grab& r) { return r.width == 440 && r.at(40 + 276, 448) == kRed; };
    const std::optional<Grab> r = grabWhen(x.display(), dir, resized);
    ASSERT_TRUE(r) << "no whole frame after the resize";
    EXPECT_EQ(r->at(20, 320), (Rgb{0, 0, 0})) << "the left bar";
    EXPECT_EQ(r->at(420, 100), (Rgb{0, 0, 0})) << "the right bar";
    EXPECT_EQ(r->at(40 + 84, 192), kBackground);
    EXPECT_EQ(r->at(40 + 276, 128), kGreen);
    EXPECT_NEAR(r->count(kRed), kSide * kSide, 4 * kSide);
  }
}

namespace {
// Colours and alpha that change across the picture, so that a shifted,
// missing or doubly blended row shows.
std::shared_ptr<plat::Sprite> gradient(int w, int h, uint32_t seed) {
  plat::sdl::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t a = (x + 2 * y + seed) % 5 == 0 ? 0 : 80 + (x * 7 + y * 3) % 176;
      static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] =
          a << 24 | ((x * 5 + seed) & 0xff) << 16 | ((y * 3) & 0xff) << 8 | ((x ^ y) & 0xff);
    }
  return plat::spriteFromSurface(std::move(s), 1.0f, "gradient");
}

// A window on the display drawn the way asked ("software" or "accelerated"), opened in this process.
std::unique_ptr<plat::WindowRenderer> openWindow(const VirtualDisplay& x, float scale, const char* drawing,
                                                 std::string& error) {
  setenv("DISPLAY", x.display().c_str(), 1);
  setenv("POMPLET_WINDOW_DRAWING", drawing, 1);
#ifdef POMPLET_TEST_ASAN
  // The desktop bus library SDL's video opens keeps a buffer it never frees.
  __lsan::ScopedDisabler busBuffer;
#endif
  return plat::WindowRenderer::open(scale, std::nullopt, error);
}
std::unique_ptr<plat::WindowRenderer> openSoftwareWindow(const VirtualDisplay& x, float scale, std::string& error) {
  return openWindow(x, scale, "software", error);
}
}  // namespace

TEST(WindowSmoke, ASpriteBlittedIntoTheWindowFromItsRasterIsWhatItsTextureDraws) {
  // In software the window's own pixels take the blits; SDL queues its own
  // drawing there, which must go down in order with them.
  if (!haveXvfb()) GTEST_SKIP() << "Xvfb is not installed, so there is no display to open a window on";
  VirtualDisplay x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  std::string error;
  const std::unique_ptr<plat::WindowRenderer> window = openSoftwareWindow(x, 0.25f, error);
  ASSERT_NE(window, nullptr) << error;
  ASSERT_TRUE(window->software());
  // The turned sprite from its texture both times, not once from a kept copy.
  window->keepCopies(false);
  const auto own = gradient(90, 70, 3), other = gradient(90, 70, 11);
  auto frame = [&](bool blit) {
    window->blitRasters(blit);
    window->begin({0.2f, 0.3f, 0.4f, 1});
    const plat::Vec2 fill[4] = {{10, 10}, {120, 10}, {120, 90}, {10, 90}};
    window->quadAt(nullptr, {}, fill, {0, 0}, {1, 1}, {0.9f, 0.2f, 0.1f, 0.6f});
    const plat::Vec2 at[4] = {{20.5f, 30.25f}, {110.5f, 30.25f}, {110.5f, 100.25f}, {20.5f, 100.25f}};
    window->quadAt(own.get(), {90, 70}, at, {0, 0}, {1, 1}, {1, 0.8f, 0.6f, 0.9f});
    const plat::Vec2 turned[4] = {{60, 50}, {140, 70}, {125, 130}, {45, 110}};
    window->quadAt(other.get(), {90, 70}, turned, {0, 0}, {1, 1}, {1, 1, 1, 0.7f});
    window->clip(plat::PixelRect{40, 60, 50, 40});
    const plat::Vec2 lower[4] = {{30.75f, 50.5f}, {120.75f, 50.5f}, {120.75f, 120.5f}, {30.75f, 120.5f}};
    window->quadAt(own.get(), {90, 70}, lower, {0, 0}, {1, 1}, {1, 1, 1, 1});
    window->clip(std::nullopt);
    window->quadAt(nullptr, {}, at, {0, 0}, {1, 1}, {0.1f, 0.9f, 0.3f, 0.3f});
    return window->read({0, 0, 160, 160});
  };
  const plat::Picture fromTextures = frame(false);
  const uint64_t blits = window->rasterBlits();
  const plat::Picture blitted = frame(true);
  EXPECT_GE(window->rasterBlits(), blits + 2);
  EXPECT_TRUE(blitted.rgb == fromTextures.rgb) << "the window's pixels differ";
}

namespace {
// A button high up and a slider low down, on a window drawn in software at
// half size (360x640): a press or a drag changes one of them only.
const std::string kControls = std::string(kCameraNode) +
                              "[node name=\"Canvas\"]\n[component type=\"Canvas\"]\n"
                              "[node name=\"Play\" parent=\"Canvas\"]\n[component type=\"RectTransform\"]\n"
                              "anchoredPosition = (0, 400)\nsizeDelta = (200, 100)\n[component type=\"Image\"]\n"
                              "[component type=\"Button\"]\n"
                              "[node name=\"Volume\" parent=\"Canvas\"]\n[component type=\"RectTransform\"]\n"
                              "anchoredPosition = (0, -400)\nsizeDelta = (400, 40)\n[component type=\"Image\"]\n"
                              "[component type=\"Slider\"]\nmaxValue = 10\nvalue = 2\n"
                              "fillRect = node(\"Canvas/Volume/Fill\")\n"
                              "[node name=\"Fill\" parent=\"Canvas/Volume\"]\n[component type=\"RectTransform\"]\n"
                              "anchorMin = (0, 0)\nanchorMax = (1, 1)\nsizeDelta = (0, 0)\n"
                              "[component type=\"Image\"]\ncolor = \"#ff0000\"\n";
// In window pixels, with room for the margin drawn around each call.
constexpr plat::PixelRect kButton{130 - 4, 95 - 4, 100 + 8, 50 + 8}, kSlider{80 - 4, 510 - 4, 200 + 8, 20 + 8};

SDL_Event mouse(Uint32 type, int x, int y, bool held = false) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x, e.motion.y = y, e.motion.state = held ? SDL_BUTTON_LMASK : 0;
  } else {
    e.button.x = x, e.button.y = y, e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  }
  return e;
}
SDL_Event finger(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.x = static_cast<float>(x) / 360, e.tfinger.y = static_cast<float>(y) / 640;
  return e;
}
SDL_Event key(SDL_Keycode sym) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = sym;
  return e;
}
SDL_Event windowEvent(SDL_Window* w, Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(w);
  e.window.event = what;
  return e;
}
bool inside(const plat::PixelRect& part, const plat::PixelRect& r) {
  return part.x >= r.x && part.y >= r.y && part.x + part.w <= r.x + r.w && part.y + part.h <= r.y + r.h;
}
}  // namespace

// Input changes what the next frame draws and no more: in a window that
// keeps its pixels a press or a drag redraws the control it reaches, not the
// whole window. A window whose pixels were lost is still redrawn whole.
TEST(WindowSmoke, InputRedrawsOnlyWhatItChangesWhileLostPixelsRedrawTheWholeWindow) {
  if (!haveXvfb()) GTEST_SKIP() << "Xvfb is not installed, so there is no display to open a window on";
  VirtualDisplay x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  TempDir dir;
  plat::Engine engine(flatAssets(dir));
  ASSERT_TRUE(engine.loadSceneFromText(kControls, "fixture.scene", "Fixture"));
  std::string error;
  std::unique_ptr<plat::WindowRenderer> opened = openSoftwareWindow(x, 0.5f, error);
  ASSERT_NE(opened, nullptr) << error;
  ASSERT_TRUE(opened->keepsPixels());
  ASSERT_EQ(opened->width(), 360);
  ASSERT_EQ(opened->height(), 640);
  plat::WindowRenderer& window = *opened;
  plat::Graphics& graphics = engine.service<plat::Graphics>();
  graphics.setScreen(std::move(opened));

  // One frame as the window's loop has it: what it redrew, nothing when it drew nothing.
  auto frame = [&] {
    EXPECT_TRUE(plat::pumpEvents(engine, window, true));
    engine.frame(1.0 / 60);
    std::vector<plat::PixelRect> drawn;
    if (graphics.drawChanges()) drawn = graphics.changed();
    graphics.present();
    return drawn;
  };
  // Until a few frames in a row draw nothing: the window's own first
  // events (shown, exposed) are taken, a released button has faded back.
  auto settle = [&] {
    for (int quiet = 0, i = 0; quiet < 4 && i < 200; ++i) {
      quiet = frame().empty() ? quiet + 1 : 0;
      if (quiet == 0) SDL_Delay(5);
    }
  };
  settle();

  const plat::PixelRect whole{0, 0, 360, 640};
  enum Redraw { Nothing, Within, Whole };
  struct Step {
    const char* what;
    std::vector<SDL_Event> events;
    Redraw redraw;
    plat::PixelRect within{};  // where a redraw Within stays
  };
  SDL_Window* w = window.window();
  const Step steps[] = {
      {"a press on the button", {mouse(SDL_MOUSEBUTTONDOWN, 180, 120)}, Within, kButton},
      {"its release", {mouse(SDL_MOUSEBUTTONUP, 182, 121)}, Within, kButton},
      {"a drag along the slider",
       {mouse(SDL_MOUSEBUTTONDOWN, 140, 520), mouse(SDL_MOUSEMOTION, 190, 521, true),
        mouse(SDL_MOUSEMOTION, 250, 522, true)},
       Within, kSlider},
      {"the drag goes on", {mouse(SDL_MOUSEMOTION, 120, 522, true)}, Within, kSlider},
      // The slider keeps its value and nothing hovers: nothing to draw.
      {"and ends", {mouse(SDL_MOUSEBUTTONUP, 120, 522), mouse(SDL_MOUSEMOTION, 300, 300)}, Nothing},
      {"a finger on the button", {finger(SDL_FINGERDOWN, 170, 110)}, Within, kButton},
      {"a finger drawn off it", {finger(SDL_FINGERMOTION, 170, 300), finger(SDL_FINGERUP, 170, 300)}, Within, kButton},
      {"the back key", {key(SDLK_ESCAPE)}, Nothing},
      {"the window exposed", {windowEvent(w, SDL_WINDOWEVENT_EXPOSED)}, Whole},
      {"resized", {windowEvent(w, SDL_WINDOWEVENT_SIZE_CHANGED)}, Whole},
      {"shown", {windowEvent(w, SDL_WINDOWEVENT_SHOWN)}, Whole},
      {"restored", {windowEvent(w, SDL_WINDOWEVENT_RESTORED)}, Whole},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    for (SDL_Event e : s.events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    const std::vector<plat::PixelRect> drawn = frame();
    if (s.redraw == Nothing) {
      EXPECT_TRUE(drawn.empty());
    } else if (s.redraw == Whole) {
      EXPECT_EQ(drawn, std::vector<plat::PixelRect>{whole});
    } else {
      ASSERT_FALSE(drawn.empty()) << "the control did not change";
      for (const plat::PixelRect& r : drawn)
        EXPECT_TRUE(inside(r, s.within)) << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
    settle();
  }
  // The window's pixels are each frame whole all the same.
  const plat::Picture kept = window.read(whole);
  graphics.invalidate();
  frame();
  EXPECT_TRUE(window.read(whole).rgb == kept.rgb) << "the redrawn parts left other pixels than a whole redraw";
}

namespace {
// A stretched picture under two squares that walk across it and one that
// fades: each frame changes a few parts of the window.
const std::string kWalkers = std::string(kCameraNode) +
                             "[node name=\"Ground\"]\nposition = (-2.8125, 5, 0)\n"
                             "[component type=\"SpriteRenderer\"]\nsprite = res(\"ground.png\")\npivot = (0, 1)\n"
                             "sortingOrder = -1\n"
                             "[node name=\"Red\"]\n[component type=\"SpriteRenderer\"]\nsprite = res(\"red.svg\")\n"
                             "[component type=\"Animator\"]\nclips = [{name = \"walk\", loop = true, tracks = [{path = \"\", "
                             "property = \"position\", keys = [(0, -2, 3), (0.5, 2, -1), (1, -2, -3)]}]}]\n"
                             "[node name=\"Blue\"]\n[component type=\"SpriteRenderer\"]\nsprite = res(\"blue.svg\")\n"
                             "sortingOrder = 1\n"
                             "[component type=\"Animator\"]\nclips = [{name = \"walk\", loop = true, tracks = [{path = \"\", "
                             "property = \"position\", keys = [(0, 2, 3), (0.6, -1, 0), (1, 1.5, -3)]}]}]\n"
                             "[node name=\"Fader\"]\nposition = (1, 4, 0)\n"
                             "[component type=\"SpriteRenderer\"]\nsprite = res(\"white.svg\")\n"
                             "[component type=\"Animator\"]\nclips = [{name = \"fade\", loop = true, tracks = [{path = \"\", "
                             "property = \"alpha\", keys = [(0, 1), (0.4, 0.2), (0.8, 1)]}]}]\n";

// A slow gradient, so that two ways of stretching it agree but for rounding.
void writeGround(const std::filesystem::path& file) {
  plat::sdl::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 180, 320, 32, SDL_PIXELFORMAT_ARGB8888));
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] =
          0xff000000u | static_cast<uint32_t>(40 + x / 2) << 16 | static_cast<uint32_t>(60 + y / 4) << 8 | 90u;
  ASSERT_EQ(IMG_SavePNG(s.get(), file.c_str()), 0) << IMG_GetError();
}

bool shows(const Grab& g, const plat::Picture& p) {
  for (size_t i = 0; i < g.pixels.size(); ++i)
    if (g.pixels[i] != Rgb{p.rgb[i * 3], p.rgb[i * 3 + 1], p.rgb[i * 3 + 2]}) return false;
  return g.pixels.size() * 3 == p.rgb.size();
}

struct Shown {
  plat::Picture picture;
  std::vector<plat::PixelRect> drawn;  // empty when the frame drew nothing
};
}  // namespace

// The accelerated window draws only the changed parts into the frame it
// keeps, and shows that frame whole: after each frame its pixels are those
// of the same frame drawn whole, and, but for the rounding of two ways of
// blending and stretching, those the software path shows.
TEST(WindowAccelerated, PartsDrawnIntoTheKeptFrameShowWhatTheSoftwarePathShows) {
  if (!haveXvfb()) GTEST_SKIP() << "Xvfb is not installed, so there is no display to open a window on";
  VirtualDisplay x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  TempDir dir;
  const plat::EngineConfig config = flatAssets(dir);
  writeGround(config.assetsDir / "ground.png");
  const plat::PixelRect whole{0, 0, 360, 640};
  constexpr int kFrames = 40;

  auto play = [&](const char* drawing) {
    std::vector<Shown> shown;
    plat::Engine engine(config);
    EXPECT_TRUE(engine.loadSceneFromText(kWalkers, "fixture.scene", "Fixture"));
    std::string error;
    std::unique_ptr<plat::WindowRenderer> opened = openWindow(x, 0.5f, drawing, error);
    EXPECT_NE(opened, nullptr) << error;
    if (!opened) return shown;
    plat::WindowRenderer& window = *opened;
    if (std::string(drawing) == "accelerated" && window.software()) return shown;
    EXPECT_TRUE(window.keepsPixels());
    plat::Graphics& graphics = engine.service<plat::Graphics>();
    graphics.setScreen(std::move(opened));
    for (int i = 0; i < kFrames; ++i) {
      EXPECT_TRUE(plat::pumpEvents(engine, window, false));
      engine.frame(1.0 / 60);
      Shown s;
      // Now and then a frame drawn whole, as --frames draws them, or a
      // screenshot taken before the frame (drawn whole, never shown).
      if (i % 10 == 7) graphics.screenshot();
      if (i % 10 == 4) graphics.drawFrame();
      if (i % 10 == 4 || graphics.drawChanges()) s.drawn = graphics.changed();
      s.picture = window.read(whole);
      graphics.present();
      if (!window.software() && !s.drawn.empty() && haveXwd()) {
        // What the display shows is that frame.
        const std::optional<Grab> g = grabWindow(x.display(), dir);
        EXPECT_TRUE(g && g->width == whole.w && g->height == whole.h && shows(*g, s.picture)) << "frame " << i;
      }
      if (!window.software() && !s.drawn.empty()) {
        // The same frame again, drawn whole.
        graphics.invalidate();
        EXPECT_TRUE(graphics.drawChanges());
        EXPECT_TRUE(window.read(whole).rgb == s.picture.rgb) << "frame " << i << ": the parts left other pixels";
        graphics.present();
      }
      shown.push_back(std::move(s));
    }
    return shown;
  };
  std::vector<Shown> accelerated;
  {
#ifdef POMPLET_TEST_ASAN
    // The GL driver keeps what its first frames allocate until it is unloaded.
    __lsan::ScopedDisabler driver;
#endif
    accelerated = play("accelerated");
  }
  if (accelerated.empty()) GTEST_SKIP() << "no accelerated renderer on this display";
  const std::vector<Shown> software = play("software");
  ASSERT_EQ(accelerated.size(), software.size());

  int partial = 0;
  for (size_t i = 0; i < accelerated.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    const Shown& a = accelerated[i];
    if (!a.drawn.empty() && a.drawn != std::vector<plat::PixelRect>{whole}) ++partial;
    // A square left behind or missing is thousands of pixels far off; two
    // ways of rounding are a few at the edges, and a little everywhere.
    const std::vector<uint8_t>&p = a.picture.rgb, &q = software[i].picture.rgb;
    ASSERT_EQ(p.size(), q.size());
    int far = 0;
    for (size_t k = 0; k < p.size(); k += 3) {
      int most = 0;
      for (size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(int{p[k + c]} - int{q[k + c]}));
      if (most > 24) ++far;
    }
    EXPECT_LT(far, 400) << "pixels far from the software path's";
  }
  // The walkers' frames were drawn in parts, not whole.
  EXPECT_GE(partial, kFrames / 2);
}

// The mouse resting on a control shows the hand and the control's hover;
// the window's keys move and press the focus. What the game takes is
// recorded as a script: a pointer's moves within one batch of events as
// one hover line, where it came to rest.
TEST(WindowSmoke, TheRestingMouseShowsTheHandAndTheKeysReachTheGameAsTheRecordingSays) {
  if (!haveXvfb()) GTEST_SKIP() << "Xvfb is not installed, so there is no display to open a window on";
  VirtualDisplay x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  TempDir dir;
  plat::Engine engine(flatAssets(dir));
  ASSERT_TRUE(engine.loadSceneFromText(kControls, "fixture.scene", "Fixture"));
  std::string error;
  std::unique_ptr<plat::WindowRenderer> opened = openSoftwareWindow(x, 0.5f, error);
  ASSERT_NE(opened, nullptr) << error;
  plat::WindowRenderer& window = *opened;
  engine.service<plat::Graphics>().setScreen(std::move(opened));
  std::ostringstream recorded;
  plat::Recorder recorder(recorded, 1.0 / 60);
  const plat::Input& input = engine.service<plat::Input>();
  auto events = [&](std::vector<SDL_Event> es) {
    for (SDL_Event e : es) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    EXPECT_TRUE(plat::pumpEvents(engine, window, true, &recorder));
    engine.frame(1.0 / 60);
  };
  auto name = [](const plat::Component* c) { return c ? c->object().name() : std::string(); };
  // The window's own first events, the real pointer among them.
  for (int i = 0; i < 5; ++i) events({});
  recorded.str("");

  // The button covers window pixels 130..230 x 95..145.
  events({mouse(SDL_MOUSEMOTION, 20, 20), mouse(SDL_MOUSEMOTION, 150, 100), mouse(SDL_MOUSEMOTION, 180, 120)});
  EXPECT_EQ(name(input.hoveredControl()), "Play");
  EXPECT_NE(SDL_GetCursor(), SDL_GetDefaultCursor()) << "the hand";
  events({mouse(SDL_MOUSEMOTION, 300, 300)});
  EXPECT_EQ(input.hoveredControl(), nullptr);
  EXPECT_EQ(SDL_GetCursor(), SDL_GetDefaultCursor());
  events({mouse(SDL_MOUSEMOTION, 180, 120), windowEvent(window.window(), SDL_WINDOWEVENT_LEAVE)});
  EXPECT_EQ(input.hoveredControl(), nullptr) << "the pointer left the window";
  EXPECT_EQ(SDL_GetCursor(), SDL_GetDefaultCursor());

  SDL_Event shiftTab = key(SDLK_TAB);
  shiftTab.key.keysym.mod = KMOD_LSHIFT;
  events({key(SDLK_TAB), key(SDLK_DOWN)});
  EXPECT_EQ(name(input.focusedControl()), "Volume");
  events({key(SDLK_RIGHT), key(SDLK_RIGHT), shiftTab});
  EXPECT_EQ(engine.require("Volume").require<plat::Slider>().value(), 4);
  EXPECT_EQ(name(input.focusedControl()), "Play");
  SDL_Event altEnter = key(SDLK_RETURN);
  altEnter.key.keysym.mod = KMOD_LALT;
  events({key(SDLK_SPACE), key(SDLK_RETURN), key(SDLK_KP_ENTER), key(SDLK_UP), altEnter});
  EXPECT_TRUE(window.fullscreen()) << "Alt+Enter stays the window's";
  recorder.finish();
  std::string lines = recorded.str();
  // Only the input: the waits between are the frames'.
  std::string inputs;
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("wait ", 0) != 0) inputs += line + "\n";
  EXPECT_EQ(inputs,
            "hover 360 240\nhover 600 600\nhover off\nkey tab\nkey down\nkey right\nkey right\n"
            "key shift+tab\nkey space\nkey enter\nkey enter\nkey up\nkey alt+enter\nquit\n");
}
