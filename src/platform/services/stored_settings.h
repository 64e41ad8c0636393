#pragma once
// Integers by text key, kept across runs in the data folder. Every change is
// written to a temporary file, flushed to disk and renamed over the old one,
// so a crash at any moment leaves the old or the new file, never a broken one.
// A file that cannot be read is kept aside under a name of its own; a value
// that is not a 32-bit integer is refused for the run and written back
// exactly as it was found.
// Two games on one data folder share the file: each save takes a lock beside
// it, reads the file again and writes back only the keys this game set or
// deleted since it last loaded or saved, so what the other stored stays.
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "platform/core/engine.h"

namespace plat {

class StoredSettings : public Service {
 public:
  explicit StoredSettings(Engine& engine);
  explicit StoredSettings(std::filesystem::path file);

  int getInt(const std::string& key, int fallback = 0) const;
  bool hasKey(const std::string& key) const { return mine_.values.count(key) > 0; }
  // False when the change could not be saved (it is kept for this run and
  // saved again with the next change).
  bool setInt(const std::string& key, int value);
  bool deleteKey(const std::string& key);
  const std::filesystem::path& file() const { return file_; }

 private:
  struct Contents {
    std::map<std::string, int> values;
    // Refused values as the file had them (JSON text), saved back unchanged.
    std::map<std::string, std::string> refused;
  };
  enum class Found { Nothing, Read, Broken };
  Found read(Contents& into, std::string& why, bool logRefused) const;
  // Moves a broken file aside; false when it had to stay where it is.
  bool keepAside(const std::string& why, const char* then);
  bool save();

  std::filesystem::path file_;
  std::filesystem::path lockFile_;
  Contents mine_;
  std::set<std::string> changed_;  // set or deleted here since the last load or save
  bool untouchable_ = false;       // an unreadable file that could not be moved aside
  bool lockFailLogged_ = false;
};

}  // namespace plat
