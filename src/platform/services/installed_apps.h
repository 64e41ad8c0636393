#pragma once
// Whether another application is installed, by its identifier. A phone asks
// its package manager; the desktop stand-in looks for the application's
// entry ("<identifier>.desktop") in the XDG application folders.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace plat {

// The question could not be answered (an identifier that names no
// application, folders that cannot be read).
class InstalledAppsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class InstalledApps : public Service {
 public:
  explicit InstalledApps(Engine& engine);

  // True when the first entry of that name in the folders, in order, is not
  // marked Hidden (a user's hidden entry removes a system one).
  // Throws InstalledAppsError when it cannot tell.
  bool isInstalled(const std::string& identifier) const;

  // $XDG_DATA_HOME (or ~/.local/share) then each of $XDG_DATA_DIRS (or
  // /usr/local/share:/usr/share), each with "applications" added.
  static std::vector<std::filesystem::path> xdgFolders();
  const std::vector<std::filesystem::path>& folders() const { return folders_; }
  void setFolders(std::vector<std::filesystem::path> folders) { folders_ = std::move(folders); }

 private:
  std::vector<std::filesystem::path> folders_;
};

}  // namespace plat
