// SVG text: its size read and checked, then rasterised at two scales.
#include <algorithm>
#include <string>

#include "fuzz_support.h"
#include "platform/sprite.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    auto sprite = plat::Sprite::fromBytes(std::string(reinterpret_cast<const char*>(data), size), "fuzz.svg", true);
    for (float scale : {0.25f, 1.0f})
      sprite->raster({std::max(1, static_cast<int>(sprite->width() * scale)),
                      std::max(1, static_cast<int>(sprite->height() * scale))});
  } catch (const std::runtime_error&) {
  }
  return 0;
}
