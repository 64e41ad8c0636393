#include "platform/services/installed_apps.h"

#include "platform/base/log.h"

namespace plat {

InstalledApps::InstalledApps(Engine&) {}

std::vector<std::filesystem::path> InstalledApps::xdgFolders() { return {}; }

// A page cannot see the device's other applications: every one counts as
// not installed, so the store link is what the player is offered.
bool InstalledApps::isInstalled(const std::string& identifier) const {
  log::info("Installed apps: a browser cannot tell whether " + identifier + " is installed; taken as not");
  return false;
}

}  // namespace plat
