/*
 * Checks web addresses before handing them on, counts vibrations, and loads integer settings from
 * a JSON file over a built-in default. An address is recorded only once it passes the check, and
 * openUrl then returns whatever hand() reports. The settings are read once, in the constructor, so
 * getInt is a plain lookup and later edits to the file go unseen.
 */
#include "platform/services/device.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/base/log.h"
#include "platform/base/read_file.h"
#include "platform/core/json_record.h"

namespace plat {

bool Device::openUrl(const std::string& url) {
  const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  const bool plain = std::none_of(url.begin(), url.end(), [](char c) {
    // Without the cast, bytes above 0x7f are negative where char is signed and would count as
    // control characters.
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
  if (!web || !plain) {
    log::error("Refused to open \"" + url + "\": only http and https addresses without spaces or "
               "control characters are opened");
    return false;
  }
  opened_.push_back(url);
  return hand(url);
}

void Device::vibrate() {
  ++vibrations_;
  if (vibrator_) vibrator_();
}

RemoteSettings::RemoteSettings(Engine& engine) {
  values_["pingThreshold"] = 3;
  const std::filesystem::path file = engine.config().dataDir / "remote_settings.json";
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link goes on to readFile instead of
  // passing silently for a missing file.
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
  for (auto& [k, v] : j.items()) {
    int value = 0;
    try {
      JsonCodec<int>::read(v, value);
    } catch (const JsonError& e) {
      log::error("Remote setting \"" + k + "\" refused, keeping its default: " + e.what());
      continue;
    }
    // Reached only after a successful read, so one bad entry costs only itself.
    values_[k] = value;
  }
}

int RemoteSettings::getInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

}  // namespace plat
