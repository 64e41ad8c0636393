// The software backend keeps scaled and turned copies of sprites and blits
// them unscaled: every pixel must be what drawing the sprite itself gives,
// old pixels must never show, and the copies must stay within their budget.
// A sprite drawn at its own size is blitted from its raster, with no texture:
// again every pixel must be what drawing its texture gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/media/sdl/sdl_raster.h"
#include "platform/render/sdl/sdl_renderer.h"
#include "platform/render/sdl/sdl_sprite.h"
#include "platform/render/sprite.h"

namespace {

constexpr int kWidth = 320, kHeight = 240;

// Colours and alpha that change along both axes and in steps, so that a
// shift, a mirror or a different scale shows.
plat::sdl::SurfacePtr patternSurface(int w, int h, uint32_t seed, bool opaque) {
  plat::sdl::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t r = (x * 255 / w) ^ seed, g = (y * 255 / h + seed * 3) & 0xff, b = ((x / 7 + y / 5) * 37) & 0xff;
      // Opaque edges show where a turned copy would be cut short.
      const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      const uint32_t a = opaque || edge ? 255 : ((x / 9 + y / 11) % 3 == 0 ? 0 : (x * 3 + y * 5 + seed) % 256);
      static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = a << 24 | (r & 0xff) << 16 | g << 8 | b;
    }
  return s;
}

std::shared_ptr<plat::Sprite> pattern(int w, int h, uint32_t seed, bool opaque = false) {
  return plat::spriteFromSurface(patternSurface(w, h, seed, opaque), 1.0f, "pattern " + std::to_string(seed));
}

// The same pixels kept in bands of these many rows, as a large picture is.
std::shared_ptr<plat::Sprite> inBands(const SDL_Surface& whole, std::initializer_list<int> rows) {
  auto raster = std::make_unique<plat::Raster>();
  int top = 0;
  for (int n : rows) {
    plat::sdl::SurfacePtr band(SDL_CreateRGBSurfaceWithFormat(0, whole.w, n, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < n; ++y)
      std::memcpy(static_cast<uint8_t*>(band->pixels) + static_cast<ptrdiff_t>(y) * band->pitch,
                  static_cast<const uint8_t*>(whole.pixels) + static_cast<ptrdiff_t>(top + y) * whole.pitch,
                  static_cast<size_t>(whole.w) * 4);
    raster->bands.push_back({nullptr, std::move(band)});
    top += n;
  }
  return plat::Sprite::fromRaster(std::move(raster), whole.w, top, 1.0f, "in bands");
}

plat::SdlRenderer& sdlOf(std::unique_ptr<plat::Renderer>& r) { return dynamic_cast<plat::SdlRenderer&>(*r); }

// Where two frames differ first, as text.
std::string firstDifference(const plat::Picture& a, const plat::Picture& b) {
  for (size_t i = 0; i < a.rgb.size(); ++i)
    if (a.rgb[i] != b.rgb[i]) {
      const size_t px = i / 3;
      return "at (" + std::to_string(px % kWidth) + ", " + std::to_string(px / kWidth) + ") channel " +
             std::to_string(i % 3) + ": " + std::to_string(a.rgb[i]) + " instead of " + std::to_string(b.rgb[i]);
    }
  return "none";
}

// One draw: the top-left corner, the size, the turn (radians, clockwise on
// screen) and how the picture is mirrored and tinted.
struct Draw {
  const char* what;
  float x, y, w, h, turn = 0;
  bool mirrorU = false, mirrorV = false, mirroredQuad = false;
  plat::Color tint{1, 1, 1, 1};
  float u1 = 1;  // the right edge of the part shown
  int sprite = 0;
};

class KeptCopiesTest : public ::testing::Test {
 protected:
  KeptCopiesTest()
      : kept(plat::makeSurfaceRenderer(kWidth, kHeight)), plain(plat::makeSurfaceRenderer(kWidth, kHeight)) {
    sdlOf(plain).keepCopies(false);
  }

  // Draws over an opaque background drawn at its own size (never a copy).
  void draw(plat::Renderer& r, const Draw& d) {
    r.begin({0.1f, 0.2f, 0.3f, 1});
    const plat::Vec2 bq[4] = {{0, 0}, {kWidth, 0}, {kWidth, kHeight}, {0, kHeight}};
    r.quadAt(background.get(), {kWidth, kHeight}, bq, {0, 0}, {1, 1}, {1, 1, 1, 1});
    const plat::Vec2 p{d.x, d.y}, u = plat::Vec2{std::cos(d.turn), std::sin(d.turn)} * d.w,
                     v = plat::Vec2{-std::sin(d.turn), std::cos(d.turn)} * d.h;
    plat::Vec2 q[4] = {p, p + u, p + u + v, p + v};
    if (d.mirroredQuad) {
      std::swap(q[0], q[1]);
      std::swap(q[2], q[3]);
    }
    plat::Vec2 uvMin{0, 0}, uvMax{d.u1, 1};
    if (d.mirrorU) std::swap(uvMin.x, uvMax.x);
    if (d.mirrorV) std::swap(uvMin.y, uvMax.y);
    plat::Sprite* s = sprites[d.sprite].get();
    r.quadAt(s, {static_cast<int>(s->width()), static_cast<int>(s->height())}, q, uvMin, uvMax, d.tint);
  }
  plat::Picture frame(std::unique_ptr<plat::Renderer>& r, const Draw& d, int times) {
    for (int i = 0; i < times; ++i) draw(*r, d);
    return r->read({0, 0, kWidth, kHeight});
  }
  std::shared_ptr<plat::Sprite> background = pattern(kWidth, kHeight, 5, true);
  std::shared_ptr<plat::Sprite> sprites[2] = {pattern(96, 64, 1), pattern(96, 64, 77)};
  std::unique_ptr<plat::Renderer> kept, plain;
};

TEST_F(KeptCopiesTest, CopiesDrawExactlyTheSpriteItself) {
  // In one sequence, so that a copy kept for one draw and wrongly taken for
  // the next shows as well.
  const Draw draws[] = {
      {"half size, turned 0.1", 40.25f, 30.5f, 48, 32, 0.1f},
      {"half size, turned 0.3", 40.25f, 30.5f, 48, 32, 0.3f},
      {"half size, turned 0.6", 40.25f, 30.5f, 48, 32, 0.6f},
      {"another sprite, same draw", 40.25f, 30.5f, 48, 32, 0.6f, false, false, false, {1, 1, 1, 1}, 1, 1},
      {"a sliver further right", 40.75f, 30.5f, 48, 32, 0.6f},
      {"turned back", 120.5f, 100.7f, 48, 32, -0.45f},
      {"a quarter turn", 100, 60, 96, 64, 3.14159265f / 2},
      {"half a turn", 200.3f, 180.6f, 96, 64, 3.14159265f},
      {"grown, fractional size", 60.6f, 20.2f, 151.3f, 97.9f, 0.8f},
      {"small, turned 1.3", 60.6f, 20.2f, 51.05f, 37.05f, 1.3f},
      {"the same whole pixels, turned about another centre", 60.6f, 20.2f, 51.95f, 37.95f, 1.3f},
      {"shrunk unevenly", 10.9f, 150.1f, 37.4f, 51.2f, 0.2f},
      {"mirrored across", 150, 40, 72, 48, 0.35f, true},
      {"mirrored upside down", 150, 40, 72, 48, 0.35f, false, true},
      {"a mirrored quad", 150, 40, 72, 48, 0.35f, false, false, true},
      {"tinted and faded", 90.4f, 70.8f, 60, 40, 0.5f, false, false, false, {1, 0.5f, 0.25f, 0.6f}},
      {"faded only", 90.4f, 70.8f, 60, 40, 0.5f, false, false, false, {1, 1, 1, 0.3f}},
      {"the left part of it", 90.4f, 70.8f, 60, 40, 0.5f, false, false, false, {1, 1, 1, 1}, 0.5f},
      {"off the left and top edges", -20.7f, -12.3f, 80, 50, 0.4f},
      {"off the right and bottom edges", 290.2f, 215.5f, 80, 50, 0.25f},
      {"mostly off the top left corner", -60.3f, -40.7f, 80, 50, 0.15f},
      {"scaled, not turned", 33.3f, 44.4f, 61.7f, 40.2f},
      {"scaled larger, not turned", 33.3f, 44.4f, 130.2f, 81.9f},
      {"scaled, off the left edge", -30.6f, 100.5f, 61.7f, 40.2f},
      {"scaled, off the top edge", 30.6f, -20.6f, 61.7f, 40.2f},
      {"scaled and mirrored", 33.3f, 44.4f, 61.7f, 40.2f, 0, true},
      {"scaled and tinted", 33.3f, 44.4f, 61.7f, 40.2f, 0, false, false, false, {0.2f, 0.9f, 0.6f, 0.7f}},
      {"own size, mirrored", 71.5f, 81.5f, 96, 64, 0, false, true},
  };
  for (const Draw& d : draws) {
    SCOPED_TRACE(d.what);
    const uint64_t blits = sdlOf(kept).copyStats().blits;
    const plat::Picture expected = frame(plain, d, 3), got = frame(kept, d, 3);
    ASSERT_EQ(got.rgb.size(), expected.rgb.size());
    EXPECT_TRUE(got.rgb == expected.rgb) << "first difference " << firstDifference(got, expected);
    EXPECT_GE(sdlOf(kept).copyStats().blits, blits + 2) << "drawn from a copy";
  }
  EXPECT_EQ(sdlOf(plain).copyStats().made, 0u);
}

TEST_F(KeptCopiesTest, APartRedrawnUnderAClipMatchesTheWholeFrame) {
  // Redrawing only what changed must not leave seams: under a clip the kept
  // copy puts down the same pixels as the whole frame did, scaled or turned.
  const Draw draws[] = {{"turned", 40.25f, 30.5f, 150, 100, 0.3f}, {"scaled", 33.3f, 44.4f, 161.7f, 120.2f}};
  for (const Draw& d : draws) {
    SCOPED_TRACE(d.what);
    const plat::Picture whole = frame(kept, d, 3);
    const uint64_t blits = sdlOf(kept).copyStats().blits;
    kept->clip(plat::PixelRect{97, 61, 53, 71});
    draw(*kept, d);
    kept->clip(std::nullopt);
    const plat::Picture redrawn = kept->read({0, 0, kWidth, kHeight});
    EXPECT_TRUE(redrawn.rgb == whole.rgb) << "first difference " << firstDifference(redrawn, whole);
    EXPECT_EQ(sdlOf(kept).copyStats().blits, blits + 1);
  }
}

TEST_F(KeptCopiesTest, ACopyIsMadeOnTheSecondDrawAndThenKept) {
  const Draw d{"turned", 50.5f, 40.5f, 48, 32, 0.3f};
  draw(*kept, d);
  EXPECT_EQ(sdlOf(kept).copyStats().made, 0u) << "a size or turn seen once may be a tween's";
  draw(*kept, d);
  draw(*kept, d);
  draw(*kept, d);
  EXPECT_EQ(sdlOf(kept).copyStats().made, 1u);
  EXPECT_EQ(sdlOf(kept).copyStats().blits, 3u);
}

TEST_F(KeptCopiesTest, CopiesStayWithinTheirBudgetAndTheOftenUsedStay) {
  const Draw often{"often", 50.5f, 40.5f, 48, 32, 0.3f};
  draw(*kept, often);
  draw(*kept, often);
  const size_t one = sdlOf(kept).copyStats().bytes;
  ASSERT_GT(one, 0u);
  sdlOf(kept).limitCopies(5 * one, 8);
  for (int i = 0; i < 20; ++i) {
    const Draw turned{"turned", 50.5f, 40.5f, 48, 32, 0.31f + 0.01f * static_cast<float>(i)};
    draw(*kept, turned);
    draw(*kept, turned);
    draw(*kept, often);
    const auto s = sdlOf(kept).copyStats();
    ASSERT_LE(s.bytes, 5 * one);
    ASSERT_LE(s.keys, 8u);
  }
  // Each turn once, and the one drawn between them never again.
  EXPECT_EQ(sdlOf(kept).copyStats().made, 21u);
  // Sizes seen once (a tween's) are remembered without pixels, and not without end.
  for (int i = 0; i < 50; ++i) draw(*kept, {"growing", 50.5f, 40.5f, 48 + 0.5f * static_cast<float>(i), 32, 0.3f});
  EXPECT_LE(sdlOf(kept).copyStats().keys, 8u);
}

TEST_F(KeptCopiesTest, ASpriteTooLargeToKeepIsDrawnAsItComes) {
  // A quarter of the budget at most for one copy; this one needs more
  // (though less than the whole).
  sdlOf(kept).limitCopies(2 * 200 * 150 * 4, 16);
  const Draw large{"large", 20.5f, 10.5f, 200, 150, 0.2f};
  const plat::Picture expected = frame(plain, large, 3), got = frame(kept, large, 3);
  EXPECT_TRUE(got.rgb == expected.rgb) << "first difference " << firstDifference(got, expected);
  EXPECT_EQ(sdlOf(kept).copyStats().made, 0u);
  EXPECT_EQ(sdlOf(kept).copyStats().bytes, 0u);
}

TEST_F(KeptCopiesTest, QuadsFarOffOrAbsurdlyLargeAreLeftToSdl) {
  // Beyond what a whole-pixel place or size holds, as a camera zoomed in far asks.
  const Draw absurd[] = {{"far off", 5e9f, 10, 48, 32, 0.3f}, {"far up", 10, -5e9f, 48, 32}, {"huge", 10, 10, 1e6f, 48, 0.1f}};
  for (const Draw& d : absurd) {
    SCOPED_TRACE(d.what);
    const plat::Picture expected = frame(plain, d, 3), got = frame(kept, d, 3);
    EXPECT_TRUE(got.rgb == expected.rgb) << "first difference " << firstDifference(got, expected);
  }
  EXPECT_EQ(sdlOf(kept).copyStats().keys, 0u);
}

TEST_F(KeptCopiesTest, CopiesGoWithTheirSpriteAndWithItsOldPixels) {
  const Draw d{"turned", 50.5f, 40.5f, 48, 32, 0.3f, false, false, false, {1, 1, 1, 1}, 1, 1};
  draw(*kept, d);
  draw(*kept, d);
  ASSERT_EQ(sdlOf(kept).copyStats().copies, 1u);
  sprites[1].reset();
  kept->begin({0, 0, 0, 1});
  EXPECT_EQ(sdlOf(kept).copyStats().keys, 0u);
  EXPECT_EQ(sdlOf(kept).copyStats().bytes, 0u);

  // A vector sprite made at a new size hands out new pixels: the copies of
  // the old ones go.
  auto svg = plat::Sprite::fromSvgText(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">"
      "<circle cx=\"32\" cy=\"32\" r=\"30\" fill=\"#ff8000\"/></svg>",
      "circle");
  const plat::Vec2 q[4] = {{40, 10}, {80, 30}, {60, 70}, {20, 50}};
  kept->quadAt(svg.get(), {64, 64}, q, {0, 0}, {1, 1}, {1, 1, 1, 1});
  kept->quadAt(svg.get(), {64, 64}, q, {0, 0}, {1, 1}, {1, 1, 1, 1});
  ASSERT_EQ(sdlOf(kept).copyStats().copies, 1u);
  kept->quadAt(svg.get(), {48, 48}, q, {0, 0}, {1, 1}, {1, 1, 1, 1});
  EXPECT_EQ(sdlOf(kept).copyStats().copies, 0u);
  EXPECT_EQ(sdlOf(kept).copyStats().bytes, 0u);
}

// An own-size draw: the top-left corner, the tint, the part shown, a clip,
// and what else is drawn around it through SDL (whose queued drawing must
// stay in order with the blit).
struct OwnSize {
  const char* what;
  float x, y;
  plat::Color tint{1, 1, 1, 1};
  float u1 = 1, v1 = 1;
  std::optional<plat::PixelRect> clip = std::nullopt;
  float v0 = 0;  // the top edge of the part shown
  bool coloursAround = false;  // translucent plain quads before and after
  bool scaledAround = false;   // the other sprite scaled and turned, before and after
};

class RasterBlitTest : public ::testing::Test {
 protected:
  RasterBlitTest() : blit(plat::makeSurfaceRenderer(kWidth, kHeight)), texture(plat::makeSurfaceRenderer(kWidth, kHeight)) {
    sdlOf(texture).blitRasters(false);
  }

  void colour(plat::Renderer& r, float x, float y, plat::Color c) {
    const plat::Vec2 q[4] = {{x, y}, {x + 150.5f, y}, {x + 150.5f, y + 90.25f}, {x, y + 90.25f}};
    r.quadAt(nullptr, {}, q, {0, 0}, {1, 1}, c);
  }
  void scaled(plat::Renderer& r, float x) {
    const plat::Vec2 q[4] = {{x, 20}, {x + 60, 35}, {x + 50, 75}, {x - 10, 60}};
    r.quadAt(sprites[1].get(), {96, 64}, q, {0, 0}, {1, 1}, {1, 1, 1, 0.8f});
  }
  plat::Picture frame(std::unique_ptr<plat::Renderer>& r, const OwnSize& d) {
    r->clip(d.clip);
    r->begin({0.1f, 0.2f, 0.3f, 1});
    // Larger than the target, over all its edges.
    const float bx = -20.5f, by = -15.25f, bw = kWidth + 40, bh = kHeight + 30;
    const plat::Vec2 bq[4] = {{bx, by}, {bx + bw, by}, {bx + bw, by + bh}, {bx, by + bh}};
    r->quadAt(background.get(), {kWidth + 40, kHeight + 30}, bq, {0, 0}, {1, 1}, {1, 1, 1, 1});
    if (d.coloursAround) colour(*r, d.x - 20, d.y + 10, {0.9f, 0.1f, 0.4f, 0.5f});
    if (d.scaledAround) scaled(*r, d.x + 30);
    const float w = 96 * d.u1, h = 64 * (d.v1 - d.v0);
    const plat::Vec2 q[4] = {{d.x, d.y}, {d.x + w, d.y}, {d.x + w, d.y + h}, {d.x, d.y + h}};
    r->quadAt(sprites[0].get(), {96, 64}, q, {0, d.v0}, {d.u1, d.v1}, d.tint);
    if (d.coloursAround) colour(*r, d.x + 30, d.y - 15, {0.2f, 0.8f, 0.3f, 0.4f});
    if (d.scaledAround) scaled(*r, d.x + 10);
    r->clip(std::nullopt);
    return r->read({0, 0, kWidth, kHeight});
  }

  std::shared_ptr<plat::Sprite> background = pattern(kWidth + 40, kHeight + 30, 5, true);
  std::shared_ptr<plat::Sprite> sprites[2] = {pattern(96, 64, 1), pattern(96, 64, 77)};
  std::unique_ptr<plat::Renderer> blit, texture;
};

TEST_F(RasterBlitTest, AnOwnSizeDrawIsExactlyWhatItsTextureDraws) {
  const OwnSize draws[] = {
      {"on whole pixels", 40, 30},
      {"fractional corner", 40.75f, 30.25f},
      {"off the left and top edges", -20.7f, -12.3f},
      {"off the right and bottom edges", 290.2f, 215.5f},
      {"all but a sliver off the left", -95.5f, 100},
      {"just off the left", -96.5f, 100},
      {"just off the bottom", 100, 240.5f},
      {"tinted and faded", 90.4f, 70.8f, {1, 0.5f, 0.25f, 0.6f}},
      {"faded only", 90.4f, 70.8f, {1, 1, 1, 0.3f}},
      {"the top left part of it", 90.4f, 70.8f, {1, 1, 1, 1}, 0.5f, 0.75f},
      {"the middle rows of it", 90.4f, 70.8f, {1, 1, 1, 1}, 1, 0.75f, std::nullopt, 0.25f},
      {"under a clip", 90.4f, 70.8f, {1, 1, 1, 1}, 1, 1, plat::PixelRect{97, 61, 53, 71}},
      {"under a clip it misses", 200, 150, {1, 1, 1, 1}, 1, 1, plat::PixelRect{10, 10, 40, 40}},
      {"between plain colours", 90.4f, 70.8f, {1, 1, 1, 1}, 1, 1, std::nullopt, 0, true},
      {"between scaled sprites", 90.4f, 70.8f, {1, 1, 1, 0.7f}, 1, 1, std::nullopt, 0, false, true},
      {"both, under a clip", 90.4f, 70.8f, {1, 1, 1, 1}, 1, 1, plat::PixelRect{60, 50, 120, 90}, 0, true, true},
  };
  for (const OwnSize& d : draws) {
    SCOPED_TRACE(d.what);
    const uint64_t blits = sdlOf(blit).rasterBlits();
    const plat::Picture expected = frame(texture, d), got = frame(blit, d);
    ASSERT_EQ(got.rgb.size(), expected.rgb.size());
    EXPECT_TRUE(got.rgb == expected.rgb) << "first difference " << firstDifference(got, expected);
    EXPECT_GE(sdlOf(blit).rasterBlits(), blits + 1) << "the background at least is blitted from its raster";
  }
  EXPECT_EQ(sdlOf(texture).rasterBlits(), 0u);
}

TEST_F(RasterBlitTest, APictureKeptInBandsDrawsAsInOnePiece) {
  // Uneven bands; the draws cut them with a clip, a part shown and the edges.
  const plat::sdl::SurfacePtr whole = patternSurface(96, 64, 1, false);
  sprites[0] = inBands(*whole, {20, 1, 25, 18});
  const OwnSize draws[] = {
      {"whole", 40.75f, 30.25f},
      {"off the top edge", 100.5f, -30.5f},
      {"tinted, under a clip across its bands", 90.4f, 70.8f, {1, 0.5f, 0.25f, 0.6f}, 1, 1, plat::PixelRect{97, 85, 53, 30}},
      {"its upper rows only", 90.4f, 70.8f, {1, 1, 1, 1}, 0.8f, 0.55f},
      {"its lower rows only", 90.4f, 70.8f, {1, 1, 1, 1}, 1, 1, std::nullopt, 0.25f},
      {"between scaled sprites", 90.4f, 70.8f, {1, 1, 1, 1}, 1, 1, std::nullopt, 0, true, true},
  };
  for (const OwnSize& d : draws) {
    SCOPED_TRACE(d.what);
    sprites[1] = inBands(*whole, {40, 24});  // scaled and turned: drawn from its texture
    const plat::Picture banded = frame(blit, d);
    sprites[0] = plat::spriteFromSurface(patternSurface(96, 64, 1, false), 1.0f, "in one piece");
    sprites[1] = plat::spriteFromSurface(patternSurface(96, 64, 1, false), 1.0f, "in one piece");
    const plat::Picture onePiece = frame(texture, d);
    sprites[0] = inBands(*whole, {20, 1, 25, 18});
    EXPECT_TRUE(banded.rgb == onePiece.rgb) << "first difference " << firstDifference(banded, onePiece);
  }
}

TEST(RasterBands, OnlyBandsOfOneWidthInTheRastersFormatMakeASprite) {
  struct Case {
    const char* what;
    int secondWidth;
    uint32_t secondFormat;
    bool made;
  };
  for (const Case& c : {Case{"alike", 10, SDL_PIXELFORMAT_ARGB8888, true},
                        Case{"wider", 12, SDL_PIXELFORMAT_ARGB8888, false},
                        Case{"another format", 10, SDL_PIXELFORMAT_ABGR8888, false}}) {
    SCOPED_TRACE(c.what);
    auto raster = std::make_unique<plat::Raster>();
    raster->bands.push_back({nullptr, plat::sdl::SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, 10, 5, 32, SDL_PIXELFORMAT_ARGB8888))});
    raster->bands.push_back({nullptr, plat::sdl::SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, c.secondWidth, 4, 32, c.secondFormat))});
    if (c.made) EXPECT_NO_THROW(plat::Sprite::fromRaster(std::move(raster), 10, 9, 1.0f, "bands"));
    else EXPECT_THROW(plat::Sprite::fromRaster(std::move(raster), 10, 9, 1.0f, "bands"), std::runtime_error);
  }
}

TEST_F(RasterBlitTest, OnlyASpriteDrawnOtherwiseThanAtItsOwnSizeGetsATexture) {
  // Its pixels are held once: by the sprite.
  frame(blit, {"own size", 40.5f, 30.5f});
  EXPECT_EQ(sdlOf(blit).textureCount(), 0u);
  EXPECT_EQ(sdlOf(blit).rasterBlits(), 2u);
  frame(blit, {"with a scaled one", 40.5f, 30.5f, {1, 1, 1, 1}, 1, 1, std::nullopt, 0, false, true});
  EXPECT_EQ(sdlOf(blit).textureCount(), 1u) << "the scaled one's";
  EXPECT_EQ(sdlOf(texture).textureCount(), 0u) << "nothing drawn yet";
  frame(texture, {"own size", 40.5f, 30.5f});
  EXPECT_EQ(sdlOf(texture).textureCount(), 2u);
}

}  // namespace
