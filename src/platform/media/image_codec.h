#pragma once
// Pictures in memory and as PNG/JPEG bytes.
#include <cstdint>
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
// One format each; CodecError for anything else.
Picture decodePng(const std::vector<uint8_t>& bytes);
Picture decodeJpeg(const std::vector<uint8_t>& bytes);

}  // namespace plat
