// Scene files as text: parsing refuses or reads, never crashes.
#include <string_view>

#include "platform/scene/scene_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    plat::parseScene(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.scene");
  } catch (const plat::SceneError&) {
  }
  return 0;
}
