#pragma once
// Integers by text key, kept across runs in the data folder. Every change is
// written to a temporary file, flushed to disk and renamed over the old one,
// so a crash at any moment leaves the old or the new file, never a broken one.
#include <filesystem>
#include <map>
#include <string>

#include "platform/engine.h"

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
  bool save();

  std::filesystem::path file_;
  std::map<std::string, int> values_;
};

}  // namespace plat
