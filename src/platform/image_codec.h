#pragma once
// Pictures in memory and as PNG/JPEG bytes, and crash-safe file writes.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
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

// Writes a temporary file beside `path`, flushes it to disk and renames it
// over `path`, so a crash leaves the old file or the new one, never half.
bool saveFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace plat
