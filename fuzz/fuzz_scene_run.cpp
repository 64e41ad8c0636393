// A scene from text is parsed, built with the game's own components and
// assets, and run for a few frames, drawn once: refusals are log lines.
#include <string>

#include "fuzz_support.h"
#include "platform/core/engine.h"
#include "platform/render/graphics.h"
#include "platform/ui/input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plat::Engine engine(fuzz_support::gameConfig());
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!engine.loadSceneFromText(text, "fuzz.scene", "Fuzz")) return 0;
  plat::Input& input = engine.service<plat::Input>();
  for (int frame = 0; frame < 12; ++frame) {
    if (frame == 3) input.pressAt({360, 640});
    if (frame == 6) input.keyDown(plat::Key::Escape);
    engine.frame(1.0 / 60);
  }
  engine.service<plat::Graphics>().drawFrame();
  return 0;
}
