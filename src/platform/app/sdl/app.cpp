#include "platform/app/app.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/app/frame_log.h"
#include "platform/app/frame_turn.h"
#include "platform/app/game_root.h"
#include "platform/app/sdl/window.h"
#include "platform/app/single_instance.h"
#include "platform/app/sdl/window_events.h"
#include "platform/app/window_place.h"
#include "platform/base/log.h"
#include "platform/base/memory.h"
#include "platform/base/read_file.h"
#include "platform/base/save_file.h"
#include "platform/play/monkey.h"
#include "platform/play/recorder.h"
#include "platform/play/script.h"
#include "platform/render/graphics.h"
#include "platform/services/photo_album.h"

namespace plat {

EngineConfig engineConfigFor(const AppOptions& o, const std::filesystem::path& root) {
  EngineConfig c;
  c.scenesDir = root / "scenes";
  c.assetsDir = root / "assets";
  c.dataDir = o.dataDir;
  c.headless = o.headless;
  // A script, and a recording that a script plays again, step the clock by
  // fixed steps in a window too; the replay's transfers then land where the
  // session's did.
  c.fixedStep = o.headless || !o.script.empty() || !o.record.empty();
  c.adNetworkProfile = o.adNetwork;
  c.seed = o.seed ? *o.seed
                  : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return c;
}

namespace {
// A script's window key goes the way a pressed one does: through the event queue.
void pushWindowKey(const std::string& key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key == "f11" ? SDLK_F11 : SDLK_RETURN;
  e.key.keysym.mod = key == "f11" ? KMOD_NONE : KMOD_LALT;
  SDL_PushEvent(&e);
}

// Shows the frame when it differs from the one on the screen.
bool showChanges(Graphics& g) {
  if (!g.drawChanges()) return false;
  g.present();
  return true;
}

// One frame of the game, counted in the recording.
void runFrame(Engine& engine, double dt, Recorder* recorder) {
  engine.frame(dt);
  if (recorder) recorder->frame();
}

// Waits until the performance counter reaches `due`, taking events as they
// come; false once the window is closed.
bool waitUntil(Uint64 due, Engine& engine, WindowRenderer& window, Recorder* recorder) {
  const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
  for (Uint64 now = SDL_GetPerformanceCounter(); now < due; now = SDL_GetPerformanceCounter()) {
    const int ms = static_cast<int>(std::ceil(static_cast<double>(due - now) * 1000 / ticks));
    if (SDL_WaitEventTimeout(nullptr, ms) == 1 && !pumpEvents(engine, window, true, recorder)) return false;
  }
  return true;
}

// While recording, every frame is the fixed step the replay runs on, so the
// game time of each input is the same there; the loop keeps real time as
// long as frames take less than a step.
int runWindowed(Engine& engine, WindowRenderer& window, const AppOptions& o, Recorder* recorder,
                SingleInstance* instance, FrameLog& frameLog) {
  Graphics& g = engine.service<Graphics>();
  Uint64 last = SDL_GetPerformanceCounter();
  const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
  const auto period = static_cast<Uint64>(o.step * ticks);
  Uint64 due = last;
  long presented = 0;
  while (!engine.quitRequested() && (o.seconds < 0 || engine.time() < o.seconds)) {
    yieldFrame();
    if (!pumpEvents(engine, window, true, recorder)) break;
    if (instance && instance->calledAgain()) {
      log::info("The game was started again: its window comes to the front");
      SDL_RestoreWindow(window.window());
      SDL_RaiseWindow(window.window());
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    // A long stall (a dragged window) counts as one ordinary frame.
    double dt = static_cast<double>(now - last) / ticks;
    if (dt > 0.1 || recorder) dt = o.step;
    last = now;
    frameLog.begin();
    runFrame(engine, dt, recorder);
    // A frame count measures drawing: every frame is drawn then.
    const bool shown = o.frames > 0 ? (g.drawFrame(), g.present(), true) : showChanges(g);
    frameLog.end(engine.time());
    if (shown && o.frames > 0 && ++presented >= o.frames) break;
    // A present that waits for the display paces the loop; else it waits
    // for the next frame's time itself, unchanged frames included, and a
    // late frame starts the count afresh instead of hurrying to catch up.
    if (shown && window.vsync()) {
      due = SDL_GetPerformanceCounter();
      continue;
    }
    due += period;
    if (const Uint64 after = SDL_GetPerformanceCounter(); due < after) due = after;
    if (!waitUntil(due, engine, window, recorder)) break;
  }
  return 0;
}

// Saves killed midway leave temporary files where they write.
void removeLeftoverSaves(const EngineConfig& config) {
  removeStaleTemporaries(config.dataDir);
  const std::filesystem::path photos = PhotoAlbum::folderFor(config);
  std::error_code ec;
  if (!std::filesystem::equivalent(photos, config.dataDir, ec)) removeStaleTemporaries(photos);
}

// Headless on the fixed clock; with a frame count every frame is drawn off
// screen, so its cost can be measured.
int runHeadless(Engine& engine, const AppOptions& o, Recorder* recorder, FrameLog& frameLog) {
  const double end = o.seconds;
  long drawn = 0;
  while (!engine.quitRequested() && (end < 0 || engine.time() + o.step / 2 < end)) {
    frameLog.begin();
    runFrame(engine, o.step, recorder);
    if (o.frames > 0) engine.service<Graphics>().drawFrame();
    frameLog.end(engine.time());
    if (o.frames > 0 && ++drawn >= o.frames) break;
  }
  return 0;
}

// Random play on the headless clock; each restart is a fresh game at its
// first scene, as when the player starts it again after quitting.
int monkey(const AppOptions& o, const std::filesystem::path& root) {
  MonkeyOptions m;
  m.events = o.monkey;
  m.seed = o.seed.value_or(0);
  m.step = o.step;
  AppOptions headless = o;
  headless.headless = true;
  headless.seed = m.seed;
  log::setStderr(false);
  const GameFactory start = [&headless, &root]() -> std::unique_ptr<Engine> {
    auto engine = std::make_unique<Engine>(engineConfigFor(headless, root));
    const std::string first =
        !headless.scene.empty() ? headless.scene : (engine->sceneCount() > 0 ? engine->buildList()[0] : "");
    if (first.empty() || !engine->loadSceneNow(first)) {
      std::fprintf(stderr, "monkey: no scene to start with\n");
      return nullptr;
    }
    return engine;
  };
  return runMonkey(start, m);
}

// The recording's first lines: how to play it again.
void noteReplay(Recorder& recorder, const AppOptions& o, uint64_t seed) {
  std::string replay = "pomplet --headless --script " + o.record + " --seed " + std::to_string(seed) + " --step " +
                       scriptNumber(o.step);
  if (!o.scene.empty()) replay += " --scene " + o.scene;
  if (!o.adNetwork.empty()) replay += " --ad-network " + o.adNetwork;
  std::string version = versionText();
  version.pop_back();
  recorder.note("A session of " + version + ", recorded with --record. To play it again on a copy of the");
  recorder.note("data folder as it was before the session:");
  recorder.note("  " + replay + " --data-dir COPY");
}

int play(const AppOptions& o) {
  if (!o.logFile.empty() && !log::openFile(o.logFile)) {
    log::error("Cannot write the log file " + o.logFile);
    return 1;
  }
  std::vector<ScriptCommand> script;
  if (!o.script.empty()) {
    const std::optional<std::string> text = readFile(o.script);
    if (!text) {
      log::error("Cannot read the script " + o.script);
      return 2;
    }
    try {
      script = parseScript(*text, o.script);
    } catch (const ScriptError& e) {
      log::error(e.what());
      return 2;
    }
  }

  std::string tried;
  const std::optional<std::filesystem::path> root = gameRoot(tried);
  if (!root) {
    log::error("Cannot find the game's scenes and assets (looked in " + tried + ")");
    return 1;
  }
  removeLeftoverSaves(engineConfigFor(o, *root));
  if (o.monkey > 0) {
    std::error_code ec;
    std::filesystem::create_directories(o.dataDir, ec);
    return monkey(o, *root);
  }

  std::error_code ec;
  std::filesystem::create_directories(o.dataDir, ec);
  const std::filesystem::path placeFile = std::filesystem::path(o.dataDir) / kWindowPlaceFile;
  // A window played by hand is the one game on its data folder; a second
  // start brings that one forward instead of opening another.
  std::optional<SingleInstance> instance;
  if (!o.headless && o.script.empty() && o.record.empty() && displayNamed()) {
    instance.emplace(o.dataDir);
    if (!instance->first()) {
      log::info(std::string("The game is already running on the data folder ") + o.dataDir +
                (instance->callFirst() ? ": its window comes to the front instead"
                                       : ", and could not be called forward"));
      return 0;
    }
  }
  std::unique_ptr<WindowRenderer> window;
  if (!o.headless) {
    // A Wayland desktop matches the window to its menu entry by this name.
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", EngineConfig{}.appId.c_str(), 0);
    std::string why;
    window = WindowRenderer::open(o.windowScale, readWindowPlace(placeFile), why);
    if (!window) {
      log::info("No display found: running headless");
      if (displayNamed()) log::info("The window could not be opened: " + why);
    }
  }
  AppOptions effective = o;
  effective.headless = !window;

  Engine engine(engineConfigFor(effective, *root));
  WindowRenderer* win = window.get();
  if (window) {
    window->setIcon(engine.config().assetsDir / "art" / "icon" / "pomplet_64.png");
    engine.service<Graphics>().setScreen(std::move(window));
  }
  const std::string first = !o.scene.empty() ? o.scene : (engine.sceneCount() > 0 ? engine.buildList()[0] : "");
  if (first.empty() || !engine.loadSceneNow(first)) {
    log::error("No scene to start with");
    return 1;
  }
  std::ofstream recordFile;
  std::optional<Recorder> recording;
  if (!o.record.empty()) {
    recordFile.open(o.record, std::ios::out | std::ios::trunc);
    if (!recordFile) {
      log::error("Cannot write the recording " + o.record);
      return 1;
    }
    recording.emplace(recordFile, o.step);
    noteReplay(*recording, o, engine.config().seed);
  }
  Recorder* recorder = recording ? &*recording : nullptr;
  FrameLog frameLog;
  if (!o.frameLog.empty()) frameLog.open(o.frameLog);

  if (win) {
    int code = 0;
    if (!o.script.empty()) {
      Graphics& g = engine.service<Graphics>();
      const Uint64 start = SDL_GetPerformanceCounter();
      const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
      const FrameRunner frame = [&] {
        yieldFrame();
        if (!pumpEvents(engine, *win, false, recorder)) return false;
        frameLog.begin();
        runFrame(engine, o.step, recorder);
        showChanges(g);
        frameLog.end(engine.time());
        // Work off the frame (a capture's pictures made ahead) gets the time a player's frames leave it.
        if (o.realTime)
          for (const auto due = start + static_cast<Uint64>(engine.time() * ticks); SDL_GetPerformanceCounter() < due;)
            SDL_Delay(1);
        return !engine.quitRequested();
      };
      code = playScript(engine, script, o.script, o.step, frame, pushWindowKey, recorder);
    } else {
      code = runWindowed(engine, *win, o, recorder, instance ? &*instance : nullptr, frameLog);
    }
    saveWindowPlace(placeFile, win->place());
    return code;
  }
  if (!o.script.empty()) {
    const FrameRunner frame = [&] {
      frameLog.begin();
      runFrame(engine, o.step, recorder);
      frameLog.end(engine.time());
      return !engine.quitRequested();
    };
    return playScript(engine, script, o.script, o.step, frame, {}, recorder);
  }
  return runHeadless(engine, o, recorder, frameLog);
}
}  // namespace

int runApp(const AppOptions& o) {
  boundAllocator();
  const int code = play(o);
  // After the engine and every SDL object it held are gone.
  SDL_Quit();
  return code;
}

}  // namespace plat
