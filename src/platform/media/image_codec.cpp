/*
 * Picks the PNG or JPEG decoder by the leading bytes, so a file's name or extension plays no part.
 */
#include "platform/media/image_codec.h"

#include "platform/media/picture_size.h"

namespace plat {

Picture decodeImage(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) throw CodecError("no picture data");
  if (isPng(bytes.data(), bytes.size())) return decodePng(bytes);
  if (isJpeg(bytes.data(), bytes.size())) return decodeJpeg(bytes);
  throw CodecError("not a PNG or JPEG picture");
}

}  // namespace plat
