#pragma once
// An advisory lock on a file of its own (flock), held while the object
// lives: processes that share a data folder take turns through it. The lock
// goes with the process, so one killed while holding it blocks no one.
#include <filesystem>
#include <string>

#include "platform/base/unique_fd.h"

namespace plat {

class FileLock {
 public:
  enum class Mode { Shared, Exclusive };
  enum class Wait { UntilHeld, No };
  // The lock file is made when missing. When it cannot be opened or locked,
  // or with Wait::No is held elsewhere (busy()), held() is false and `why`
  // says why.
  FileLock(const std::filesystem::path& lockFile, Mode mode, std::string* why = nullptr,
           Wait wait = Wait::UntilHeld);

  bool held() const { return static_cast<bool>(fd_); }
  bool busy() const { return busy_; }

 private:
  UniqueFd fd_;  // closing it releases the lock
  bool busy_ = false;
};

}  // namespace plat
