#pragma once
// Outside programs started for the player (the desktop's opener, a clipboard
// tool, the mail program), each from the search path with its arguments as a
// list (no shell), and how each one ended, told to the main thread. A worker
// watches the programs; on the fixed-step clock the next frame waits until
// every program started before it has ended or passed the wait limit, so the
// outcome arrives at a frame the game's timeline fixes. Headless runs only
// log what they would start.
//
//   engine.service<plat::Commands>().run({"xdg-open", folder}, {}, [](const plat::CommandResult& r) { ... });
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/engine.h"

namespace plat {

struct CommandResult {
  enum class Kind {
    Ended,         // exited; `status` is its exit status
    Missing,       // no such program on the search path
    NotStarted,    // there, but it could not be started (or its input opened)
    Killed,        // ended by a signal; `status` is the signal
    StillRunning,  // not ended within the wait limit; left to run
    Recorded,      // a headless run: logged, not started
  };
  Kind kind = Kind::Ended;
  int status = 0;
  std::string program;

  // It ran and said it worked (or is still at it, as openers that stay do).
  bool succeeded() const { return (kind == Kind::Ended && status == 0) || kind == Kind::StillRunning; }
  // A short sentence for the player: "xclip failed (exit status 3)".
  std::string describe() const;
};

class Commands : public Service {
 public:
  using Done = std::function<void(const CommandResult&)>;

  explicit Commands(Engine& engine);
  ~Commands() override;
  Commands(const Commands&) = delete;
  Commands& operator=(const Commands&) = delete;

  // Starts argv[0] with these arguments, its input read from `input` (empty:
  // nothing), its output dropped. `done` runs on the main thread, in the
  // first frame after the program ended, failed or passed the wait limit.
  // True when it was started.
  bool run(std::vector<std::string> argv, std::filesystem::path input, Done done);
  // An outcome known without starting anything, told like the others.
  void tell(CommandResult result, Done done);
  // Programs whose outcome is not yet told.
  size_t pending() const;

  // How long a program may run before it counts as still running.
  void setWaitLimit(std::chrono::milliseconds limit) { waitLimit_ = limit; }
  // Tests start programs in a headless engine too.
  void setRunsHeadless(bool runs) { runsHeadless_ = runs; }
  // Whether run() starts programs here (or only logs them).
  bool startsPrograms() const { return !engine_.config().headless || runsHeadless_; }

  void settle() override;
  void beforeUpdate() override;

 private:
  struct Running {
    int pid;
    std::chrono::steady_clock::time_point deadline;
    CommandResult result;
    Done done;
    bool told = false;  // its outcome is in finished_ already
  };
  struct Finished {
    CommandResult result;
    Done done;
  };
  void watch();
  void finish(CommandResult result, Done done);

  Engine& engine_;
  std::chrono::milliseconds waitLimit_{5000};
  bool runsHeadless_ = false;
  mutable std::mutex m_;
  std::condition_variable wake_, settled_;
  std::vector<Running> running_;
  std::vector<Finished> finished_;
  bool stop_ = false;
  std::thread watcher_;  // started with the first program
};

}  // namespace plat
