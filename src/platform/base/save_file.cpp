#include "platform/base/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace plat {

bool saveFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string* why) {
  return saveFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), why);
}

namespace {
// Moves the flushed temporary file to its name. Without replacing, the name
// is taken only where nothing is; file systems without that rename get a
// hard link, which refuses an existing name just the same.
int commitTemp(const std::string& tmp, const std::filesystem::path& path, bool replace) {
  if (replace) return ::rename(tmp.c_str(), path.c_str());
  int rc = ::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
  if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
    rc = ::link(tmp.c_str(), path.c_str());
    if (rc == 0) ::unlink(tmp.c_str());
  }
  return rc;
}

NewFile writeFile(const std::filesystem::path& path, std::string_view bytes, std::string* why, bool replace) {
  std::filesystem::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // mkostemp opens with O_CREAT | O_EXCL: a unique name, never a link's target.
  std::string tmp = path.string() + ".tmp-XXXXXX";
  auto fail = [&](const char* step, int fd) {
    const bool taken = errno == EEXIST && !replace;
    if (why) *why = std::string(step) + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    return taken ? NewFile::Taken : NewFile::Failed;
  };
  const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) {
    if (why) *why = std::string("open: ") + std::strerror(errno);
    return NewFile::Failed;
  }
  if (::fchmod(fd, 0644) != 0) return fail("open", fd);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("write", fd);
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) return fail("flush", fd);
  if (::close(fd) != 0) return fail("close", -1);
  if (commitTemp(tmp, path, replace) != 0) return fail("rename", -1);
  // The rename itself reaches the disk once the folder is flushed.
  if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return NewFile::Saved;
}
}  // namespace

bool saveFile(const std::filesystem::path& path, std::string_view bytes, std::string* why) {
  return writeFile(path, bytes, why, true) == NewFile::Saved;
}

NewFile saveNewFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string* why) {
  return writeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), why, false);
}

}  // namespace plat
