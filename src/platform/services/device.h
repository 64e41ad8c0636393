#pragma once
// What the game asks of the device: its identifier, opening an address,
// quitting, the data folder, the screen's orientation, vibration and the
// remote settings.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace plat {

enum class ScreenOrientation { Portrait };
struct CommandResult;

class Device : public Service {
 public:
  explicit Device(Engine& engine);
  ~Device() override;

  const std::string& appIdentifier() const { return engine_.config().appId; }
  // Hands an http(s) address to the system's opener (argument vector, no
  // shell). Headless runs only record it and log that they would open it,
  // unless an opener was set. Other schemes and addresses with spaces or
  // control characters are refused.
  bool openUrl(const std::string& url);
  const std::vector<std::string>& openedUrls() const { return opened_; }
  // Shows a folder in the desktop's file manager through the same opener;
  // `done` hears how the opener ended (Commands).
  void openFolder(const std::filesystem::path& folder, std::function<void(const CommandResult&)> done);
  // The program given each address; also used headless once set (tests put
  // a stand-in here to go through the real spawn path).
  void setOpener(std::string program) { opener_ = std::move(program); }
  // Openers started and not yet reaped; they are reaped every frame.
  size_t runningOpeners() const { return running_.size(); }
  void beforeUpdate() override { reap(); }
  // Starts a program with these arguments, each passed as it is (no shell),
  // and does not wait for it. False, with one error line, when it cannot start.
  bool spawn(const std::vector<std::string>& argv);
  // Whether a program of this name can be started from the search path.
  static bool hasProgram(const std::string& name);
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
  void reap();
  // The backend's way of opening a checked address.
  bool hand(const std::string& url);

  Engine& engine_;
  std::vector<std::string> opened_;
  std::string opener_;  // empty: xdg-open in a window, none headless
  std::vector<int> running_;  // process ids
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
