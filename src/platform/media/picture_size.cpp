/*
 * Recognises PNG and JPEG data and checks picture sizes before pixels are decoded or encoded. A
 * declared size is routed by signature to its header reader, which applies the shared caps. For
 * PNG the whole chunk chain is walked as well.
 */
#include "platform/media/picture_size.h"

#include <cstring>
#include <string>

namespace plat {

namespace {
constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
}  // namespace

bool isPng(const uint8_t* bytes, size_t size) {
  // The length is tested first, so memcmp never reads past short data.
  return size >= sizeof kPngSignature && std::memcmp(bytes, kPngSignature, sizeof kPngSignature) == 0;
}
bool isJpeg(const uint8_t* bytes, size_t size) {
  return size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// Width and height sit in the IHDR chunk right after the signature.
PictureSize pngSize(const uint8_t* bytes, size_t size) {
  // 33 bytes are the 8-byte signature plus a full IHDR chunk: length 4, type 4, data 13 and
  // checksum 4.
  if (size < 33) throw CodecError("PNG data is truncated");
  if (std::memcmp(bytes + 12, "IHDR", 4) != 0) throw CodecError("PNG data does not start with its header");
  auto be32 = [&](size_t at) {
    // PNG numbers are big-endian: bytes 0, 0, 1, 0 give 256.
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 |
           uint32_t{bytes[at + 3]};
  };
  checkPictureSize(be32(16), be32(20));
  // libpng trusts each chunk's length and would read (and checksum) up to
  // 2 GB past the end of a small file; every chunk must fit in the data.
  size_t at = 8;
  for (;;) {
    // 12 is a chunk's length, type and checksum. The checks keep at within size, so the
    // subtraction cannot wrap.
    if (size - at < 12) throw CodecError("PNG data is truncated at byte " + std::to_string(at));
    const uint32_t length = be32(at);
    // Compared by subtraction, since adding a huge length to at could overflow where size_t is 32
    // bits.
    if (length > size - at - 12) throw CodecError("PNG chunk at byte " + std::to_string(at) + " runs past the end");
    const bool end = std::memcmp(bytes + at + 4, "IEND", 4) == 0;
    at += 12 + static_cast<size_t>(length);
    if (end) break;
  }
  return {be32(16), be32(20)};
}

void checkPictureToEncode(const Picture& p) {
  if (p.width <= 0 || p.height <= 0) throw CodecError("cannot encode an empty picture");
  checkPictureSize(static_cast<uint64_t>(p.width), static_cast<uint64_t>(p.height));
  if (p.rgb.size() != static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3)
    throw CodecError("picture data does not match its size");
}

void checkPictureSize(uint64_t w, uint64_t h) {
  if (w == 0 || h == 0) throw CodecError("picture has no pixels");
  // The sides are tested first, so the product cannot overflow. 8192x8192 is exactly the pixel cap
  // and passes; 16384x16384 passes the side test but not this one.
  if (w > kMaxPictureSide || h > kMaxPictureSide || w * h > kMaxPicturePixels)
    throw PictureTooLargeError("picture too large: " + std::to_string(w) + "x" + std::to_string(h));
}

PictureSize declaredPictureSize(const uint8_t* bytes, size_t size) {
  if (size == 0) throw CodecError("no picture data");
  if (isPng(bytes, size)) return pngSize(bytes, size);
  if (isJpeg(bytes, size)) return jpegSize(bytes, size);
  throw CodecError("not a PNG or JPEG picture");
}

}  // namespace plat
