#include "platform/app/single_instance.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/base/log.h"

namespace plat {

namespace {
// Opens the FIFO without following a link or waiting; anything else found
// under its name (a file, a folder) is left alone.
UniqueFd openFifo(const std::filesystem::path& file, int how) {
  UniqueFd fd(::open(file.c_str(), how | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  if (fd && (::fstat(fd.get(), &st) != 0 || !S_ISFIFO(st.st_mode))) fd.reset();
  return fd;
}
}  // namespace

SingleInstance::SingleInstance(const std::filesystem::path& dataDir)
    : fifo_(dataDir / "instance.fifo"), lock_(dataDir / "instance.lock", FileLock::Mode::Exclusive, nullptr,
                                              FileLock::Wait::No) {
  if (!lock_.held()) return;
  if (::mkfifo(fifo_.c_str(), 0600) != 0 && errno != EEXIST) {
    log::info("A later start cannot call this game forward: cannot make " + fifo_.string() + ": " +
              std::strerror(errno));
    return;
  }
  listening_ = openFifo(fifo_, O_RDONLY);
  if (!listening_) log::info("A later start cannot call this game forward: " + fifo_.string() + " is not a FIFO");
}

bool SingleInstance::callFirst() const {
  const UniqueFd fd = openFifo(fifo_, O_WRONLY);
  const char poke = 1;
  return fd && ::write(fd.get(), &poke, 1) == 1;
}

bool SingleInstance::calledAgain() {
  if (!listening_) return false;
  bool called = false;
  char buf[64];
  // Every poke waiting counts as one call.
  for (int i = 0; i < 16; ++i) {
    const ssize_t n = ::read(listening_.get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    called = true;
  }
  return called;
}

}  // namespace plat
