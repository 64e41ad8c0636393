#include "platform/base/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace plat {

namespace {
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

std::string errnoText() { return std::strerror(errno); }

// Opens the file for reading and checks it is a regular file within the cap,
// its size in `size`; what is wrong with it, or nullopt.
std::optional<std::string> openChecked(const std::filesystem::path& file, size_t maxBytes, Fd& in, size_t& size) {
  // Non-blocking, so a named pipe in place of a file cannot stall the open.
  in.fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (in.fd < 0) return "cannot open it: " + errnoText();
  struct stat st {};
  if (::fstat(in.fd, &st) != 0) return "cannot read it: " + errnoText();
  if (S_ISDIR(st.st_mode)) return "it is a folder, not a file";
  if (!S_ISREG(st.st_mode)) return "it is not a regular file";
  if (static_cast<uint64_t>(st.st_size) > maxBytes) return "it is larger than " + std::to_string(maxBytes) + " bytes";
  size = static_cast<size_t>(st.st_size);
  return std::nullopt;
}

// From the start to the end of an open file, never past the cap.
std::optional<std::string> readAll(const Fd& in, size_t sizeHint, size_t maxBytes, std::string* why) {
  auto refuse = [why](std::string text) -> std::optional<std::string> {
    if (why) *why = std::move(text);
    return std::nullopt;
  };
  const std::string tooLarge = "it is larger than " + std::to_string(maxBytes) + " bytes";
  // The size may change while we read: read to the end, never past the cap.
  // Room for one byte more than it had, so that a file that kept its size
  // is read without growing the buffer.
  std::string bytes(std::min(sizeHint, maxBytes) + 1, '\0');
  size_t done = 0;
  for (;;) {
    if (done == bytes.size()) {
      if (done > maxBytes) return refuse(tooLarge);
      bytes.resize(std::min(maxBytes + 1, bytes.size() * 2));
    }
    const ssize_t n = ::pread(in.fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return refuse("cannot read it: " + errnoText());
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  if (done > maxBytes) return refuse(tooLarge);
  bytes.resize(done);
  return bytes;
}

// `count` bytes at `offset`, or nullopt when fewer are there.
std::optional<std::string> readAt(const Fd& in, size_t offset, size_t count) {
  std::string bytes(count, '\0');
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pread(in.fd, bytes.data() + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    done += static_cast<size_t>(n);
  }
  return bytes;
}
}  // namespace

std::optional<std::string> readFile(const std::filesystem::path& file, std::string* why, size_t maxBytes) {
  Fd in{-1};
  size_t size = 0;
  if (std::optional<std::string> wrong = openChecked(file, maxBytes, in, size)) {
    if (why) *why = std::move(*wrong);
    return std::nullopt;
  }
  return readAll(in, size, maxBytes, why);
}

std::optional<FileEnds> readFileEnds(const std::filesystem::path& file, size_t headBytes, size_t tailBytes,
                                     std::string* why, size_t maxBytes) {
  Fd in{-1};
  size_t size = 0;
  if (std::optional<std::string> wrong = openChecked(file, maxBytes, in, size)) {
    if (why) *why = std::move(*wrong);
    return std::nullopt;
  }
  if (size > headBytes + tailBytes) {
    std::optional<std::string> head = readAt(in, 0, headBytes), tail = readAt(in, size - tailBytes, tailBytes);
    if (head && tail) return FileEnds{std::move(*head), std::move(*tail), false};
    // Shorter than it said: it is being written; take what is there.
  }
  std::optional<std::string> all = readAll(in, size, maxBytes, why);
  if (!all) return std::nullopt;
  return FileEnds{std::move(*all), {}, true};
}

std::optional<std::filesystem::path> pathUnder(const std::filesystem::path& root, std::string_view relative) {
  if (relative.empty()) return std::nullopt;
  for (const char c : relative)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
  // By hand rather than through path's parts: scenes name hundreds of files.
  if (relative.front() == '/') return std::nullopt;
  for (size_t at = 0; at <= relative.size();) {
    const size_t end = std::min(relative.find('/', at), relative.size());
    if (relative.substr(at, end - at) == "..") return std::nullopt;
    at = end + 1;
  }
  return root / relative;
}

std::string printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace plat
