#include "platform/services/stored_settings.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/base/log.h"
#include "platform/base/read_file.h"
#include "platform/base/save_file.h"
#include "platform/core/json_record.h"

namespace plat {

StoredSettings::StoredSettings(Engine& engine) : StoredSettings(engine.config().dataDir / "settings.json") {}

StoredSettings::StoredSettings(std::filesystem::path file) : file_(std::move(file)) { read(); }

void StoredSettings::read() {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(file_, ec))) return;
  std::string why;
  const std::optional<std::string> text = readFile(file_, &why);
  if (!text) {
    // One that is there but cannot be read is not overwritten either.
    keepAside(why);
    return;
  }
  nlohmann::json j;
  try {
    j = parseJson(*text);
  } catch (const JsonError& e) {
    keepAside(e.what());
    return;
  }
  if (!j.is_object()) {
    keepAside("not an object");
    return;
  }
  for (auto& [k, v] : j.items()) {
    int value = 0;
    try {
      JsonCodec<int>::read(v, value);
    } catch (const JsonError& e) {
      log::error("Stored setting \"" + printable(k) + "\" in " + file_.string() + " refused (" + e.what() +
                 "); it is kept in the file as it is");
      refused_[k] = v.dump();
      continue;
    }
    values_[k] = value;
  }
}

// Keeps the broken file for inspection under the first free name, so a
// second broken file never replaces the first one kept.
void StoredSettings::keepAside(const std::string& why) {
  values_.clear();
  refused_.clear();
  std::filesystem::path aside;
  bool kept = false;
  for (int n = 0; n < 1000 && !kept; ++n) {
    aside = file_;
    aside += n == 0 ? std::string(".corrupt") : ".corrupt-" + std::to_string(n);
    // No-replace rename: of two processes, each keeps its own copy.
    kept = ::renameat2(AT_FDCWD, file_.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0;
    if (!kept && errno != EEXIST) break;
  }
  // Where it could not be moved, it is never saved over either.
  untouchable_ = !kept;
  log::error("Stored settings " + file_.string() + " are unreadable (" + why + "); starting empty" +
             (kept ? ", old file kept as " + aside.string() : ", old file left where it is and not saved over"));
}

int StoredSettings::getInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

bool StoredSettings::setInt(const std::string& key, int value) {
  values_[key] = value;
  refused_.erase(key);
  return save();
}

bool StoredSettings::deleteKey(const std::string& key) {
  const bool had = values_.erase(key) + refused_.erase(key) > 0;
  return had ? save() : true;
}

bool StoredSettings::save() {
  if (untouchable_) return false;
  nlohmann::json j = values_;
  for (const auto& [k, raw] : refused_) j[k] = nlohmann::json::parse(raw);
  std::string why;
  if (saveFile(file_, j.dump(1) + "\n", &why)) return true;
  log::error("Stored settings could not be saved to " + file_.string() + " (" + why +
             "); the change holds until the game ends");
  return false;
}

}  // namespace plat
