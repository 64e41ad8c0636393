#pragma once
// Pictures in memory and as PNG/JPEG bytes, and crash-safe file writes.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Bytes that are not a picture or sound we can read, or a picture we cannot
// write. Always thrown, never a crash, whatever the input.
class CodecError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// 24-bit RGB, rows top-down, no padding.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

std::vector<uint8_t> encodePng(const Picture& picture);
// quality 1..100.
std::vector<uint8_t> encodeJpeg(const Picture& picture, int quality);
// PNG or JPEG, told apart by their signatures.
Picture decodeImage(const std::vector<uint8_t>& bytes);

// The largest picture any loader accepts, checked before anything is
// allocated, so a small file with a forged size cannot ask for gigabytes.
inline constexpr uint32_t kMaxPictureSide = 16384;
inline constexpr uint64_t kMaxPicturePixels = uint64_t{1} << 26;
// CodecError when a picture of this size has no pixels or is too large.
void checkPictureSize(uint64_t width, uint64_t height);
// The size a PNG or JPEG declares in its header, checked against the caps;
// CodecError when it is neither or the size is refused.
struct PictureSize {
  uint32_t width = 0, height = 0;
};
PictureSize declaredPictureSize(const uint8_t* bytes, size_t size);

// Writes a temporary file beside `path`, flushes it to disk and renames it
// over `path`, so a crash leaves the old file or the new one, never half.
// The temporary file has a name of its own, made exclusively (never through
// a link), so two processes saving at once cannot write into each other's.
// False with the failed step in `why` when it could not be saved.
bool saveFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string* why = nullptr);
bool saveFile(const std::filesystem::path& path, std::string_view bytes, std::string* why = nullptr);

// Like saveFile, but never replaces a file: Taken when `path` exists.
enum class NewFile { Saved, Taken, Failed };
NewFile saveNewFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string* why = nullptr);

}  // namespace plat
