#pragma once
// An advisory lock on a file of its own (flock), held while the object
// lives: processes that share a data folder take turns through it. The lock
// goes with the process, so one killed while holding it blocks no one.
#include <filesystem>
#include <string>

namespace plat {

class FileLock {
 public:
  enum class Mode { Shared, Exclusive };
  // Waits until the lock is had. The lock file is made when missing; when it
  // cannot be opened or locked, held() is false and `why` says why.
  FileLock(const std::filesystem::path& lockFile, Mode mode, std::string* why = nullptr);
  ~FileLock();
  FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace plat
