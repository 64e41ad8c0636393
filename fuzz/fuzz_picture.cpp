// PNG and JPEG bytes: through the picture codec and the sprite loader.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/media/image_codec.h"
#include "platform/render/sprite.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  try {
    const plat::Picture p = plat::decodeImage(bytes);
    // Three bytes a pixel and no row padding: a 2 by 3 picture must hold 18 bytes.
    if (p.rgb.size() != static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3) __builtin_trap();
  } catch (const plat::CodecError&) {
  }
  try {
    // Reached even when the codec refused the bytes, since its handler falls through, so each
    // input tries both loaders.
    plat::Sprite::fromBytes(std::string(bytes.begin(), bytes.end()), "fuzz.png", false);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
