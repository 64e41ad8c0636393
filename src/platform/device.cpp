#include "platform/device.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/read_file.h"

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
    pad_.reset();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  void rumble() {
    if (!started_) {
      if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
      started_ = true;
    }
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
    auto pad = std::make_shared<ControllerRumble>();
    vibrator_ = [pad] { pad->rumble(); };
  }
}

bool Device::openUrl(const std::string& url) {
  const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  if (!web || url.find_first_of(" \n\r\t") != std::string::npos) {
    log::error("Refused to open \"" + url + "\": only http and https addresses are opened");
    return false;
  }
  opened_.push_back(url);
  if (engine_.config().headless) {
    log::info("Headless run: would open " + url);
    return true;
  }
  std::string prog = "xdg-open";
  std::vector<char*> argv{prog.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    log::error("Could not start xdg-open for " + url);
    return false;
  }
  // The opener forks its own viewer; reap it so no zombie stays behind.
  int status = 0;
  waitpid(pid, &status, WNOHANG);
  return true;
}

void Device::vibrate() {
  ++vibrations_;
  if (vibrator_) vibrator_();
}

RemoteSettings::RemoteSettings(Engine& engine) {
  values_["pingThreshold"] = 3;
  const std::optional<std::string> text = readFile(engine.config().dataDir / "remote_settings.json");
  if (!text) return;
  try {
    auto j = nlohmann::json::parse(*text);
    for (auto& [k, v] : j.items())
      if (v.is_number_integer()) values_[k] = v.get<int>();
  } catch (const std::exception& e) {
    log::error(std::string("Remote settings unreadable, using defaults: ") + e.what());
  }
}

int RemoteSettings::getInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

}  // namespace plat
