/*
 * Starts desktop programs for addresses and folders, and rumbles a game controller for vibrations.
 * Addresses go through hand() to spawn(), which notes the process id and returns at once; reap()
 * later collects the ended children. Folders go through Commands instead, because their caller
 * wants to hear the result. Outside headless runs the constructor installs the controller rumble
 * as the vibrator.
 */
#include "platform/services/device.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/base/log.h"
#include "platform/services/commands.h"

extern char** environ;

namespace plat {

namespace {

// Rumbles the first connected game controller. The controller subsystem is
// started on the first vibration, so runs that never vibrate never touch it.
class ControllerRumble {
 public:
  ControllerRumble() = default;
  ControllerRumble(const ControllerRumble&) = delete;
  ControllerRumble& operator=(const ControllerRumble&) = delete;
  ~ControllerRumble() {
    // The controller must be closed while its subsystem is still up. Left to the member's own
    // destructor, it would be closed after SDL_QuitSubSystem.
    pad_.reset();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  void rumble() {
    if (!started_) {
      // started_ stays false on failure, so the next vibration tries again and the destructor does
      // not quit a subsystem that never started.
      if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
      started_ = true;
    }
    // Dropping an unplugged controller lets the loop below pick another. A controller that fails
    // to open leaves pad_ empty, and the search goes on.
    if (pad_ && !SDL_GameControllerGetAttached(pad_.get())) pad_.reset();
    for (int i = 0; !pad_ && i < SDL_NumJoysticks(); ++i)
      if (SDL_IsGameController(i)) pad_.reset(SDL_GameControllerOpen(i));
    if (pad_) SDL_GameControllerRumble(pad_.get(), 0xFFFF, 0xFFFF, 200);
  }

 private:
  struct Closer {
    void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
  };
  bool started_ = false;
  std::unique_ptr<SDL_GameController, Closer> pad_;
};

}  // namespace

Device::Device(Engine& engine) : engine_(engine) {
  if (!engine_.config().headless) {
    // std::function needs a copyable callable and ControllerRumble cannot be copied, so the lambda
    // shares ownership of it.
    auto pad = std::make_shared<ControllerRumble>();
    vibrator_ = [pad] { pad->rumble(); };
  }
}

// Collects only openers that have already ended; it does not wait for the others.
Device::~Device() { reap(); }

bool Device::hand(const std::string& url) {
  std::string prog = opener_;
  if (prog.empty()) {
    if (engine_.config().headless) {
      log::info("Headless run: would open " + url);
      return true;
    }
    prog = "xdg-open";
  }
  return spawn({prog, url});
}

void Device::openFolder(const std::filesystem::path& folder, std::function<void(const CommandResult&)> done) {
  // Absolute, so that the opener cannot take it for an option.
  std::error_code ec;
  const std::filesystem::path where = std::filesystem::absolute(folder, ec);
  engine_.service<Commands>().run({opener_.empty() ? "xdg-open" : opener_, where.string()}, {}, std::move(done));
}

bool Device::spawn(const std::vector<std::string>& args) {
  if (args.empty()) return false;
  reap();
  std::vector<char*> argv;
  // The pointers borrow from args, which outlives the call; the child gets its own copy of the
  // strings.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, so any nonzero result is a failure.
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    log::error("Could not start " + args[0] + (args.size() > 1 ? " for " + args.back() : std::string()));
    return false;
  }
  // An opener hands its work on and ends; it is reaped once it has.
  running_.push_back(pid);
  return true;
}

// WNOHANG makes waitpid return 0 for a child still running, which keeps it in the list. ECHILD
// means there is no such child left to wait for, so the id is dropped rather than retried every
// frame.
void Device::reap() {
  std::erase_if(running_, [](int pid) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

bool Device::hasProgram(const std::string& name) {
  if (name.empty()) return false;
  // A name with a slash is a path and is not searched for, which matches how posix_spawnp treats
  // it.
  if (name.find('/') != std::string::npos) return ::access(name.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const size_t colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    // An empty entry in PATH stands for the current directory: "/a::/b" looks in /a, then ".",
    // then /b.
    if (dir.empty()) dir = ".";
    if (::access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) return false;
    dirs.remove_prefix(colon + 1);
  }
}

}  // namespace plat
