// A recoloured SVG sprite: the colours named in the palette change, every
// other one stays, and the picture keeps its size.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/media/sdl/sdl_raster.h"
#include "platform/render/sprite.h"
#include "render_fixture.h"

using plat::PixelSize;
using plat::Sprite;

namespace {

// The colour at the middle of the left and of the right half.
std::pair<uint32_t, uint32_t> halves(Sprite& sprite) {
  // Asks for the drawing at its natural 64x32, so row 16 is mid-height and x = 16 and x = 48 are
  // the centres of the two 32-wide halves, far from the blended edge at x = 32. When nothing is
  // drawn both colours are 0.
  const plat::Raster* r = sprite.raster(PixelSize{64, 32});
  if (!r) return {0, 0};
  uint32_t left, right;
  std::memcpy(&left, r->row(16) + 16 * 4, 4);
  std::memcpy(&right, r->row(16) + 48 * 4, 4);
  return {left, right};
}

// Two halves, each of its own fill as written.
std::string twoHalves(const std::string& left, const std::string& right) {
  // The left colour is written as a fill attribute and the right one inside a style attribute, so
  // one picture covers both ways of writing a colour.
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"32\" viewBox=\"0 0 64 32\">"
         "<rect x=\"0\" y=\"0\" width=\"32\" height=\"32\" fill=\"" + left + "\"/>"
         "<rect x=\"32\" y=\"0\" width=\"32\" height=\"32\" style=\"fill:" + right + "\"/></svg>";
}

class SpriteRecolour : public ::testing::Test {
 protected:
  // Declared before the engine because the engine's configuration is built from it; it is also
  // destroyed after the engine.
  testing_support::TempDir dir;
  plat::Engine engine{testing_support::configIn(dir)};
};

TEST_F(SpriteRecolour, ChangesTheNamedColoursWhereverTheyAreWrittenAndNoOthers) {
  // Each pair is the colour to find and the one to put in its place, as six hex digits without the
  // leading #.
  const Sprite::ColourSwaps swaps{{"ff0000", "00ff00"}, {"0000ff", "ffff00"}};
  // In the last case "#0000ffee" begins with the named "0000ff"; swapping that prefix would give
  // "#ffff00ee", so it must stay whole.
  const struct {
    const char* name;
    std::string left, right;        // as written
    std::string wantLeft, wantRight;  // as drawn after recolouring
  } cases[] = {
      {"both named", "#ff0000", "#0000ff", "#00ff00", "#ffff00"},
      {"upper case", "#FF0000", "#0000FF", "#00ff00", "#ffff00"},
      {"one named", "#ff0000", "#123456", "#00ff00", "#123456"},
      {"none named", "#00ffff", "#ff00ff", "#00ffff", "#ff00ff"},
      {"a longer hex word is not a colour", "#ff0000", "#0000ffee", "#00ff00", "#0000ffee"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto sprite = Sprite::fromSvgText(twoHalves(c.left, c.right), "halves");
    auto recoloured = sprite->recoloured(swaps);
    ASSERT_NE(recoloured, nullptr);
    EXPECT_EQ(recoloured->width(), sprite->width());
    EXPECT_EQ(recoloured->height(), sprite->height());
    // The expected picture is drawn from text that already holds the wanted colours, so both sides
    // pass through the same rasteriser and no pixel values need spelling out.
    auto want = Sprite::fromSvgText(twoHalves(c.wantLeft, c.wantRight), "want");
    EXPECT_EQ(halves(*recoloured), halves(*want));
    EXPECT_EQ(halves(*sprite), halves(*Sprite::fromSvgText(twoHalves(c.left, c.right), "again")))
        << "the sprite it came from stays as it was";
  }
}

TEST_F(SpriteRecolour, AFileSpriteIsRecolouredFromItsTextAndOneGoneSaysSoOnce) {
  dir.write("red.svg", twoHalves("#ff0000", "#ff0000"));
  auto sprite = Sprite::fromFile(dir.path() / "red.svg");
  // Nothing has drawn the sprite yet, so recolouring has to fetch the file's text by itself.
  auto green = sprite->recoloured({{"ff0000", "00ff00"}});
  ASSERT_NE(green, nullptr);
  EXPECT_EQ(halves(*green), halves(*Sprite::fromSvgText(twoHalves("#00ff00", "#00ff00"), "green")));

  dir.write("gone.svg", twoHalves("#ff0000", "#ff0000"));
  auto gone = Sprite::fromFile(dir.path() / "gone.svg");
  std::filesystem::remove(dir.path() / "gone.svg");
  // Started after the load and the removal, so it counts only what the two recolourings log: both
  // give null, but just the first adds an error.
  plat::log::Capture log;
  EXPECT_EQ(gone->recoloured({{"ff0000", "00ff00"}}), nullptr);
  EXPECT_EQ(gone->recoloured({{"ff0000", "00ff00"}}), nullptr);
  EXPECT_EQ(log.errors().size(), 1u);
}

TEST_F(SpriteRecolour, ABitmapHasNoColoursToChange) {
  plat::Picture red;
  red.width = red.height = 2;
  // Four pixels of three bytes. Setting bytes 0, 3, 6 and 9 makes each pixel ff0000, the very
  // colour named in the swap, so the null result can't come from a missing match.
  red.rgb.assign(12, 0);
  for (size_t i = 0; i < 12; i += 3) red.rgb[i] = 255;
  EXPECT_EQ(Sprite::fromPicture(red)->recoloured({{"ff0000", "00ff00"}}), nullptr);
}

}  // namespace
