/*
 * Implements the device services: opening web addresses in a child process, vibration through a
 * game controller, and integer settings read from a JSON file. openUrl starts the opener without
 * waiting for it and remembers its process id; reap() later collects the ones that ended, at the
 * next opening and at destruction. Vibration goes through a replaceable function that headless
 * runs leave empty. Settings are read once, in the constructor, over built-in defaults.
 */
#include "platform/device.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/json_record.h"
#include "platform/log.h"
#include "platform/read_file.h"

// Passed to the spawned opener so that it inherits this process's environment.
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
    // The controller must be closed before its subsystem quits; left to the member's own
    // destructor, it would be closed afterwards.
    pad_.reset();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  void rumble() {
    if (!started_) {
      // started_ stays false on failure, so the next vibration tries again.
      if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
      started_ = true;
    }
    // An unplugged controller is let go first; the loop then takes the first one that opens, and
    // is skipped while the current one is still attached.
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
    // std::function needs a copyable target and ControllerRumble is not copyable, so the lambda
    // shares it by pointer.
    auto pad = std::make_shared<ControllerRumble>();
    vibrator_ = [pad] { pad->rumble(); };
  }
}

Device::~Device() { reap(); }

bool Device::openUrl(const std::string& url) {
  const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  const bool plain = std::none_of(url.begin(), url.end(), [](char c) {
    // Plain char may be signed; without the cast, UTF-8 bytes would turn negative and be refused
    // as control characters.
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
  if (!web || !plain) {
    log::error("Refused to open \"" + printable(url) + "\": only http and https addresses without spaces or "
               "control characters are opened");
    return false;
  }
  // Recorded before the launch, so an address whose opener fails to start is listed too.
  opened_.push_back(url);
  reap();
  std::string prog = opener_;
  // A configured opener is started even in a headless run; only the default one is skipped there.
  if (prog.empty()) {
    if (engine_.config().headless) {
      log::info("Headless run: would open " + url);
      return true;
    }
    prog = "xdg-open";
  }
  std::vector<char*> argv{prog.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, zero meaning success, and searches PATH for the
  // program.
  if (posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    log::error("Could not start " + prog + " for " + url);
    return false;
  }
  // The opener hands the address on and ends; it is reaped once it has.
  running_.push_back(pid);
  return true;
}

void Device::reap() {
  std::erase_if(running_, [](int pid) {
    int status = 0;
    // WNOHANG makes this return 0 at once while the child still runs, which keeps it in the list.
    // ECHILD means there is no such child left to wait for, so the entry goes too.
    const pid_t r = waitpid(pid, &status, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

void Device::vibrate() {
  ++vibrations_;
  if (vibrator_) vibrator_();
}

RemoteSettings::RemoteSettings(Engine& engine) {
  values_["pingThreshold"] = 3;
  const std::filesystem::path file = engine.config().dataDir / "remote_settings.json";
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link counts as present and goes on to be
  // reported as unreadable instead of silently giving defaults.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return;
  std::string why;
  const std::optional<std::string> text = readFile(file, &why);
  if (!text) {
    log::error("Remote settings unreadable, using defaults: " + why);
    return;
  }
  nlohmann::json j;
  try {
    j = parseJson(*text);
  } catch (const JsonError& e) {
    log::error(std::string("Remote settings unreadable, using defaults: ") + e.what());
    return;
  }
  if (!j.is_object()) {
    log::error("Remote settings unreadable, using defaults: not an object");
    return;
  }
  // Entries are judged one by one: a value that is not a fitting integer is skipped and the others
  // still apply.
  for (auto& [k, v] : j.items()) {
    int value = 0;
    try {
      JsonCodec<int>::read(v, value);
    } catch (const JsonError& e) {
      log::error("Remote setting \"" + printable(k) + "\" refused, keeping its default: " + e.what());
      continue;
    }
    values_[k] = value;
  }
}

// The fallback serves only keys that are absent; "pingThreshold" is always present, so its
// built-in 3 wins over the caller's fallback.
int RemoteSettings::getInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

}  // namespace plat
