#pragma once
// What the game asks of the device: its identifier, opening an address,
// quitting, the data folder, the screen's orientation, vibration and the
// remote settings.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace plat {

enum class ScreenOrientation { Portrait };

class Device : public Service {
 public:
  explicit Device(Engine& engine);

  const std::string& appIdentifier() const { return engine_.config().appId; }
  // Hands an http(s) address to the system's opener (argument vector, no
  // shell). Headless runs only record it and log that they did. Other
  // schemes are refused.
  bool openUrl(const std::string& url);
  const std::vector<std::string>& openedUrls() const { return opened_; }
  void quit() { engine_.quit(); }
  const std::filesystem::path& persistentDataPath() const { return engine_.config().dataDir; }
  ScreenOrientation orientation() const { return ScreenOrientation::Portrait; }

  // The device's default vibration; counted so tests can see it. In a
  // window a connected game controller rumbles for 200 ms.
  void vibrate();
  int vibrationCount() const { return vibrations_; }
  // What actually rumbles; replaces the controller rumble.
  void setVibrator(std::function<void()> v) { vibrator_ = std::move(v); }

 private:
  Engine& engine_;
  std::vector<std::string> opened_;
  int vibrations_ = 0;
  std::function<void()> vibrator_;
};

// A local stand-in for the remote-settings service: integers read from
// "remote_settings.json" in the data folder, with built-in defaults.
class RemoteSettings : public Service {
 public:
  explicit RemoteSettings(Engine& engine);
  int getInt(const std::string& key, int fallback) const;

 private:
  std::map<std::string, int> values_;
};

}  // namespace plat
