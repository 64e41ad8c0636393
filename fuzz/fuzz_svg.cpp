// SVG text: its size read and checked, then rasterised at two scales; and
// cut to the shapes that reach a band of rows, as large pictures are.
#include <algorithm>
#include <string>

#include "fuzz_support.h"
#include "platform/media/svg_rows.h"
#include "platform/render/sprite.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string cut = plat::shapesReachingRows(text, 10, 50);
  if (cut.size() > text.size()) __builtin_trap();  // it only ever leaves text out
  try {
    auto sprite = plat::Sprite::fromBytes(text, "fuzz.svg", true);
    for (float scale : {0.25f, 1.0f})
      sprite->raster({std::max(1, static_cast<int>(sprite->width() * scale)),
                      std::max(1, static_cast<int>(sprite->height() * scale))});
  } catch (const std::runtime_error&) {
  }
  return 0;
}
