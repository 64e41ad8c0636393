#include "platform/device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/log.h"

extern char** environ;

namespace plat {

Device::Device(Engine& engine) : engine_(engine) {}

bool Device::openUrl(const std::string& url) {
  const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  if (!web || url.find_first_of(" \n\r\t") != std::string::npos) {
    log::error("Refused to open \"" + url + "\": only http and https addresses are opened");
    return false;
  }
  opened_.push_back(url);
  if (engine_.config().headless) return true;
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
  std::ifstream in(engine.config().dataDir / "remote_settings.json");
  if (!in) return;
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    auto j = nlohmann::json::parse(ss.str());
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
