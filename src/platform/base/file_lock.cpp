#include "platform/base/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>

namespace plat {

FileLock::FileLock(const std::filesystem::path& lockFile, Mode mode, std::string* why, Wait wait) {
  // Never through a link: the lock file is ours, not a way to create others.
  UniqueFd fd(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644));
  if (!fd) {
    if (why) *why = "cannot open " + lockFile.string() + ": " + std::strerror(errno);
    return;
  }
  const int how = (mode == Mode::Exclusive ? LOCK_EX : LOCK_SH) | (wait == Wait::No ? LOCK_NB : 0);
  int rc = 0;
  do {
    rc = ::flock(fd.get(), how);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    busy_ = errno == EWOULDBLOCK;
    if (why) *why = (busy_ ? "held elsewhere: " : "cannot lock ") + lockFile.string() + ": " + std::strerror(errno);
    return;
  }
  fd_ = std::move(fd);
}

}  // namespace plat
