#pragma once
// An engine drawing off screen with a few flat-coloured sprites, for checking
// frames pixel by pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/core/engine.h"
#include "platform/media/image_codec.h"
#include "platform/render/graphics.h"
#include "test_support.h"

namespace testing_support {

struct Rgb {
  int r, g, b;
  friend bool operator==(Rgb, Rgb) = default;
  friend std::ostream& operator<<(std::ostream& o, Rgb c) {
    return o << "(" << c.r << ", " << c.g << ", " << c.b << ")";
  }
};

inline Rgb pixel(const plat::Picture& p, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * p.width + x) * 3;
  return {p.rgb[i], p.rgb[i + 1], p.rgb[i + 2]};
}

// A w x h SVG filled with one colour.
inline std::string flatSvg(const std::string& fill, int w = 128, int h = 128) {
  const std::string ws = std::to_string(w), hs = std::to_string(h);
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + ws + "\" height=\"" + hs + "\" viewBox=\"0 0 " + ws +
         " " + hs + "\"><rect x=\"0\" y=\"0\" width=\"" + ws + "\" height=\"" + hs + "\" fill=\"" + fill +
         "\"/></svg>";
}

inline plat::EngineConfig flatAssets(const TempDir& dir) {
  dir.write("assets/red.svg", flatSvg("#ff0000"));
  dir.write("assets/green.svg", flatSvg("#00ff00"));
  dir.write("assets/blue.svg", flatSvg("#0000ff"));
  dir.write("assets/white.svg", flatSvg("#ffffff"));
  dir.write("assets/wide.svg", flatSvg("#ffffff", 256, 64));
  plat::EngineConfig c = configIn(dir);
  c.assetsDir = dir.path() / "assets";
  return c;
}

class RenderTest : public ::testing::Test {
 protected:
  RenderTest() : engine(flatAssets(dir)) {}
  void load(const std::string& scene) { ASSERT_TRUE(engine.loadSceneFromText(scene, "fixture.scene", "Fixture")); }
  plat::Picture frame() { return engine.service<plat::Graphics>().screenshot(); }

  TempDir dir;
  plat::Engine engine;
};

// A camera at the origin clearing to dark grey, so drawn pixels stand out.
inline const char* kCameraNode = R"(
[node name="Main Camera"]
[component type="Camera"]
backgroundColor = "#202020"
)";
inline constexpr Rgb kBackground{0x20, 0x20, 0x20};

}  // namespace testing_support
