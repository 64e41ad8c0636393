/*
 * Reads a regular file whole under a byte cap, joins a relative path to a root, and makes text
 * printable. Failures come back as nullopt; only readFile gives a reason, and only when the caller
 * passes somewhere to put it.
 */
#include "platform/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace plat {

namespace {
// Closes the descriptor on each return path; a failed open leaves -1, which is skipped.
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};
}  // namespace

std::optional<std::string> readFile(const std::filesystem::path& file, std::string* why, size_t maxBytes) {
  auto refuse = [why](std::string text) -> std::optional<std::string> {
    if (why) *why = std::move(text);
    return std::nullopt;
  };
  auto errnoText = [] { return std::string(std::strerror(errno)); };
  const std::string tooLarge = "it is larger than " + std::to_string(maxBytes) + " bytes";
  // Non-blocking, so a named pipe in place of a file cannot stall the open.
  const Fd in{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (in.fd < 0) return refuse("cannot open it: " + errnoText());
  struct stat st {};
  if (::fstat(in.fd, &st) != 0) return refuse("cannot read it: " + errnoText());
  if (S_ISDIR(st.st_mode)) return refuse("it is a folder, not a file");
  if (!S_ISREG(st.st_mode)) return refuse("it is not a regular file");
  if (static_cast<uint64_t>(st.st_size) > maxBytes) return refuse(tooLarge);
  // The size may change while we read: read to the end, never past the cap.
  std::string bytes(std::max<size_t>(static_cast<size_t>(st.st_size), 1), '\0');
  size_t done = 0;
  for (;;) {
    if (done == bytes.size()) {
      if (done > maxBytes) return refuse(tooLarge);
      // Growing to one byte past the cap tells a full file from an oversized one: with a cap of
      // 10, an eleventh byte read means refusal.
      bytes.resize(std::min(maxBytes + 1, bytes.size() * 2));
    }
    const ssize_t n = ::read(in.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return refuse("cannot read it: " + errnoText());
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  if (done > maxBytes) return refuse(tooLarge);
  bytes.resize(done);
  return bytes;
}

std::optional<std::filesystem::path> pathUnder(const std::filesystem::path& root, std::string_view relative) {
  if (relative.empty()) return std::nullopt;
  for (const char c : relative)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
  const std::filesystem::path rel(relative);
  // Joining a rooted path with / would drop the root.
  if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return std::nullopt;
  // Whole parts are compared, so "a/../b" is refused but "..a" passes.
  for (const auto& part : rel)
    if (part == "..") return std::nullopt;
  return root / rel;
}

std::string printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Unsigned, so UTF-8 bytes from 0x80 up pass unchanged; a newline becomes \x0a.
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
