#pragma once
// The largest picture any loader accepts, checked before anything is
// allocated, so a small file with a forged size cannot ask for gigabytes;
// and the sizes PNG and JPEG files declare in their headers.
#include <cstddef>
#include <cstdint>

#include "platform/media/image_codec.h"

namespace plat {

inline constexpr uint32_t kMaxPictureSide = 16384;
inline constexpr uint64_t kMaxPicturePixels = uint64_t{1} << 26;
// CodecError when a picture of this size has no pixels or is too large.
void checkPictureSize(uint64_t width, uint64_t height);
// CodecError when a picture is empty, too large or its pixels do not match its size.
void checkPictureToEncode(const Picture& picture);

struct PictureSize {
  uint32_t width = 0, height = 0;
};
// The size a PNG or JPEG declares in its header, checked against the caps;
// CodecError when it is neither or the size is refused.
PictureSize declaredPictureSize(const uint8_t* bytes, size_t size);

// By their signatures.
bool isPng(const uint8_t* bytes, size_t size);
bool isJpeg(const uint8_t* bytes, size_t size);
// The header readers, with the caps checked; CodecError when the header is
// broken. A PNG's chunks must also each fit in the data.
PictureSize pngSize(const uint8_t* bytes, size_t size);
PictureSize jpegSize(const uint8_t* bytes, size_t size);  // jpeg_codec.cpp: libjpeg reads it

}  // namespace plat
