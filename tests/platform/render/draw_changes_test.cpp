// Drawing only what changed, at the size it is shown: frames that would look
// like the last are not drawn, sprites get pixels at their drawn size, turned
// sprites land where triangles would put them, screenshots keep every pixel.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/core/object.h"
#include "platform/media/screenshot.h"
#include "platform/render/graphics.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "render_fixture.h"

using namespace testing_support;

namespace {
constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0};

class DrawChangesTest : public RenderTest {
 protected:
  DrawChangesTest() {
    // Left half red, right half green: shows which way a sprite is turned.
    dir.write("assets/halves.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" viewBox=\"0 0 128 128\">"
              "<rect x=\"0\" y=\"0\" width=\"64\" height=\"128\" fill=\"#ff0000\"/>"
              "<rect x=\"64\" y=\"0\" width=\"64\" height=\"128\" fill=\"#00ff00\"/></svg>");
  }
  plat::Graphics& graphics() { return engine.service<plat::Graphics>(); }
  plat::Object& object(const char* name) { return engine.require(name); }
  plat::SpriteRenderer& renderer(const char* name) { return *object(name).getComponent<plat::SpriteRenderer>(); }
};

const std::string kTwoSprites = std::string(kCameraNode) +
                                "[node name=\"A\"]\n[component type=\"SpriteRenderer\"]\nsprite = res(\"red.svg\")\n"
                                "[node name=\"B\"]\nposition = (1, 1, 0)\n"
                                "[component type=\"SpriteRenderer\"]\nsprite = res(\"blue.svg\")\n";

TEST_F(DrawChangesTest, AFrameIsDrawnOnlyWhenItWouldLookDifferent) {
  load(kTwoSprites);
  EXPECT_TRUE(graphics().drawChanges());
  engine.frame(1.0 / 60);
  EXPECT_FALSE(graphics().drawChanges()) << "nothing moved";
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"position", [this] { object("A").setLocalPosition({0.01f, 0, 0}); }},
      {"scale", [this] { object("B").setLocalScale({1.5f, 1, 1}); }},
      {"rotation", [this] { object("B").setLocalEulerAngles({0, 0, 10}); }},
      {"colour", [this] { renderer("A").setColor({1, 1, 1, 0.5f}); }},
      {"sprite", [this] { renderer("A").setSprite(engine.service<plat::Sprites>().get("green.svg")); }},
      {"order", [this] { renderer("A").setSortingOrder(5); }},
      {"active flag", [this] { object("B").setActive(false); }},
      {"a window shown anew", [this] { graphics().invalidate(); }},
  };
  for (const Change& c : changes) {
    c.apply();
    engine.frame(1.0 / 60);
    EXPECT_TRUE(graphics().drawChanges()) << c.what;
    // A new size is drawn once more when it holds, with its own pixels.
    int more = 0;
    for (int i = 0; i < plat::Sprite::kFramesToSettle + 2; ++i) {
      engine.frame(1.0 / 60);
      more += graphics().drawChanges();
    }
    EXPECT_LE(more, 1) << "after " << c.what;
  }
}

TEST_F(DrawChangesTest, ASkippedFrameLeavesTheLastPictureOnTheScreen) {
  load(kTwoSprites);
  const plat::Picture first = frame();
  engine.frame(1.0 / 60);
  EXPECT_FALSE(graphics().drawChanges());
  const plat::PixelRect area = graphics().screen().screenArea();
  EXPECT_EQ(graphics().screen().read(area).rgb, first.rgb);
}

TEST_F(DrawChangesTest, SvgSpritesAreRasterisedAtTheSizeTheyAreShownAt) {
  load(std::string(kCameraNode) + "[node name=\"Group\"]\nscale = (2, 2, 1)\n" +
       "[node name=\"Red\" parent=\"Group\"]\nscale = (0.75, 0.5, 1)\n[component type=\"SpriteRenderer\"]\n"
       "sprite = res(\"red.svg\")\n");
  frame();
  const auto red = engine.service<plat::Sprites>().get("red.svg");
  // 128 design pixels at the object's and its parent's scale.
  EXPECT_EQ(red->madeSize(), (plat::PixelSize{192, 128}));
}

TEST_F(DrawChangesTest, AChangingScaleKeepsItsPixelsAndTakesTheNewSizeOnceItHolds) {
  load(std::string(kCameraNode) + "[node name=\"Red\"]\n[component type=\"SpriteRenderer\"]\nsprite = res(\"red.svg\")\n");
  frame();
  const auto red = engine.service<plat::Sprites>().get("red.svg");
  const uint64_t first = red->rasterVersion();
  // Growing frame by frame, as a tween of the scale does: the pixels made at
  // the screen's scale cover it, then one new raster at the size it stops at.
  int rasters = 0;
  uint64_t seen = first;
  for (int i = 1; i <= 30; ++i) {
    object("Red").setLocalScale({1 + 0.02f * static_cast<float>(i), 1 + 0.02f * static_cast<float>(i), 1});
    engine.frame(1.0 / 60);
    graphics().drawChanges();
    if (red->rasterVersion() != seen) ++rasters;
    seen = red->rasterVersion();
  }
  EXPECT_LE(rasters, 1) << "while the scale changes";
  for (int i = 1; i < plat::Sprite::kFramesToSettle - 1; ++i) {
    engine.frame(1.0 / 60);
    graphics().drawChanges();
  }
  EXPECT_NE(red->madeSize(), (plat::PixelSize{205, 205})) << "not before the size has held";
  engine.frame(1.0 / 60);
  graphics().drawChanges();
  EXPECT_EQ(red->madeSize(), (plat::PixelSize{205, 205}));
  const uint64_t settled = red->rasterVersion();
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(red->rasterVersion(), settled) << "a settled size is made once";
  EXPECT_NE(settled, first);
}

TEST_F(DrawChangesTest, ALoopingWiggleMakesNoNewPixelsAfterItsFirstRound) {
  // The dressing room's category buttons: 1 to 1.035 and back in 0.7 s,
  // over and over. Each size lasts a few frames; none of them is a size to
  // settle at, and the pixels of the first round serve all later ones.
  load(std::string(kCameraNode) + "[node name=\"Red\"]\n[component type=\"SpriteRenderer\"]\nsprite = res(\"red.svg\")\n");
  frame();
  const auto red = engine.service<plat::Sprites>().get("red.svg");
  auto scaleAt = [](int f) {
    const float t = static_cast<float>(f % 42) / 21.0f;
    return 1 + 0.035f * (t < 1 ? t : 2 - t);
  };
  int rasters = 0;
  uint64_t seen = red->rasterVersion();
  for (int f = 1; f <= 42 * 4; ++f) {
    object("Red").setLocalScale({scaleAt(f), scaleAt(f), 1});
    engine.frame(1.0 / 60);
    graphics().drawChanges();
    if (f > 42 && red->rasterVersion() != seen) ++rasters;
    seen = red->rasterVersion();
  }
  EXPECT_EQ(rasters, 0);
}

TEST_F(DrawChangesTest, ASpriteShownAtTwoSizesGetsPixelsOfItsOwnAtEachOnceTheyHold) {
  // One picture in two places, as a tick on a pulsing category button and on
  // a swatch that comes out later: the later one ends up drawn as a
  // screenshot draws it, from pixels made at its own size, not stretched
  // from the other one's.
  const std::string stripes =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" viewBox=\"0 0 128 128\">"
      "<rect width=\"128\" height=\"128\" fill=\"#ff0000\"/><path d=\"M 3 0 h 3 v 128 h -3 Z M 13 0 h 5 v 128 h -5 Z "
      "M 29 0 h 3 v 128 h -3 Z M 41 0 h 7 v 128 h -7 Z M 61 0 h 3 v 128 h -3 Z M 77 0 h 5 v 128 h -5 Z "
      "M 93 0 h 3 v 128 h -3 Z M 107 0 h 9 v 128 h -9 Z\" fill=\"#00ff00\"/></svg>";
  struct Case {
    const char* name;
    bool pulses;  // the other one's scale wiggles for ever
    const char* file;  // a sprite of its own: the last case's screenshot made pixels
  };
  for (const Case& c : {Case{"both still", false, "stripes.svg"}, Case{"the other pulsing", true, "pulsing.svg"}}) {
    SCOPED_TRACE(c.name);
    dir.write(std::string("assets/") + c.file, stripes);
    const std::string sprite = std::string("sprite = res(\"") + c.file + "\")\n";
    load(std::string(kCameraNode) +
         "[node name=\"Other\"]\nposition = (-1.5, 0, 0)\n[component type=\"SpriteRenderer\"]\n" + sprite +
         "[node name=\"Still\"]\nposition = (1.5, 0, 0)\nscale = (0.6, 0.6, 1)\n[component type=\"SpriteRenderer\"]\n" +
         sprite);
    plat::Object& still = object("Still");
    still.setActive(false);
    for (int f = 0; f < 4 * plat::Sprite::kFramesToSettle; ++f) {
      if (f == plat::Sprite::kFramesToSettle) still.setActive(true);
      if (c.pulses) {
        // The dressing room's category buttons: 1 to 1.035 and back in 0.7 s.
        const float t = static_cast<float>(f % 42) / 21.0f, s = 1 + 0.035f * (t < 1 ? t : 2 - t);
        object("Other").setLocalScale({s, s, 1});
      }
      engine.frame(1.0 / 60);
      graphics().drawChanges();
    }
    const plat::PixelRect area = graphics().screen().screenArea();
    const plat::Picture shown = graphics().screen().read(area), exact = frame();
    // The still one covers 77 pixels around x 552.
    int differ = 0;
    for (int y = 600; y < 680; ++y)
      for (int x = 510; x < 595; ++x) differ += pixel(shown, x, y) != pixel(exact, x, y);
    EXPECT_EQ(differ, 0);
    EXPECT_NE(pixel(exact, 552, 640), kBackground);
  }
}

TEST_F(DrawChangesTest, WhileASizeChangesThePixelsMadeThatFitItBestServe) {
  // Pixels at two sizes, the smaller used last, as a swatch's tick leaves
  // them beside the pulsing category button's: the pulse takes the larger.
  const auto red = engine.service<plat::Sprites>().get("red.svg");
  ASSERT_NE(red->raster({128, 128}), nullptr);
  ASSERT_NE(red->raster({77, 77}), nullptr);
  struct Case {
    plat::PixelSize wanted, base, drawn;
  };
  const Case cases[] = {
      {{100, 100}, {64, 64}, {128, 128}},   // the smallest made that is large enough
      {{70, 70}, {64, 64}, {77, 77}},
      {{131, 131}, {128, 128}, {128, 128}}, // none is: the largest, stretched
      {{131, 131}, {140, 140}, {140, 140}}, // the screen's scale is large enough
  };
  uint64_t frame = 0;
  for (const Case& c : cases)
    EXPECT_EQ(red->drawSize(c.wanted, c.base, true, ++frame), c.drawn) << c.wanted.w << " on a base of " << c.base.w;
}

TEST_F(DrawChangesTest, TurnedAndMirroredSpritesShowTheirHalvesOnTheRightSides) {
  // Turned a quarter anticlockwise, the left half is at the bottom; mirrored
  // first, at the top. Off screen these are rotated copies, not triangles.
  struct Case {
    const char* fields;
    Rgb above, below, left, right;
  };
  const Case cases[] = {
      {"", kGreen, kGreen, kRed, kGreen},
      {"rotation = (0, 0, 90)\n", kGreen, kRed, kRed, kGreen},
      {"rotation = (0, 0, 90)\nscale = (-1, 1, 1)\n", kRed, kGreen, kRed, kGreen},
      {"rotation = (0, 0, -90)\n", kRed, kGreen, kRed, kGreen},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(engine.loadSceneFromText(std::string(kCameraNode) + "[node name=\"H\"]\n" + c.fields +
                                             "[component type=\"SpriteRenderer\"]\nsprite = res(\"halves.svg\")\n",
                                         "fixture.scene", "Fixture"));
    const plat::Picture f = frame();
    SCOPED_TRACE(c.fields);
    if (*c.fields) {
      EXPECT_EQ(pixel(f, 360, 640 - 40), c.above);
      EXPECT_EQ(pixel(f, 360, 640 + 40), c.below);
    } else {
      EXPECT_EQ(pixel(f, 360 - 40, 640), c.left);
      EXPECT_EQ(pixel(f, 360 + 40, 640), c.right);
    }
    // The square covers 128 pixels and no more, whichever way it is turned.
    EXPECT_EQ(pixel(f, 360 - 70, 640), kBackground);
    EXPECT_EQ(pixel(f, 360, 640 + 70), kBackground);
    EXPECT_NE(pixel(f, 360 - 60, 640 - 60), kBackground);
  }
}

TEST_F(DrawChangesTest, ATurnedSpriteCoversWhatItsTrianglesWould) {
  // A square turned by 30 degrees: the corners of the turned square are
  // drawn, the corners of the unturned one are not.
  load(std::string(kCameraNode) + "[node name=\"R\"]\nrotation = (0, 0, 30)\n"
       "[component type=\"SpriteRenderer\"]\nsprite = res(\"red.svg\")\n");
  const plat::Picture f = frame();
  const float c = 0.866f, s = 0.5f;
  // Corner (60, 60) of the square (y up) turned anticlockwise, then y down on screen.
  auto at = [&](float x, float y) { return pixel(f, static_cast<int>(360 + x * c - y * s), static_cast<int>(640 - (x * s + y * c))); };
  EXPECT_EQ(at(58, 58), kRed);
  EXPECT_EQ(at(-58, 58), kRed);
  EXPECT_EQ(at(58, -58), kRed);
  EXPECT_EQ(at(-58, -58), kRed);
  EXPECT_EQ(pixel(f, 360 + 60, 640 - 60), kBackground);
  EXPECT_EQ(pixel(f, 360 - 60, 640 + 60), kBackground);
}

TEST(Screenshot, APngFileKeepsEveryPixel) {
  TempDir dir;
  plat::Picture p;
  p.width = 37;
  p.height = 21;
  for (int i = 0; i < p.width * p.height * 3; ++i) p.rgb.push_back(static_cast<uint8_t>((i * 97) ^ (i >> 3)));
  const std::string file = (dir.path() / "shot.png").string();
  ASSERT_TRUE(plat::savePngFile(p, file));
  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  const plat::Picture back = plat::decodeImage(bytes);
  EXPECT_EQ(back.width, p.width);
  EXPECT_EQ(back.height, p.height);
  EXPECT_EQ(back.rgb, p.rgb);
  EXPECT_FALSE(plat::savePngFile(p, (dir.path() / "no such folder" / "shot.png").string()));
}

}  // namespace
