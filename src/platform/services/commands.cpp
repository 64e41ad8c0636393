/*
 * Starts child programs and carries their outcomes from a worker thread back to the caller of
 * beforeUpdate(). run() either queues an immediate outcome in finished_ or puts the child in
 * running_, where watch() polls it until it ends or passes its deadline and then queues the
 * result. m_ guards both lists and stop_. Calling settle() before beforeUpdate() makes the
 * outcomes of programs already started arrive in that same call.
 */
#include "platform/services/commands.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/base/log.h"
#include "platform/base/unique_fd.h"
#include "platform/services/device.h"

extern char** environ;

namespace plat {

namespace {
// Often enough that a program that ends at once is told in the next frame;
// programs already told are only reaped, at a calmer pace.
constexpr auto kPollInterval = std::chrono::milliseconds(2);
constexpr auto kReapInterval = std::chrono::milliseconds(100);

// For log lines only: {"xdg-open", "a b"} with input /tmp/p gives "xdg-open" "a b" reading /tmp/p.
// Quotes inside an argument are not escaped.
std::string listed(const std::vector<std::string>& argv, const std::filesystem::path& input) {
  std::string s;
  for (const std::string& a : argv) s += (s.empty() ? "" : " ") + ("\"" + a + "\"");
  if (!input.empty()) s += " reading " + input.string();
  return s;
}

// The program's ends: input from the file or nothing, output dropped.
class SpawnActions {
 public:
  SpawnActions() { posix_spawn_file_actions_init(&fa_); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&fa_); }
  // A copy would make two destructors release the same action list.
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  posix_spawn_file_actions_t* get() { return &fa_; }

 private:
  posix_spawn_file_actions_t fa_;
};
}  // namespace

std::string CommandResult::describe() const {
  switch (kind) {
    case Kind::Ended:
      return status == 0 ? program + " finished" : program + " failed (exit status " + std::to_string(status) + ")";
    case Kind::Missing: return program + " is not installed";
    case Kind::NotStarted: return program + " could not be started";
    case Kind::Killed: return program + " was stopped (signal " + std::to_string(status) + ")";
    case Kind::StillRunning: return program + " is still running";
    case Kind::Recorded: return "this run has no window";
  }
  return program;
}

Commands::Commands(Engine& engine) : engine_(engine) {}

Commands::~Commands() {
  {
    // Setting stop_ under the lock keeps the watcher from missing it between testing its condition
    // and going to sleep. The lock is released before the join because the watcher needs it to
    // leave its loop.
    std::lock_guard lock(m_);
    stop_ = true;
  }
  wake_.notify_all();
  // Programs still running are left to the system; nothing waits for them.
  if (watcher_.joinable()) watcher_.join();
}

void Commands::tell(CommandResult result, Done done) { finish(std::move(result), std::move(done)); }

void Commands::finish(CommandResult result, Done done) {
  std::lock_guard lock(m_);
  finished_.push_back({std::move(result), std::move(done)});
}

bool Commands::run(std::vector<std::string> argv, std::filesystem::path input, Done done) {
  CommandResult result;
  result.program = argv.empty() ? std::string() : argv[0];
  // Tested before the program lookup, so a headless run reports Recorded whether or not the
  // program is installed.
  if (!startsPrograms()) {
    log::info("Headless run: would run " + listed(argv, input));
    result.kind = CommandResult::Kind::Recorded;
    finish(std::move(result), std::move(done));
    return false;
  }
  if (argv.empty() || !Device::hasProgram(argv[0])) {
    log::error("Cannot run " + result.program + ": it is not installed");
    result.kind = CommandResult::Kind::Missing;
    finish(std::move(result), std::move(done));
    return false;
  }
  UniqueFd in(::open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in) {
    log::error("Cannot run " + result.program + ": cannot read " + input.string() + ": " + std::strerror(errno));
    result.kind = CommandResult::Kind::NotStarted;
    finish(std::move(result), std::move(done));
    return false;
  }
  SpawnActions actions;
  // The copy on descriptor 0 stays open in the child, while the close-on-exec original disappears
  // there.
  posix_spawn_file_actions_adddup2(actions.get(), in.get(), 0);
  posix_spawn_file_actions_addopen(actions.get(), 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  // These pointers refer into argv, so its strings must stay unchanged until the spawn returns;
  // the list has to end with a null.
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawnp returns its error number, which is why err and not errno is turned into text.
  if (const int err = posix_spawnp(&pid, args[0], actions.get(), nullptr, args.data(), environ); err != 0) {
    log::error("Could not start " + listed(argv, input) + ": " + std::strerror(err));
    result.kind = CommandResult::Kind::NotStarted;
    finish(std::move(result), std::move(done));
    return false;
  }
  {
    std::lock_guard lock(m_);
    running_.push_back({pid, std::chrono::steady_clock::now() + waitLimit_, std::move(result), std::move(done)});
    if (!watcher_.joinable()) watcher_ = std::thread([this] { watch(); });
  }
  wake_.notify_all();
  return true;
}

size_t Commands::pending() const {
  std::lock_guard lock(m_);
  size_t n = finished_.size();
  // A told program that still runs already had its outcome queued, so counting it here would count
  // it twice.
  for (const Running& r : running_) n += r.told ? 0 : 1;
  return n;
}

void Commands::watch() {
  std::unique_lock lock(m_);
  while (!stop_) {
    if (running_.empty()) {
      wake_.wait(lock, [this] { return stop_ || !running_.empty(); });
      continue;
    }
    const auto now = std::chrono::steady_clock::now();
    // The sweep runs with m_ held; returning true removes the entry, which happens only once
    // waitpid has nothing more to give for that child.
    std::erase_if(running_, [&](Running& r) {
      int status = 0;
      const pid_t got = ::waitpid(r.pid, &status, WNOHANG);
      if (got == 0) {
        // With the default limit of 5000 ms, a child alive at the first sweep 5000 ms or more
        // after its start is told as StillRunning. The entry stays, so that the child is still
        // reaped when it ends.
        if (!r.told && now >= r.deadline) {
          r.told = true;
          r.result.kind = CommandResult::Kind::StillRunning;
          finished_.push_back({r.result, std::move(r.done)});
        }
        return false;
      }
      if (r.told) return true;  // already said to be running; only reaped now
      if (got < 0) {
        r.result.kind = CommandResult::Kind::NotStarted;
      } else if (WIFSIGNALED(status)) {
        r.result.kind = CommandResult::Kind::Killed;
        r.result.status = WTERMSIG(status);
      } else {
        r.result.kind = CommandResult::Kind::Ended;
        r.result.status = WEXITSTATUS(status);
      }
      finished_.push_back({std::move(r.result), std::move(r.done)});
      return true;
    });
    // Every sweep notifies, and settle() tests for itself whether an untold program is left.
    settled_.notify_all();
    const bool untold = std::any_of(running_.begin(), running_.end(), [](const Running& r) { return !r.told; });
    wake_.wait_for(lock, untold ? kPollInterval : kReapInterval, [this] { return stop_; });
  }
}

void Commands::settle() {
  std::unique_lock lock(m_);
  // The watcher queues an outcome and marks or removes its entry under one lock, so when this wait
  // ends the outcomes are already in finished_. The wait limit bounds it.
  settled_.wait(lock, [this] {
    for (const Running& r : running_)
      if (!r.told) return false;
    return true;
  });
}

void Commands::beforeUpdate() {
  std::vector<Finished> done;
  {
    std::lock_guard lock(m_);
    // Swapping the list out lets the callbacks run without m_, so they may call run() or tell();
    // outcomes queued meanwhile wait for the next call.
    done.swap(finished_);
  }
  for (Finished& f : done) {
    if (f.result.kind == CommandResult::Kind::Ended && f.result.status != 0)
      log::error("Ran " + f.result.program + ": " + f.result.describe());
    if (f.done) f.done(f.result);
  }
}

}  // namespace plat
