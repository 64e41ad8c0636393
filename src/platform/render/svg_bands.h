#pragma once
// A large picture is rasterised in bands of rows, each on its own if threads
// are at hand; always the same bands for a size, so the pixels never depend
// on how many threads made them.
#include <string>
#include <vector>

#include "platform/render/renderer.h"

namespace plat {

struct RowBand {
  int top, rows;
};

// The bands of a picture of this size, from the top; one for a small picture.
std::vector<RowBand> rowBands(PixelSize size);
// The text of `svg` (`width` x `height` design pixels) with its <svg> tag's
// size and viewBox replaced: the picture's rows `band` of `h` only, the same
// scale as the whole.
std::string bandText(const std::string& svg, float width, float height, int h, RowBand band);

}  // namespace plat
