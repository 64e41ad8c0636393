#pragma once
// Integers by text key, kept across runs in the data folder. Every change is
// written to a temporary file, flushed to disk and renamed over the old one,
// so a crash at any moment leaves the old or the new file, never a broken one.
// A file that cannot be read is kept aside under a name of its own; a value
// that is not a 32-bit integer is refused for the run and written back
// exactly as it was found.
#include <filesystem>
#include <map>
#include <string>

#include "platform/core/engine.h"

namespace plat {

class StoredSettings : public Service {
 public:
  explicit StoredSettings(Engine& engine);
  explicit StoredSettings(std::filesystem::path file);

  int getInt(const std::string& key, int fallback = 0) const;
  bool hasKey(const std::string& key) const { return values_.count(key) > 0; }
  // False when the change could not be saved (it is kept for this run).
  bool setInt(const std::string& key, int value);
  bool deleteKey(const std::string& key);
  const std::filesystem::path& file() const { return file_; }

 private:
  void read();
  void keepAside(const std::string& why);
  bool save();

  std::filesystem::path file_;
  std::map<std::string, int> values_;
  // Refused values as the file had them (JSON text), saved back unchanged.
  std::map<std::string, std::string> refused_;
  bool untouchable_ = false;  // an unreadable file that could not be moved aside
};

}  // namespace plat
