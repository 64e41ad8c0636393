#pragma once
// Pictures in memory and as PNG/JPEG bytes.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/codec_error.h"

namespace plat {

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

}  // namespace plat
