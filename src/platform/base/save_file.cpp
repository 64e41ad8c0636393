#include "platform/base/save_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "platform/base/durable_store.h"
#include "platform/base/log.h"
#include "platform/base/unique_fd.h"

namespace plat {

bool saveFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string* why) {
  return saveFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), why);
}

namespace {
// mkostemp replaces the six X with letters and digits.
constexpr const char* kTempMark = ".tmp-";
constexpr size_t kTempUnique = 6;

bool temporaryName(std::string_view name) {
  const std::string_view mark = kTempMark;
  if (name.size() <= mark.size() + kTempUnique) return false;
  if (name.substr(name.size() - kTempUnique - mark.size(), mark.size()) != mark) return false;
  for (const char c : name.substr(name.size() - kTempUnique))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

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
  std::string tmp = path.string() + kTempMark + "XXXXXX";
  UniqueFd fd(::mkostemp(tmp.data(), O_CLOEXEC));
  if (!fd) {
    if (why) *why = std::string("open: ") + std::strerror(errno);
    return NewFile::Failed;
  }
  auto fail = [&](const char* step) {
    const bool taken = errno == EEXIST && !replace;
    if (why) *why = std::string(step) + ": " + std::strerror(errno);
    fd.reset();
    ::unlink(tmp.c_str());
    return taken ? NewFile::Taken : NewFile::Failed;
  };
  if (::fchmod(fd.get(), 0644) != 0) return fail("open");
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("write");
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd.get()) != 0) return fail("flush");
  if (::close(fd.release()) != 0) return fail("close");
  if (commitTemp(tmp, path, replace) != 0) return fail("rename");
  // The rename itself reaches the disk once the folder is flushed.
  if (const UniqueFd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); dirFd) ::fsync(dirFd.get());
  if (!storeDurably(why)) return NewFile::Failed;
  return NewFile::Saved;
}
}  // namespace

bool saveFile(const std::filesystem::path& path, std::string_view bytes, std::string* why) {
  return writeFile(path, bytes, why, true) == NewFile::Saved;
}

NewFile saveNewFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string* why) {
  return writeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), why, false);
}

int removeStaleTemporaries(const std::filesystem::path& folder, std::chrono::seconds age) {
  // Each entry is looked at and removed relative to the folder's descriptor.
  UniqueFd folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folderFd) return 0;
  const int dfd = folderFd.get();
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(dfd), ::closedir);
  if (!dir) return 0;
  folderFd.release();  // closed with the DIR
  const std::time_t before = std::time(nullptr) - age.count();
  int removed = 0;
  while (const dirent* e = ::readdir(dir.get())) {
    if (!temporaryName(e->d_name)) continue;
    struct stat st {};
    if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    if (st.st_mtime >= before) continue;
    if (::unlinkat(dfd, e->d_name, 0) == 0) ++removed;
  }
  if (removed > 0)
    log::info("Removed " + std::to_string(removed) + " temporary file(s) of interrupted saves from " + folder.string());
  return removed;
}

}  // namespace plat
