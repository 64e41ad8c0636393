#pragma once
// One game in a window per data folder. The first holds instance.lock there
// for its run and listens on the FIFO instance.fifo beside it; one started
// later finds the lock held, pokes the first through the FIFO so that it
// comes to the front, and ends. Headless and scripted runs never take part.
#include <filesystem>

#include "platform/base/file_lock.h"
#include "platform/base/unique_fd.h"

namespace plat {

class SingleInstance {
 public:
  explicit SingleInstance(const std::filesystem::path& dataDir);

  // False when another game holds this data folder. A lock that cannot be
  // had at all (a read-only folder) lets the game run as the first.
  bool first() const { return !lock_.busy(); }
  // From a later start: asks the first game to come forward; false when it
  // could not be reached.
  bool callFirst() const;
  // On the first game, without waiting: whether a later start called since
  // the last look.
  bool calledAgain();

 private:
  std::filesystem::path fifo_;
  FileLock lock_;
  UniqueFd listening_;
};

}  // namespace plat
