/*
 * Answers whether an application is installed by looking for its desktop entry in a list of
 * folders fixed at construction unless setFolders replaces it. isInstalled checks the identifier
 * before building any path from it, then walks the folders in order and lets the first entry found
 * decide through hiddenEntry. A plain "no" is returned only when at least one folder was there to
 * search; doubtful cases throw.
 */
#include "platform/services/installed_apps.h"

#include <cstdlib>
#include <sstream>

#include "platform/base/read_file.h"

namespace plat {

namespace {

// Package names and desktop identifiers alike: letters, digits, '.', '_'
// and '-'. Anything else (a '/', "..") could reach outside the folders.
bool plainIdentifier(const std::string& id) {
  // Refusing a leading dot also rules out "." and "..".
  if (id.empty() || id.size() > 255 || id.front() == '.') return false;
  for (unsigned char c : id)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
          c == '-'))
      return false;
  return true;
}

// "Hidden=true" in the [Desktop Entry] group: the entry counts as deleted.
bool hiddenEntry(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  bool inMain = false;
  while (std::getline(in, line)) {
    // getline leaves the carriage return of a CRLF file on the line, which would spoil both
    // comparisons below.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') {
      // Every group header switches this on or off, so a Hidden key in a later group, such as an
      // action's, does not count.
      inMain = line == "[Desktop Entry]";
      continue;
    }
    if (inMain && line.rfind("Hidden", 0) == 0) {
      const auto eq = line.find('=');
      if (eq == std::string::npos) continue;
      std::string key = line.substr(0, eq), value = line.substr(eq + 1);
      while (!key.empty() && key.back() == ' ') key.pop_back();
      while (!value.empty() && value.front() == ' ') value.erase(0, 1);
      // The prefix test also lets through keys like "HiddenNote", so the whole key is compared
      // here. "Hidden = true" counts once the spaces are trimmed; "Hidden=True" does not. The
      // first exact key decides.
      if (key == "Hidden") return value == "true";
    }
  }
  return false;
}

}  // namespace

InstalledApps::InstalledApps(Engine&) : folders_(xdgFolders()) {}

std::vector<std::filesystem::path> InstalledApps::xdgFolders() {
  std::vector<std::filesystem::path> out;
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // The user's folder goes in first so that its entries take precedence. A relative value is
  // ignored, and a relative XDG_DATA_HOME falls back to HOME.
  if (dataHome && *dataHome == '/') out.emplace_back(std::filesystem::path(dataHome) / "applications");
  else if (home && *home == '/') out.emplace_back(std::filesystem::path(home) / ".local/share/applications");
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  // A variable that is set but empty counts as unset.
  std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
  std::stringstream in(list);
  std::string dir;
  while (std::getline(in, dir, ':'))
    if (!dir.empty() && dir.front() == '/') out.emplace_back(std::filesystem::path(dir) / "applications");
  return out;
}

bool InstalledApps::isInstalled(const std::string& identifier) const {
  if (!plainIdentifier(identifier))
    throw InstalledAppsError("\"" + printable(identifier) + "\" is not an application identifier");
  bool anyFolder = false;
  for (const auto& folder : folders_) {
    std::error_code ec;
    const auto folderStatus = std::filesystem::status(folder, ec);
    // A missing folder is normal and is skipped below. Any other error throws, since the answer
    // might lie in the folder that could not be read.
    if (ec && ec != std::errc::no_such_file_or_directory)
      throw InstalledAppsError("cannot read " + folder.string() + ": " + ec.message());
    if (!std::filesystem::is_directory(folderStatus)) continue;
    anyFolder = true;
    const auto entry = folder / (identifier + ".desktop");
    if (!std::filesystem::exists(entry, ec)) {
      if (ec && ec != std::errc::no_such_file_or_directory)
        throw InstalledAppsError("cannot read " + entry.string() + ": " + ec.message());
      continue;
    }
    std::string why;
    auto text = readFile(entry, &why, size_t{1} << 16);
    if (!text) throw InstalledAppsError(why);
    // Returns even when the entry is hidden; going on to later folders would find the system entry
    // that the user's one is meant to cancel.
    return !hiddenEntry(*text);
  }
  if (!anyFolder) throw InstalledAppsError("no application folder to look in");
  return false;
}

}  // namespace plat
