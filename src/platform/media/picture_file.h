#pragma once
// A picture read from a PNG or JPEG file.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/media/image_codec.h"

namespace plat {

// nullopt, with the reason in `why`, when the file cannot be read or decoded.
std::optional<Picture> readPictureFile(const std::filesystem::path& file, std::string* why = nullptr);

}  // namespace plat
