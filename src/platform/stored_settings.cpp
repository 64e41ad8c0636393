/*
 * Loads a JSON object of integers into a map on construction and answers reads from that map. Each
 * change rewrites the whole file through save(). A file that does not parse is moved aside and the
 * map starts empty, while a failed save is logged and the change stays in memory.
 */
#include "platform/stored_settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/read_file.h"

namespace plat {

StoredSettings::StoredSettings(Engine& engine) : StoredSettings(engine.config().dataDir / "settings.json") {}

StoredSettings::StoredSettings(std::filesystem::path file) : file_(std::move(file)) { read(); }

void StoredSettings::read() {
  std::error_code ec;
  // No file is the normal first run, so nothing is logged.
  if (!std::filesystem::exists(file_, ec)) return;
  // One that is there but cannot be opened counts as unreadable too.
  const std::string text = readFile(file_).value_or("");
  try {
    auto j = nlohmann::json::parse(text);
    if (!j.is_object()) throw std::runtime_error("not an object");
    // Filled apart and moved into place only once each entry has passed, so one bad value rejects
    // the whole file.
    std::map<std::string, int> vals;
    for (auto& [k, v] : j.items()) {
      if (!v.is_number_integer()) throw std::runtime_error("value of " + k + " is not an integer");
      vals[k] = v.get<int>();
    }
    values_ = std::move(vals);
  } catch (const std::exception& e) {
    // Keep the broken file for inspection instead of overwriting it later.
    std::filesystem::path aside = file_;
    aside += ".corrupt";
    std::filesystem::rename(file_, aside, ec);
    log::error("Stored settings " + file_.string() + " are unreadable (" + e.what() + "); starting empty" +
               (ec ? std::string() : ", old file kept as " + aside.string()));
    values_.clear();
  }
}

int StoredSettings::getInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

bool StoredSettings::setInt(const std::string& key, int value) {
  values_[key] = value;
  return save();
}

bool StoredSettings::deleteKey(const std::string& key) {
  // Removing an absent key changes nothing, so the file is left alone.
  if (!values_.erase(key)) return true;
  return save();
}

bool StoredSettings::save() {
  const std::string text = nlohmann::json(values_).dump(1) + "\n";
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  // In the same folder as the target, because rename replaces a file atomically only within one
  // filesystem.
  std::filesystem::path tmp = file_;
  tmp += ".tmp";
  auto fail = [&](const char* step) {
    log::error("Stored settings could not be saved to " + file_.string() + " (" + step + ": " +
               std::strerror(errno) + "); the change holds until the game ends");
    ::unlink(tmp.c_str());
    return false;
  };
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("open");
  size_t done = 0;
  while (done < text.size()) {
    ssize_t w = ::write(fd, text.data() + done, text.size() - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return fail("write");
    }
    // A write may take only part of the text; the loop goes on from there.
    done += static_cast<size_t>(w);
  }
  // Flushed before the rename, or a power cut could leave the new name on unwritten data.
  if (::fsync(fd) != 0) {
    ::close(fd);
    return fail("flush");
  }
  if (::close(fd) != 0) return fail("close");
  if (::rename(tmp.c_str(), file_.c_str()) != 0) return fail("rename");
  // Flushing the folder makes the rename itself last. By now the new file is in place, so a
  // failure here does not fail the save.
  int dir = ::open(file_.parent_path().empty() ? "." : file_.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace plat
