#pragma once
// The size an SVG declares in its <svg> tag, and a check that its text is
// whole, from the text or from only a file's first and last bytes.
#include <cstddef>
#include <optional>
#include <string>

#include "platform/base/read_file.h"

namespace plat {

// Enough of a file's start for the <svg> tag of all our art, and of its end
// for "</svg>" and a few blank lines.
inline constexpr size_t kSvgHeadBytes = 512, kSvgTailBytes = 64;

// The size the <svg> tag declares (width and height, else its viewBox) and a
// check that the text is whole: a truncated file would draw half a picture.
// Returns what is wrong, or an empty text.
std::string svgSize(const std::string& svg, float& w, float& h);
// The same from a file's first and last bytes only, when they hold the whole
// <svg> tag and the file's last word; nullopt when they cannot tell.
std::optional<std::string> svgSizeOfEnds(const FileEnds& ends, float& w, float& h);

}  // namespace plat
