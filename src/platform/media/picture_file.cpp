/*
 * Loads the whole file, then decodes it, turning a CodecError into nullopt so that callers handle
 * unreadable and undecodable files alike.
 */
#include "platform/media/picture_file.h"

#include "platform/base/read_file.h"

namespace plat {

std::optional<Picture> readPictureFile(const std::filesystem::path& file, std::string* why) {
  const std::optional<std::string> text = readFile(file, why);
  if (!text) return std::nullopt;
  try {
    return decodeImage(std::vector<uint8_t>(text->begin(), text->end()));
  } catch (const CodecError& e) {
    if (why) *why = e.what();
    return std::nullopt;
  }
}

}  // namespace plat
