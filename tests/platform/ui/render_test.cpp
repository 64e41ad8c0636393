// Off-screen frames of small scenes, checked pixel by pixel. World (0, 0) is
// design pixel (360, 640); one world unit is 128 pixels.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/camera.h"
#include "platform/render/draw_record.h"
#include "platform/render/graphics.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_graphics.h"
#include "render_fixture.h"

using namespace testing_support;

namespace {
// Samples are compared with these exactly, which works only well inside a shape; at an edge the
// colours blend.
constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

// The text ends inside the SpriteRenderer's section, so a caller can append fields such as pivot
// or color and they belong to that renderer. extra goes inside the bracket and therefore starts
// with a space, as in " enabled=false".
std::string spriteNode(const std::string& name, const std::string& art, int order, const std::string& extra = "",
                       const std::string& position = "(0, 0, 0)") {
  return "[node name=\"" + name + "\"]\nposition = " + position + "\n[component type=\"SpriteRenderer\"" + extra +
         "]\nsprite = res(\"" + art + "\")\nsortingOrder = " + std::to_string(order) + "\n";
}

std::string canvas(const std::string& name = "Canvas", int order = 0) {
  return "[node name=\"" + name + "\"]\n[component type=\"Canvas\"]\nsortOrder = " + std::to_string(order) + "\n";
}

// A UI image of a size, centred on its parent.
std::string imageNode(const std::string& name, const std::string& parent, const std::string& color, int w, int h,
                      const std::string& imageFields = "") {
  // No anchors or position are written, which leaves the image centred. imageFields must come
  // last, where the lines still belong to the Image.
  return "[node name=\"" + name + "\" parent=\"" + parent + "\"]\n[component type=\"RectTransform\"]\nsizeDelta = (" +
         std::to_string(w) + ", " + std::to_string(h) + ")\n[component type=\"Image\"]\ncolor = \"" + color + "\"\n" +
         imageFields;
}
}  // namespace

// Two things drawn over each other: the first one's order, the second's, and
// the colour that ends up on top.
struct OrderCase {
  int first, second;
  Rgb expected;
};
void PrintTo(const OrderCase& c, std::ostream* os) { *os << "orders " << c.first << " and " << c.second; }
class SortingOrder : public RenderTest, public ::testing::WithParamInterface<OrderCase> {};

// Both sprites stand at the same place and are the same size, so the centre pixel shows whichever
// was drawn last. Red comes first in the scene, so blue wins a tie.
TEST_P(SortingOrder, HigherOrderDrawsOnTopAndTiesKeepSceneOrder) {
  const OrderCase& c = GetParam();
  load(std::string(kCameraNode) + spriteNode("Red", "red.svg", c.first) + spriteNode("Blue", "blue.svg", c.second));
  EXPECT_EQ(pixel(frame(), 360, 640), c.expected);
}

// The ties are tried at 0 and at 5, and the last case checks that negative orders compare as
// numbers: -3 is above -4.
INSTANTIATE_TEST_SUITE_P(Cases, SortingOrder,
                         ::testing::Values(OrderCase{2, 1, kRed}, OrderCase{1, 2, kBlue}, OrderCase{0, 0, kBlue},
                                           OrderCase{5, 5, kBlue}, OrderCase{-3, -4, kRed}));

struct HiddenCase {
  const char* name;
  // Scene text that goes after the camera node, so the camera's grey is what must be left in the
  // frame.
  std::string scene;
};
void PrintTo(const HiddenCase& c, std::ostream* os) { *os << c.name; }
class HiddenRenderer : public RenderTest, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(HiddenRenderer, LeavesTheBackground) {
  load(std::string(kCameraNode) + GetParam().scene);
  const auto f = frame();
  EXPECT_EQ(pixel(f, 360, 640), kBackground);
  // A sprite drawn at the centre would cover x 296 to 424 and y 576 to 704, so this second point
  // lies under it too, away from the middle.
  EXPECT_EQ(pixel(f, 300, 600), kBackground);
}

// The transparent case appends its color line to the renderer's section: the sprite is there and
// enabled, and only its alpha of 0 hides it. The case without a sprite must draw nothing in its
// place.
INSTANTIATE_TEST_SUITE_P(
    Cases, HiddenRenderer,
    ::testing::Values(HiddenCase{"DisabledRenderer", spriteNode("Red", "red.svg", 0, " enabled=false")},
                      HiddenCase{"InactiveObject", "[node name=\"Red\" active=false]\n[component type=\"SpriteRenderer\"]\n"
                                                   "sprite = res(\"red.svg\")\n"},
                      HiddenCase{"InactiveParent", "[node name=\"Group\" active=false]\n[node name=\"Red\" parent=\"Group\"]\n"
                                                   "[component type=\"SpriteRenderer\"]\nsprite = res(\"red.svg\")\n"},
                      HiddenCase{"NoSprite", "[node name=\"Empty\"]\n[component type=\"SpriteRenderer\"]\nsprite = null\n"},
                      HiddenCase{"Transparent", spriteNode("Red", "red.svg", 0) + "color = (1, 0, 0, 0)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, ASpriteCoversItsSizeAroundItsPivotInItsColour) {
  // The art is white, so the green on the screen comes from the color field tinting it. Half
  // stands at (-2, 2), away from Corner, so the two don't blend with each other.
  load(std::string(kCameraNode) + spriteNode("Corner", "white.svg", 0) + "pivot = (0, 0)\ncolor = (0, 1, 0, 1)\n" +
       spriteNode("Half", "white.svg", 0, "", "(-2, 2, 0)") + "color = (1, 1, 1, 0.5)\n");
  const auto f = frame();
  // Pivot at the bottom-left: the sprite reaches up and right of (360, 640).
  EXPECT_EQ(pixel(f, 360 + 64, 640 - 64), kGreen);
  // The sprite is 128 pixels wide, so 126 is just inside its far corner.
  EXPECT_EQ(pixel(f, 360 + 126, 640 - 126), kGreen);
  // With a centred pivot this point would be covered; with the pivot at the corner it lies
  // outside.
  EXPECT_EQ(pixel(f, 360 - 10, 640 + 10), kBackground);
  // Half-transparent white over the dark grey.
  const Rgb half = pixel(f, 360 - 256, 640 - 256);
  // Halfway between 255 and the background's 32 is about 143; the 2 leaves room for rounding.
  EXPECT_NEAR(half.r, (255 + 0x20) / 2, 2);
  EXPECT_EQ(half.r, half.g);
}

TEST_F(RenderTest, ChildObjectsMoveAndScaleWithTheirParent) {
  // The parent's scale must stretch the child's offset as well as its size: without it the centre
  // would be at world x 0 instead of 1.
  load(std::string(kCameraNode) + "[node name=\"Group\"]\nposition = (-1, 0, 0)\nscale = (2, 2, 1)\n" +
       "[node name=\"Red\" parent=\"Group\"]\nposition = (1, 0, 0)\n[component type=\"SpriteRenderer\"]\n"
       "sprite = res(\"red.svg\")\n");
  const auto f = frame();
  // Centre at world x = -1 + 2 * 1 = 1, size 2 units.
  EXPECT_EQ(pixel(f, 360 + 128, 640), kRed);
  // The red square reaches 128 pixels from its centre once scaled. At 120 this point is inside,
  // but it would be outside if the child kept its own size, which reaches 64.
  EXPECT_EQ(pixel(f, 360 + 128 - 120, 640 + 120), kRed);
  // 136 is past the 128 the scaled sprite reaches, so the size isn't overshot either.
  EXPECT_EQ(pixel(f, 360 + 128 - 136, 640), kBackground);
}

TEST_F(RenderTest, SvgSpritesAreRasterisedOnlyWhenFirstDrawnAndOnce) {
  load(std::string(kCameraNode) + spriteNode("Blue", "blue.svg", 0) +
       "[node name=\"Later\" active=false]\n[component type=\"SpriteRenderer\"]\nsprite = res(\"red.svg\")\n");
  auto& sprites = engine.service<plat::Sprites>();
  // get() hands back the same sprites the scene's renderers use, which is why the frame below
  // changes what blue reports. Asking for a sprite must not rasterise it.
  auto blue = sprites.get("blue.svg"), red = sprites.get("red.svg");
  EXPECT_FALSE(blue->rasterised());
  EXPECT_FALSE(red->rasterised());
  frame();
  EXPECT_TRUE(blue->rasterised());
  // Red's object is inactive, so a frame has no reason to make its picture.
  EXPECT_FALSE(red->rasterised());
  const uint64_t version = blue->rasterVersion();
  frame();
  frame();
  // An unchanged version over two more frames shows that the first picture was used again, not
  // made anew with the same look.
  EXPECT_EQ(blue->rasterVersion(), version);
}

TEST_F(RenderTest, UiDrawsAboveTheWorldAndChildrenAfterParents) {
  // The sprite's order of 100 is far above the canvas's 0, yet the two aren't compared: the canvas
  // comes after the whole world.
  load(std::string(kCameraNode) + spriteNode("Red", "red.svg", 100) + canvas() +
       imageNode("Panel", "Canvas", "#0000ff", 60, 60) + imageNode("Dot", "Canvas/Panel", "#00ff00", 20, 20));
  const auto f = frame();
  EXPECT_EQ(pixel(f, 360, 640), kGreen);
  // From the centre the dot reaches 10 pixels, the panel 30 and the sprite 64, so the samples at
  // 0, 20 and 50 each meet a different layer on top.
  EXPECT_EQ(pixel(f, 360 + 20, 640), kBlue);
  EXPECT_EQ(pixel(f, 360 + 50, 640), kRed);
}

class CanvasOrder : public RenderTest, public ::testing::WithParamInterface<OrderCase> {};

// As with sprites, the higher order is on top and the later of two equal canvases wins. Each image
// belongs to its own canvas, so the canvas order alone decides the pixel.
TEST_P(CanvasOrder, CanvasesDrawBySortOrder) {
  const OrderCase& c = GetParam();
  load(canvas("First", c.first) + imageNode("A", "First", "#ff0000", 100, 100) + canvas("Second", c.second) +
       imageNode("B", "Second", "#0000ff", 100, 100));
  EXPECT_EQ(pixel(frame(), 360, 640), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CanvasOrder,
                         ::testing::Values(OrderCase{1, 0, kRed}, OrderCase{0, 1, kBlue}, OrderCase{3, 3, kBlue}));

TEST_F(RenderTest, AnchorsPinElementsToTheCanvasCorners) {
  // Anchored positions count y upwards, so (10, -20) from the top left corner puts the red image
  // at x 10 to 60 and y 20 to 50. The blue one is anchored to both sides with a sizeDelta of 0
  // across: it takes the canvas's full width and the lowest 40 pixels.
  load(canvas() +
       "[node name=\"TopLeft\" parent=\"Canvas\"]\n[component type=\"RectTransform\"]\nanchorMin = (0, 1)\n"
       "anchorMax = (0, 1)\npivot = (0, 1)\nanchoredPosition = (10, -20)\nsizeDelta = (50, 30)\n"
       "[component type=\"Image\"]\ncolor = \"#ff0000\"\n"
       "[node name=\"Bottom\" parent=\"Canvas\"]\n[component type=\"RectTransform\"]\nanchorMin = (0, 0)\n"
       "anchorMax = (1, 0)\npivot = (0.5, 0)\nsizeDelta = (0, 40)\n[component type=\"Image\"]\ncolor = \"#0000ff\"\n");
  const auto f = frame();
  EXPECT_EQ(pixel(f, 12, 22), kRed);
  EXPECT_EQ(pixel(f, 58, 48), kRed);
  // There is no camera in this scene, so the bare frame is black and not kBackground.
  EXPECT_EQ(pixel(f, 8, 22), Rgb({0, 0, 0}));
  EXPECT_EQ(pixel(f, 62, 22), Rgb({0, 0, 0}));
  EXPECT_EQ(pixel(f, 1, 1279), kBlue);
  EXPECT_EQ(pixel(f, 718, 1242), kBlue);
  // The strip starts at y 1240, so this is just above it.
  EXPECT_EQ(pixel(f, 360, 1236), Rgb({0, 0, 0}));
}

struct FillCase {
  const char* name;
  // Scene lines appended to the Image's section, each ending in a newline.
  const char* fields;
  int insideX, insideY, outsideX, outsideY;  // design pixels
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }
class FilledImage : public RenderTest, public ::testing::WithParamInterface<FillCase> {};

// A 200 x 100 white image at the centre: x 260..460, y 590..690.
TEST_P(FilledImage, DrawsOnlyTheFilledPart) {
  const FillCase& c = GetParam();
  load(std::string(kCameraNode) + canvas() +
       imageNode("Bar", "Canvas", "#ffffff", 200, 100, std::string("type = \"Filled\"\nfillAmount = 0.3\n") + c.fields));
  // The amount is 0.3 in each case; only the method, the origin and the direction differ.
  const auto f = frame();
  EXPECT_EQ(pixel(f, c.insideX, c.insideY), kWhite);
  EXPECT_EQ(pixel(f, c.outsideX, c.outsideY), kBackground);
}

// Across, 0.3 of 200 is 60 pixels: x 260 to 320 from the left, 400 to 460 from the right. Upright
// it is 30 of 100: y 660 to 690 from the bottom, 590 to 620 from the top. The samples lie a few
// pixels to either side of those edges. For the radial fills (400, 620) is about 63 degrees
// clockwise from the top, inside the 108, and (320, 620) is its mirror image, so turning the other
// way swaps the two.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilledImage,
    ::testing::Values(FillCase{"FromLeft", "fillMethod = \"Horizontal\"\n", 316, 640, 324, 640},
                      FillCase{"FromRight", "fillMethod = \"Horizontal\"\nfillOrigin = 1\n", 404, 640, 396, 640},
                      FillCase{"FromBottom", "fillMethod = \"Vertical\"\n", 360, 662, 360, 658},
                      FillCase{"FromTop", "fillMethod = \"Vertical\"\nfillOrigin = 1\n", 360, 618, 360, 622},
                      // 0.3 of a turn clockwise from the top reaches 108 degrees.
                      FillCase{"RadialFromTop", "fillMethod = \"Radial360\"\nfillOrigin = 2\n", 400, 620, 320, 620},
                      FillCase{"RadialCounterClockwise",
                               "fillMethod = \"Radial360\"\nfillOrigin = 2\nfillClockwise = false\n", 320, 620, 400, 620}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, FillAmountStaysWithinZeroAndOne) {
  load(canvas() + imageNode("Bar", "Canvas", "#ffffff", 200, 100, "type = \"Filled\"\nfillAmount = 3\n"));
  auto& image = engine.require("Bar").require<plat::Image>();
  // The 3 came from the scene text, so the limit holds for loaded values as well as for those set
  // from code.
  EXPECT_FLOAT_EQ(image.fillAmount(), 1.0f);
  // Only the first pair names its type; the bare braces after it take the same one. The list has a
  // value inside the range, one below, one above and the upper limit itself.
  for (auto [given, kept] : {std::pair{0.3f, 0.3f}, {-0.5f, 0.0f}, {1.5f, 1.0f}, {1.0f, 1.0f}}) {
    image.setFillAmount(given);
    EXPECT_FLOAT_EQ(image.fillAmount(), kept) << given;
  }
  image.setFillAmount(0);
  // At 0 nothing of the image may be left, not even at its centre.
  EXPECT_EQ(pixel(frame(), 360, 640), Rgb({0, 0, 0}));
}

TEST_F(RenderTest, OverrideSpriteAndPreserveAspect) {
  load(canvas() + imageNode("Pic", "Canvas", "#ffffff", 200, 200, "sprite = res(\"red.svg\")\npreserveAspect = true\n"));
  auto& image = engine.require("Pic").require<plat::Image>();
  EXPECT_EQ(pixel(frame(), 360, 640), kRed);
  // The override is drawn instead of red.svg, and the aspect to preserve is then the override's
  // own.
  image.setOverrideSprite(engine.service<plat::Sprites>().get("wide.svg"));
  const auto f = frame();
  // 4:1 inside 200 x 200: 200 x 50, centred.
  EXPECT_EQ(pixel(f, 265, 640), kWhite);
  // The fitted picture covers y 615 to 665, so 620 is in it and 610 is in the part of the
  // rectangle that stays empty.
  EXPECT_EQ(pixel(f, 360, 620), kWhite);
  EXPECT_EQ(pixel(f, 360, 610), Rgb({0, 0, 0}));
}

TEST_F(RenderTest, RawImageShowsAPictureMadeAtRunTime) {
  load(canvas() + "[node name=\"Photo\" parent=\"Canvas\"]\n[component type=\"RectTransform\"]\nsizeDelta = (200, 100)\n"
                  "[component type=\"RawImage\"]\n");
  plat::Picture p;
  p.width = 2;
  p.height = 1;
  // Three bytes a pixel, left to right: one red and one blue. The length must match width * height
  // * 3, here 6.
  p.rgb = {255, 0, 0, 0, 0, 255};
  engine.require("Photo").require<plat::RawImage>().setPicture(p);
  const auto f = frame();
  const Rgb left = pixel(f, 280, 640), right = pixel(f, 440, 640);
  // Two pixels are stretched over 200, so colours may mix around the middle. The samples are 20
  // pixels from the outer ends, and the limits leave room for some blending.
  EXPECT_GT(left.r, 200);
  EXPECT_LT(left.b, 55);
  EXPECT_GT(right.b, 200);
  EXPECT_LT(right.r, 55);
}

TEST_F(RenderTest, TextIsDrawnInsideItsRectangleInItsColour) {
  load(std::string(kCameraNode) + canvas() +
       "[node name=\"Label\" parent=\"Canvas\"]\n[component type=\"RectTransform\"]\nsizeDelta = (400, 100)\n"
       "[component type=\"Text\"]\ntext = \"Hello Rozo\"\nfontSize = 60\ncolor = \"#ff0000\"\n");
  const auto f = frame();
  int inside = 0, outside = 0;
  // The search goes 60 pixels past the rectangle at the sides and 30 above and below, so letters
  // that spill over are counted as outside.
  for (int y = 560; y < 720; ++y)
    for (int x = 100; x < 620; ++x) {
      const Rgb c = pixel(f, x, y);
      if (c == kBackground) continue;
      // Letter edges mix red with a grey whose channels are equal, and in such a mix red can't
      // fall below green.
      EXPECT_GE(c.r, c.g) << x << "," << y;
      const bool in = x >= 160 && x < 560 && y >= 590 && y < 690;
      (in ? inside : outside)++;
    }
  // Without a minimum the test would pass if no letter were drawn at all.
  EXPECT_GT(inside, 500);
  EXPECT_EQ(outside, 0);
  // The text can be changed after it was drawn, and an empty one leaves no trace of the old
  // letters at the centre.
  engine.require("Label").require<plat::Text>().setText("");
  EXPECT_EQ(pixel(frame(), 360, 640), kBackground);
}

TEST_F(RenderTest, CaptureIsTheScreenSizeAndAntiAliased) {
  // A white sprite whose left edge falls on design pixel 100.5.
  load(std::string(kCameraNode) + spriteNode("Edge", "white.svg", 0, "", "(-1.52734375, 0, 0)"));
  const auto& camera = engine.require("Main Camera").require<plat::Camera>();
  EXPECT_EQ(camera.pixelWidth(), 720);
  EXPECT_EQ(camera.pixelHeight(), 1280);
  const plat::Picture shot = camera.captureRgb();
  ASSERT_EQ(shot.width, 720);
  ASSERT_EQ(shot.height, 1280);
  // Rows are packed without padding: three bytes for each pixel and nothing more.
  ASSERT_EQ(shot.rgb.size(), 720u * 1280u * 3u);
  EXPECT_EQ(pixel(shot, 98, 640), kBackground);
  EXPECT_EQ(pixel(shot, 102, 640), kWhite);
  // Half covered: between the two.
  const Rgb edge = pixel(shot, 100, 640);
  // Half of white over the grey is about 143. An edge without smoothing would be 32 or 255, and
  // both are outside these limits.
  EXPECT_GT(edge.r, 0x20 + 60);
  EXPECT_LT(edge.r, 255 - 60);
}

TEST_F(RenderTest, ACaptureLeavesNoPicturesOfItsOwnBehindAndTheNextIsTheSame) {
  // Pictures made at twice the screen's size for a capture are dropped after
  // it; the next capture makes them again, the same, and the screen keeps its own.
  load(std::string(kCameraNode) + spriteNode("Edge", "white.svg", 0, "", "(-1.52734375, 0, 0)") +
       spriteNode("Red", "red.svg", 1, "", "(1.25, 2.5, 0)"));
  const auto& camera = engine.require("Main Camera").require<plat::Camera>();
  const plat::Sprite& edge = *engine.require("Edge").require<plat::SpriteRenderer>().sprite();
  const plat::Picture before = frame();
  // The size must be read after a frame, since drawing is what makes the picture; here it is the
  // size the screen needs.
  const plat::PixelSize onScreen = edge.madeSize();
  ASSERT_TRUE(edge.rasterised());
  const plat::Picture first = camera.captureRgb();
  EXPECT_EQ(edge.madeSize(), onScreen) << "the capture's own size is not kept";
  // The first capture dropped its pictures, so this one has to make them again. That is what the
  // comparison below puts to the test.
  const plat::Picture second = camera.captureRgb();
  EXPECT_TRUE(second.rgb == first.rgb) << "the capture's pictures made again differ";
  EXPECT_EQ(edge.madeSize(), onScreen);
  EXPECT_TRUE(frame().rgb == before.rgb) << "the screen after captures";
  // Two empty captures would be equal too; this shows that the sprite really is in them.
  EXPECT_EQ(pixel(first, 102, 640), kWhite);
}

TEST_F(RenderTest, OnlySizesTheKeptRecordDoesNotDrawAreForgotten) {
  // A size the screen draws too stays when the capture drew it as well.
  auto both = plat::Sprite::fromSvgText(flatSvg("#ffffff"), "both"), once = plat::Sprite::fromSvgText(flatSvg("#ff0000"), "once");
  const plat::PixelSize size{64, 64};
  // The pictures are made before anything is recorded, so that a later false from rasterised() can
  // only mean they were forgotten.
  ASSERT_NE(both->raster(size), nullptr);
  ASSERT_NE(once->raster(size), nullptr);
  const plat::Vec2 q[4] = {{0, 0}, {64, 0}, {64, 64}, {0, 64}};
  plat::DrawRecord screen, capture;
  screen.reset(720, 1280);
  // Twice the screen each way, as for a capture. The sprites are still recorded at 64 x 64 in both
  // records, because it is the size of the sprite's picture that decides what is kept.
  capture.reset(1440, 2560);
  screen.quadAt(both.get(), size, q, {0, 0}, {1, 1}, {1, 1, 1, 1});
  capture.quadAt(both.get(), size, q, {0, 0}, {1, 1}, {1, 1, 1, 1});
  // once is recorded for the capture alone, so nothing on the screen needs its picture.
  capture.quadAt(once.get(), size, q, {0, 0}, {1, 1}, {1, 1, 1, 1});
  // Fixed pixels cannot be made again.
  plat::Picture grey;
  grey.width = grey.height = 8;
  grey.rgb.assign(8 * 8 * 3, 128);
  auto bitmap = plat::Sprite::fromPicture(grey);
  // Like once, the bitmap is missing from the screen's record, yet it must survive: it has no SVG
  // text to be drawn from anew.
  capture.quadAt(bitmap.get(), {8, 8}, q, {0, 0}, {1, 1}, {1, 1, 1, 1});
  // Called on the record whose pictures may go, with the record to keep as the argument. Swapped
  // round, nothing of the capture's would be dropped.
  capture.forgetSizesNotIn(screen);
  EXPECT_TRUE(both->rasterised()) << "drawn on the screen as well";
  EXPECT_FALSE(once->rasterised());
  EXPECT_NE(bitmap->raster({8, 8}), nullptr);
}

TEST_F(RenderTest, CaptureCutsOutTheViewport) {
  // The viewport is the bottom-right quarter; red sits in it, blue outside.
  load(std::string(kCameraNode) + "viewport = {x = 0.5, y = 0, width = 0.5, height = 0.5}\n" +
       spriteNode("Red", "red.svg", 0, "", "(1.5, -2.5, 0)") + spriteNode("Blue", "blue.svg", 0, "", "(-1.5, 2.5, 0)"));
  const auto& camera = engine.require("Main Camera").require<plat::Camera>();
  // Half of 720 by half of 1280: the size follows the viewport, not the screen.
  EXPECT_EQ(camera.pixelWidth(), 360);
  EXPECT_EQ(camera.pixelHeight(), 640);
  const plat::Picture shot = camera.captureRgb();
  ASSERT_EQ(shot.width, 360);
  ASSERT_EQ(shot.height, 640);
  // Red's centre, design (552, 960), is (192, 320) in the cut.
  EXPECT_EQ(pixel(shot, 192, 320), kRed);
  // The cut's own corner, design (365, 645), which neither sprite reaches.
  EXPECT_EQ(pixel(shot, 5, 5), kBackground);
  // Goes through the whole cut for a pixel with much blue and little red, which would be a piece
  // of the blue sprite. Both background grey and red pass, since neither has blue above 128.
  for (size_t i = 0; i < shot.rgb.size(); i += 3) ASSERT_FALSE(shot.rgb[i + 2] > 128 && shot.rgb[i] < 128) << i / 3;
}

TEST_F(RenderTest, CameraPositionAndSizeFrameTheWorld) {
  // Red stands where the camera does, at (2, 1), and blue 4 units to its right.
  load("[node name=\"Cam\"]\nposition = (2, 1, 0)\n[component type=\"Camera\"]\northographicSize = 10\n" +
       spriteNode("Red", "red.svg", 0, "", "(2, 1, 0)") + spriteNode("Blue", "blue.svg", 0, "", "(6, 1, 0)"));
  const auto f = frame();
  // Twice the half-height: 64 pixels a unit, centred on the camera.
  EXPECT_EQ(pixel(f, 360, 640), kRed);
  // At 64 pixels a unit the 4 units are 256 pixels, so blue's centre is at x 616.
  EXPECT_EQ(pixel(f, 360 + 4 * 64, 640), kBlue);
  // Red now reaches only 32 pixels from the centre. At the usual 128 pixels a unit it would reach
  // 64 and cover this point.
  EXPECT_EQ(pixel(f, 360 + 40, 640), Rgb({0, 0, 0}));
}
