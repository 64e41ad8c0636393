#include "platform/services/stored_settings.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/base/file_lock.h"
#include "platform/base/log.h"
#include "platform/base/read_file.h"
#include "platform/base/save_file.h"
#include "platform/core/json_record.h"

namespace plat {

StoredSettings::StoredSettings(Engine& engine) : StoredSettings(engine.config().dataDir / "settings.json") {}

StoredSettings::StoredSettings(std::filesystem::path file)
    : file_(std::move(file)), lockFile_(file_.string() + ".lock") {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(file_, ec))) return;
  // Reading alone would need no lock, since every save renames a whole file
  // into place. But a broken file is moved aside here, and that must wait for
  // another game's save, or it could move away the good file just written.
  const FileLock lock(lockFile_, FileLock::Mode::Exclusive);
  std::string why;
  if (read(mine_, why, true) == Found::Broken) {
    mine_ = {};
    untouchable_ = !keepAside(why, "starting empty");
  }
}

StoredSettings::Found StoredSettings::read(Contents& into, std::string& why, bool logRefused) const {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(file_, ec))) return Found::Nothing;
  const std::optional<std::string> text = readFile(file_, &why);
  // One that is there but cannot be read is not overwritten either.
  if (!text) return Found::Broken;
  nlohmann::json j;
  try {
    j = parseJson(*text);
  } catch (const JsonError& e) {
    why = e.what();
    return Found::Broken;
  }
  if (!j.is_object()) {
    why = "not an object";
    return Found::Broken;
  }
  for (auto& [k, v] : j.items()) {
    int value = 0;
    try {
      JsonCodec<int>::read(v, value);
    } catch (const JsonError& e) {
      if (logRefused)
        log::error("Stored setting \"" + k + "\" in " + file_.string() + " refused (" + e.what() +
                   "); it is kept in the file as it is");
      into.refused[k] = v.dump();
      continue;
    }
    into.values[k] = value;
  }
  return Found::Read;
}

// Keeps the broken file for inspection under the first free name, so a
// second broken file never replaces the first one kept.
bool StoredSettings::keepAside(const std::string& why, const char* then) {
  std::filesystem::path aside;
  bool kept = false;
  for (int n = 0; n < 1000 && !kept; ++n) {
    aside = file_;
    aside += n == 0 ? std::string(".corrupt") : ".corrupt-" + std::to_string(n);
    // No-replace rename: of two processes, each keeps its own copy.
    kept = ::renameat2(AT_FDCWD, file_.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0;
    if (!kept && errno != EEXIST) break;
  }
  log::error("Stored settings " + file_.string() + " are unreadable (" + why + "); " +
             (kept ? std::string(then) + ", old file kept as " + aside.string()
                   : "old file left where it is and not saved over"));
  return kept;
}

int StoredSettings::getInt(const std::string& key, int fallback) const {
  auto it = mine_.values.find(key);
  return it == mine_.values.end() ? fallback : it->second;
}

bool StoredSettings::setInt(const std::string& key, int value) {
  mine_.values[key] = value;
  mine_.refused.erase(key);
  changed_.insert(key);
  return save();
}

bool StoredSettings::deleteKey(const std::string& key) {
  const bool had = mine_.values.erase(key) + mine_.refused.erase(key) > 0;
  if (!had) return true;
  changed_.insert(key);
  return save();
}

bool StoredSettings::save() {
  // Where it could not be moved, it is never saved over either.
  if (untouchable_) return false;
  std::error_code ec;
  if (!file_.parent_path().empty()) std::filesystem::create_directories(file_.parent_path(), ec);
  std::string lockWhy;
  const FileLock lock(lockFile_, FileLock::Mode::Exclusive, &lockWhy);
  // What the file holds now, other games' saves included, and on it this
  // game's own changes.
  Contents merged;
  std::string why;
  if (read(merged, why, false) == Found::Broken) {
    if (!keepAside(why, "saving what this game holds")) {
      untouchable_ = true;
      return false;
    }
    merged = mine_;
  }
  for (const std::string& key : changed_) {
    merged.values.erase(key);
    merged.refused.erase(key);
    if (auto it = mine_.values.find(key); it != mine_.values.end()) merged.values[key] = it->second;
  }
  nlohmann::json j = merged.values;
  for (const auto& [k, raw] : merged.refused) j[k] = nlohmann::json::parse(raw);
  if (!saveFile(file_, j.dump(1) + "\n", &why)) {
    // The changes stay pending, so the next save writes them too.
    log::error("Stored settings could not be saved to " + file_.string() + " (" + why +
               "); the change holds until the game ends");
    return false;
  }
  mine_ = std::move(merged);
  changed_.clear();
  if (!lock.held() && !lockFailLogged_) {
    lockFailLogged_ = true;
    log::info("Stored settings were saved without their lock (" + lockWhy +
              "): a second game on this data folder may undo a change");
  }
  return true;
}

}  // namespace plat
