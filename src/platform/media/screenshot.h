#pragma once
// Writing a frame to disk as PNG.
#include <string>

#include "platform/media/image_codec.h"

namespace plat {

// False (and one error line) when the file cannot be written.
bool savePngFile(const Picture& picture, const std::string& path);

}  // namespace plat
