/*
 * Plays seeded random moves against a game and reports the first fault with the event and seed
 * that lead to it. Monkey::run picks a weighted move, plays it with some frames, restarts the game
 * if it quit, then looks for exceptions and captured error lines. Faults that never return to that
 * loop are caught from outside: signal handlers for crashes, a watchdog thread for hangs, a
 * sanitizer hook where there is one. These read the atomics gSeed and gEvent, so both are set
 * before the play they describe.
 */
#include "platform/play/monkey.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/log.h"
#include "platform/core/object.h"
#include "platform/core/scene_walk.h"
#include "platform/render/graphics.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"

// Under the address sanitizer its report ends the process; it says where first.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POMPLET_HAS_SANITIZER_HOOKS 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define POMPLET_HAS_SANITIZER_HOOKS 1
#endif
#ifdef POMPLET_HAS_SANITIZER_HOOKS
#include <sanitizer/common_interface_defs.h>
#endif

namespace plat {

namespace {

// What a signal handler, the watchdog or a sanitizer's last words can read.
std::atomic<uint64_t> gEvent{0};
std::atomic<uint64_t> gSeed{0};
std::atomic<bool> gRunning{false};

// Only async-signal-safe calls: the process may be in any state.
void writeWhere(const char* what) {
  char line[160];
  // The longest reason with two numbers of 20 digits comes to under 100 characters, so the line
  // fits and n is its true length.
  const int n = std::snprintf(line, sizeof line, "monkey: %s at event %llu of seed %llu\n", what,
                              static_cast<unsigned long long>(gEvent.load()),
                              static_cast<unsigned long long>(gSeed.load()));
  if (n > 0) [[maybe_unused]] auto w = ::write(STDERR_FILENO, line, static_cast<size_t>(n));
}

// Puts the default action back and raises the signal again, so the process still ends by it and
// its parent sees the real cause.
void onFatalSignal(int sig) {
  writeWhere(sig == SIGABRT ? "aborted" : "crashed");
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

#ifdef POMPLET_HAS_SANITIZER_HOOKS
void onSanitizerDeath() {
  // The hook stays installed after the run, so it speaks only while one is going on.
  if (gRunning) writeWhere("stopped by a sanitizer report");
}
#endif

void installCrashReports() {
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::signal(sig, onFatalSignal);
#ifdef POMPLET_HAS_SANITIZER_HOOKS
  __sanitizer_set_death_callback(onSanitizerDeath);
#endif
}

// Ends the process when one frame (or one event's handling) takes too long.
class Watchdog {
 public:
  explicit Watchdog(double seconds) : limit_(seconds), thread_([this] { watch(); }) {}
  ~Watchdog() {
    {
      // Set under the lock, so the watching thread cannot miss it between testing done_ and
      // starting to wait.
      std::lock_guard<std::mutex> lock(m_);
      done_ = true;
    }
    cv_.notify_one();
    thread_.join();
  }
  // Called once per event by run, so the limit spans all of the event's frames, up to 400 for a
  // long wait.
  void beat() { beats_.fetch_add(1, std::memory_order_relaxed); }

 private:
  void watch() {
    std::unique_lock<std::mutex> lock(m_);
    uint64_t seen = beats_.load();
    auto since = std::chrono::steady_clock::now();
    while (!done_) {
      // Waiting lets go of the mutex so the destructor can take it. Waking early does no harm, as
      // the elapsed time is what counts, and a hang is noticed about 200 ms late at most.
      cv_.wait_for(lock, std::chrono::milliseconds(200));
      const uint64_t now = beats_.load();
      if (now != seen) {
        seen = now;
        since = std::chrono::steady_clock::now();
      } else if (std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count() > limit_) {
        writeWhere("the frame loop hung");
        // Leaves without running destructors or exit handlers, which could wait on the stuck
        // thread.
        _exit(3);
      }
    }
  }

  double limit_;
  std::atomic<uint64_t> beats_{0};
  std::mutex m_;
  std::condition_variable cv_;
  bool done_ = false;
  // Declared last, so the thread starts only when the mutex, the flag and the counter it uses
  // exist.
  std::thread thread_;
};

enum class Move { TapControl, PressNamed, TapAnywhere, Back, Keys, Hover, Away, Wait, OtherScene };

struct Weighted {
  Move move;
  int weight;
};
// Taps lean toward controls: a monkey tapping blank screen finds little.
constexpr Weighted kMoves[] = {{Move::TapControl, 40}, {Move::PressNamed, 18}, {Move::TapAnywhere, 14},
                               {Move::Back, 5},        {Move::Keys, 8},        {Move::Hover, 3},
                               {Move::Away, 4},        {Move::Wait, 18},       {Move::OtherScene, 1}};

// The keyboard's keys besides the back key, as a desktop player presses them.
struct KeyName {
  Key key;
  const char* name;
};
constexpr KeyName kFocusKeys[] = {{Key::Tab, "tab"},     {Key::BackTab, "shift+tab"}, {Key::Left, "left"},
                                  {Key::Right, "right"}, {Key::Up, "up"},             {Key::Down, "down"},
                                  {Key::Enter, "enter"}, {Key::Space, "space"}};

class Monkey {
 public:
  Monkey(const GameFactory& start, const MonkeyOptions& o) : start_(start), o_(o), random_(o.seed) {}

  int run() {
    // The first start comes before the watchdog, so its loading time has no limit; later restarts
    // count within their event.
    if (!restart()) return 1;
    Watchdog dog(o_.hangSeconds);
    for (uint64_t i = 0; i < o_.events; ++i) {
      gEvent = i;
      const Move m = pick();
      std::string what;
      try {
        what = play(m);
        // Tested only once play has returned, so its reference to the old game's input is gone
        // when restart frees that game.
        if (game_->quitRequested()) {
          ++restarts_;
          if (!restart()) return fail(i, what, "the game could not start again");
        }
      } catch (const std::exception& e) {
        return fail(i, what, std::string("exception: ") + e.what());
      }
      dog.beat();
      if (!cap_.errors().empty()) return fail(i, what, "error line: " + cap_.errors().front());
      cap_.clear();
    }
    std::string scenes;
    for (const auto& s : visited_) scenes += (scenes.empty() ? "" : ", ") + s;
    std::printf("monkey: %llu events of seed %llu, %llu frames, %llu restarts, scenes: %s\n",
                static_cast<unsigned long long>(o_.events), static_cast<unsigned long long>(o_.seed),
                static_cast<unsigned long long>(frames_), static_cast<unsigned long long>(restarts_), scenes.c_str());
    return 0;
  }

 private:
  bool restart() {
    // The old game goes before the new one is made, so this class never holds two at once. The
    // scene hook belongs to one game and is set again each time, while the scene sets carry over.
    game_.reset();
    game_ = start_();
    if (!game_) return false;
    visited_.insert(game_->activeSceneName());
    for (const auto& s : game_->buildList()) known_.insert(s);
    game_->onSceneLoaded([this](const std::string& name) {
      visited_.insert(name);
      known_.insert(name);
    });
    return true;
  }

  int fail(uint64_t event, const std::string& what, const std::string& why) {
    std::fprintf(stderr, "monkey: %s at event %llu of seed %llu (%s, in scene \"%s\")\n", why.c_str(),
                 static_cast<unsigned long long>(event), static_cast<unsigned long long>(o_.seed), what.c_str(),
                 game_ ? game_->activeSceneName().c_str() : "");
    return 1;
  }

  Move pick() {
    int total = 0;
    for (const auto& w : kMoves) total += w.weight;
    // The weights add up to 111, so r runs from 0 to 110. With r = 45, TapControl takes the first
    // 40, leaving 5, which is below 18 and picks PressNamed.
    int r = std::uniform_int_distribution<int>(0, total - 1)(random_);
    for (const auto& w : kMoves) {
      if (r < w.weight) return w.move;
      r -= w.weight;
    }
    return Move::Wait;
  }

  void frames(int n) {
    // Stops as soon as the game asks to quit, so fewer frames than asked may run.
    for (int i = 0; i < n && !game_->quitRequested(); ++i) {
      game_->frame(o_.step);
      ++frames_;
      // Now and then a drawn frame, so pictures are rasterised as in a window.
      if (frames_ % 97 == 0) game_->service<Graphics>().drawFrame();
    }
  }

  Vec2 randomPoint() {
    // The braces fix the order of the draws, x before y, which a replay from the seed depends on.
    return {std::uniform_real_distribution<float>(0, kDesignWidth)(random_),
            std::uniform_real_distribution<float>(0, kDesignHeight)(random_)};
  }

  std::string play(Move m) {
    Input& input = game_->service<Input>();
    switch (m) {
      case Move::TapControl: {
        // Of a few random points, one where a control would take the press.
        for (int tries = 0; tries < 24; ++tries) {
          const Vec2 p = randomPoint();
          const Input::Target t = input.targetAt(p);
          if (t.control) return tap(p);
        }
        // After 24 misses the tap goes wherever the next point falls, so the event still does
        // something.
        return tap(randomPoint());
      }
      case Move::TapAnywhere: return tap(randomPoint());
      case Move::PressNamed: {
        std::vector<Component*> controls;
        walkActive(*game_, [&](Object& o) {
          if (Component* c = Input::controlOf(o)) controls.push_back(c);
        });
        if (controls.empty()) return tap(randomPoint());
        Component& c = *controls[std::uniform_int_distribution<size_t>(0, controls.size() - 1)(random_)];
        // The name is read before the click and the frame, as either may destroy the control.
        const std::string what = "press \"" + c.object().name() + "\"";
        input.click(c);
        frames(1);
        return what;
      }
      case Move::Back:
        input.keyDown(Key::Escape);
        frames(1);
        return "back key";
      case Move::Keys: {
        // A few at once, as a player steps to a control and presses it.
        const int n = std::uniform_int_distribution<int>(1, 4)(random_);
        std::string what = "keys";
        for (int i = 0; i < n; ++i) {
          const KeyName& k = kFocusKeys[std::uniform_int_distribution<size_t>(0, std::size(kFocusKeys) - 1)(random_)];
          input.keyDown(k.key);
          what += std::string(" ") + k.name;
        }
        frames(1);
        return what;
      }
      case Move::Hover: {
        // Now and then the pointer leaves the window.
        if (std::uniform_int_distribution<int>(0, 5)(random_) == 0) {
          input.pointerAt(std::nullopt);
          frames(1);
          return "pointer away";
        }
        const Vec2 p = randomPoint();
        input.pointerAt(p);
        frames(1);
        return "hover at (" + std::to_string(static_cast<int>(p.x)) + ", " + std::to_string(static_cast<int>(p.y)) + ")";
      }
      case Move::Away: {
        game_->setAppFocus(false);
        // Zero is possible: focus is then lost and regained with no frame between.
        const int away = std::uniform_int_distribution<int>(0, 30)(random_);
        frames(away);
        game_->setAppFocus(true);
        frames(1);
        return "hidden for " + std::to_string(away) + " frames";
      }
      // One wait in ten is long, 60 to 400 frames; the others last 1 to 30.
      case Move::Wait: {
        // Mostly short, sometimes long enough for timed screens to move on.
        const int n = std::uniform_int_distribution<int>(0, 9)(random_) == 0
                          ? std::uniform_int_distribution<int>(60, 400)(random_)
                          : std::uniform_int_distribution<int>(1, 30)(random_);
        frames(n);
        return "wait " + std::to_string(n) + " frames";
      }
      case Move::OtherScene: {
        // A set has no index, so the names are copied out; their sorted order keeps the pick the
        // same for a seed.
        std::vector<std::string> names(known_.begin(), known_.end());
        const std::string& name = names[std::uniform_int_distribution<size_t>(0, names.size() - 1)(random_)];
        game_->loadScene(name);
        frames(1);
        return "load \"" + name + "\"";
      }
    }
    return "?";
  }

  std::string tap(Vec2 p) {
    game_->service<Input>().pressAt(p);
    frames(1);
    return "tap at (" + std::to_string(static_cast<int>(p.x)) + ", " + std::to_string(static_cast<int>(p.y)) + ")";
  }

  const GameFactory& start_;
  MonkeyOptions o_;
  std::mt19937_64 random_;
  // Declared before game_, so it is destroyed after it and is still there for what the game logs
  // on its way out.
  log::Capture cap_;
  std::unique_ptr<Engine> game_;
  std::set<std::string> known_, visited_;
  uint64_t frames_ = 0, restarts_ = 0;
};

}  // namespace

int runMonkey(const GameFactory& start, const MonkeyOptions& options) {
  gSeed = options.seed;
  gEvent = 0;
  installCrashReports();
  gRunning = true;
  // The temporary Monkey ends with this statement, so its game is destroyed while gRunning is
  // still set.
  const int code = Monkey(start, options).run();
  gRunning = false;
  return code;
}

}  // namespace plat
