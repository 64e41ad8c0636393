// Redrawing only the parts of a frame that changed: the record of the last
// frame tells where the next one differs, and a replay clipped to those parts
// leaves the same pixels as drawing the whole frame again.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/render/draw_record.h"
#include "platform/render/graphics.h"
#include "platform/render/sprite.h"
#include "render_fixture.h"

using namespace testing_support;

namespace {
using plat::PixelRect;
using plat::Vec2;

constexpr int kW = 360, kH = 640;
constexpr long kDesignArea = 720L * 1280;

bool covers(const std::vector<PixelRect>& parts, int x, int y) {
  for (const PixelRect& r : parts)
    if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
  return false;
}

long area(const std::vector<PixelRect>& parts) {
  long a = 0;
  for (const PixelRect& r : parts) a += static_cast<long>(r.w) * r.h;
  return a;
}

// A picture with detail everywhere, so a pixel drawn from the wrong place shows.
plat::Picture pattern(int w, int h, int seed) {
  plat::Picture p;
  p.width = w;
  p.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      p.rgb.push_back(static_cast<uint8_t>((x * 7 + y * 3 + seed) * 5));
      p.rgb.push_back(static_cast<uint8_t>((x ^ y) * 11 + seed));
      p.rgb.push_back(static_cast<uint8_t>(((x / 3 + y / 5) & 1) ? 230 : 20));
    }
  return p;
}

// What one frame shows; each field moves something a step function can change.
struct State {
  Vec2 ball{40.3f, 100.7f};   // a round sprite with soft edges
  float turn = 0.3f;          // radians, a striped sprite turned about its centre
  float stretch = 1.0f;       // the stretched picture's scale about its centre
  bool extra = false;         // a call in the middle of the frame, there or not
  float veil = 0.4f;          // alpha of a plain veil over part of the screen
  Vec2 fan{250, 500};         // a fan of triangles
  plat::Color background{0.1f, 0.1f, 0.2f, 1};
};

class RedrawPartsTest : public ::testing::Test {
 protected:
  RedrawPartsTest()
      : backdrop(plat::Sprite::fromPicture(pattern(kW, kH, 1), "backdrop")),
        photo(plat::Sprite::fromPicture(pattern(90, 70, 50), "photo")),
        ball(plat::Sprite::fromSvgText(
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">"
            "<circle cx=\"32\" cy=\"32\" r=\"29\" fill=\"#f0c020\" fill-opacity=\"0.8\"/>"
            "<circle cx=\"24\" cy=\"22\" r=\"9\" fill=\"#ffffff\"/></svg>",
            "ball")),
        stripes(plat::Sprite::fromSvgText(
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"80\" height=\"40\" viewBox=\"0 0 80 40\">"
            "<rect width=\"80\" height=\"40\" fill=\"#2040e0\"/><rect x=\"10\" width=\"10\" height=\"40\" "
            "fill=\"#e02040\"/><rect x=\"50\" width=\"10\" height=\"40\" fill=\"#20e040\" opacity=\"0.5\"/></svg>",
            "stripes")) {}

  static void quad(plat::Renderer& r, plat::Sprite* s, plat::PixelSize size, Vec2 centre, Vec2 half, float turn,
                   plat::Color tint = {1, 1, 1, 1}) {
    const float c = std::cos(turn), sn = std::sin(turn);
    auto at = [&](float x, float y) { return Vec2{centre.x + x * c - y * sn, centre.y + x * sn + y * c}; };
    const Vec2 q[4] = {at(-half.x, -half.y), at(half.x, -half.y), at(half.x, half.y), at(-half.x, half.y)};
    r.quadAt(s, size, q, {0, 0}, {1, 1}, tint);
  }

  // The frame as the game would draw it: calls in a fixed order.
  void draw(plat::Renderer& r, const State& s) {
    r.begin(s.background);
    quad(r, backdrop.get(), {kW, kH}, {kW / 2.0f, kH / 2.0f}, {kW / 2.0f, kH / 2.0f}, 0);
    // Stretched, not turned: the blit that cannot be cut anywhere.
    quad(r, photo.get(), {90, 70}, {180, 300}, {45 * s.stretch * 1.4f, 35 * s.stretch * 1.4f}, 0);
    if (s.extra) quad(r, nullptr, {}, {200, 200}, {30, 20}, 0, {0.2f, 0.9f, 0.3f, 0.7f});
    quad(r, stripes.get(), {80, 40}, {120, 420}, {40, 20}, s.turn);
    quad(r, ball.get(), {50, 50}, s.ball, {25.5f, 25.5f}, 0);
    quad(r, nullptr, {}, {300, 80}, {60, 40}, 0, {1, 1, 1, s.veil});
    std::vector<plat::Vertex> v{{s.fan, {0.5f, 0.5f}, {1, 0, 0, 0.8f}}};
    for (int i = 0; i < 6; ++i) {
      const float a = static_cast<float>(i) * 1.2f;
      v.push_back({{s.fan.x + 30 * std::cos(a), s.fan.y + 30 * std::sin(a)}, {0, 0}, {0, 0, 1, 0.6f}});
    }
    std::vector<int> idx;
    for (int i = 1; i < 6; ++i) idx.insert(idx.end(), {0, i, i + 1});
    r.trianglesAt(ball.get(), {50, 50}, v, idx);
  }

  plat::DrawRecord record(const State& s, int w = kW, int h = kH) {
    plat::DrawRecord r;
    r.reset(w, h);
    draw(r, s);
    return r;
  }

  std::shared_ptr<plat::Sprite> backdrop, photo, ball, stripes;
};

// Where a change is found, for each kind of change: the parts cover the call
// as it was and as it is, and keep away from what did not change.
TEST_F(RedrawPartsTest, ChangesAreFoundWhereTheCallsDiffer) {
  const State before;
  struct Case {
    const char* what;
    std::function<void(State&)> change;
    bool whole;
    std::vector<Vec2> inside, outside;
  };
  const Case cases[] = {
      {"the ball moved", [](State& s) { s.ball = {60.3f, 130.2f}; }, false,
       {{40, 100}, {85, 155}, {15, 76}}, {{300, 600}, {180, 300}, {12, 70}}},
      {"a call inserted", [](State& s) { s.extra = true; }, false, {{171, 181}, {229, 219}}, {{164, 176}, {40, 100}}},
      {"the stripes turned", [](State& s) { s.turn = 0.5f; }, false, {{120, 420}, {82, 420}}, {{40, 100}, {250, 500}}},
      {"the veil faded", [](State& s) { s.veil = 0.5f; }, false, {{300, 80}, {241, 41}}, {{237, 80}, {40, 100}}},
      // The calls between two changes are left alone, however large.
      {"a call inserted and a later one changed", [](State& s) { s.extra = true, s.veil = 0.5f; }, false,
       {{200, 200}, {300, 80}}, {{120, 420}, {40, 100}, {10, 600}}},
      {"the fan moved", [](State& s) { s.fan = {252, 500}; }, false, {{250, 500}, {281, 500}}, {{120, 420}}},
      {"the background colour", [](State& s) { s.background = {0.2f, 0.1f, 0.1f, 1}; }, true, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    State after = before;
    c.change(after);
    const auto parts = record(after).changesSince(record(before));
    ASSERT_FALSE(parts.empty());
    if (c.whole) {
      EXPECT_EQ(parts, (std::vector<PixelRect>{PixelRect{0, 0, kW, kH}}));
      continue;
    }
    EXPECT_LT(area(parts), kW * kH / 4);
    for (Vec2 p : c.inside) EXPECT_TRUE(covers(parts, static_cast<int>(p.x), static_cast<int>(p.y))) << p.x << "," << p.y;
    for (Vec2 p : c.outside) EXPECT_FALSE(covers(parts, static_cast<int>(p.x), static_cast<int>(p.y))) << p.x << "," << p.y;
  }
  // A call taken away is found where it was.
  State with = before;
  with.extra = true;
  const auto removed = record(before).changesSince(record(with));
  EXPECT_TRUE(covers(removed, 200, 200) && covers(removed, 171, 181));
  EXPECT_FALSE(covers(removed, 40, 100));
  EXPECT_TRUE(record(before).changesSince(record(before)).empty()) << "nothing changed";
  EXPECT_EQ(record(before, kW, kH + 2).changesSince(record(before)), (std::vector<PixelRect>{PixelRect{0, 0, kW, kH + 2}}))
      << "a new size";
}

// The stretched picture's blit rounds a cut source to whole pixels, so a
// change beside it takes it in whole; a target that clips exactly (a GPU's
// scissor) cuts it like any other call.
TEST_F(RedrawPartsTest, APartThatCutsAStretchedPictureTakesItWholeUnlessTheTargetClipsExactly) {
  // The picture covers 117..243 x 251..349; the ball moves onto its top edge.
  State before, after;
  after.ball = {150.0f, 260.0f};
  for (const bool exact : {false, true}) {
    SCOPED_TRACE(exact ? "clipped exactly" : "clipped by a blit");
    const auto parts = record(after).changesSince(record(before), exact);
    EXPECT_TRUE(covers(parts, 150, 262)) << "where the ball went";
    EXPECT_EQ(covers(parts, 118, 252) && covers(parts, 242, 348), !exact) << "the picture's far corners";
  }
}

// The key property: a screen kept between frames and redrawn only in the
// changed parts shows, after every step, what drawing it whole shows.
TEST_F(RedrawPartsTest, RedrawingThePartsLeavesThePixelsOfAWholeRedraw) {
  auto kept = plat::makeSurfaceRenderer(kW, kH);
  State s;
  plat::DrawRecord last = record(s);
  last.replay(*kept);
  const std::function<void(State&)> steps[] = {
      [](State& st) { st.ball = {60.6f, 140.1f}; },
      [](State& st) { st.ball = {150.2f, 262.9f}; },  // onto the stretched picture's edge
      [](State& st) { st.stretch = 1.03f; },
      [](State& st) { st.stretch = 1.06f, st.ball = {170.5f, 300.5f}; },
      [](State& st) { st.extra = true; },
      [](State& st) { st.turn = 0.9f; },
      [](State& st) { st.extra = false, st.veil = 0.7f; },
      [](State& st) { st.fan = {120.5f, 430.25f}; },  // over the turned stripes
      [](State& st) { st.turn = -0.4f, st.ball = {1.5f, 2.5f}; },  // to the corner, partly off screen
      [](State& st) { st.ball = {358.0f, 639.0f}, st.stretch = 1.0f; },
      [](State& st) { st.background = {0.3f, 0.3f, 0.1f, 1}; },
      [](State& st) { st.ball = {200.0f, 200.0f}; },
  };
  std::vector<std::function<void(State&)>> all(std::begin(steps), std::end(steps));
  // The stripes turning and the ball drifting by fractions of a pixel: the
  // edges of turned and filtered copies reach past their corners' pixels.
  for (int i = 1; i <= 12; ++i)
    all.push_back([i](State& st) {
      st.turn = 0.37f * static_cast<float>(i);
      st.ball = {100.0f + 0.37f * static_cast<float>(i), 420.0f - 0.61f * static_cast<float>(i)};
    });
  int step = 0;
  for (const auto& change : all) {
    ++step;
    change(s);
    plat::DrawRecord now = record(s);
    const auto parts = now.changesSince(last);
    ASSERT_FALSE(parts.empty()) << "step " << step;
    now.replay(*kept, parts);
    auto fresh = plat::makeSurfaceRenderer(kW, kH);
    now.replay(*fresh);
    const plat::Picture a = kept->read({0, 0, kW, kH}), b = fresh->read({0, 0, kW, kH});
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (!(pixel(a, x, y) == pixel(b, x, y)) && differing++ == 0) firstX = x, firstY = y;
    EXPECT_EQ(differing, 0) << "step " << step << ": first at " << firstX << "," << firstY;
    last = std::move(now);
  }
}

// Starting a frame under a clip fills only the clip: the letterbox black and
// the screen area's colour, nothing outside it.
TEST(RedrawParts, BeginUnderAClipKeepsToTheClip) {
  // Wider than 9:16: bars left and right of the screen area.
  auto target = plat::makeSurfaceRenderer(500, 640);
  const PixelRect a = target->screenArea();
  ASSERT_GT(a.x, 20);
  target->begin({1, 0, 0, 1});
  target->clip(PixelRect{a.x - 20, 100, 60, 50});
  target->begin({0, 1, 0, 1});
  target->clip(std::nullopt);
  const plat::Picture p = target->read({0, 0, 500, 640});
  EXPECT_EQ(pixel(p, a.x - 10, 120), (Rgb{0, 0, 0})) << "the bar inside the clip";
  EXPECT_EQ(pixel(p, a.x + 10, 120), (Rgb{0, 255, 0})) << "the area inside the clip";
  EXPECT_EQ(pixel(p, a.x + 10, 160), (Rgb{255, 0, 0})) << "below the clip";
  EXPECT_EQ(pixel(p, a.x + 50, 120), (Rgb{255, 0, 0})) << "right of the clip";
  EXPECT_EQ(pixel(p, a.x - 10, 300), (Rgb{0, 0, 0})) << "the bar outside the clip";
}

class RedrawPartsGame : public RenderTest {
 protected:
  plat::Graphics& graphics() { return engine.service<plat::Graphics>(); }
};

// Through the engine: a moved sprite redraws a part of the screen, which then
// holds what a whole redraw of the same frame holds.
TEST_F(RedrawPartsGame, AMovedSpriteRedrawsAPartOfTheScreen) {
  load(std::string(kCameraNode) + "[node name=\"A\"]\n[component type=\"SpriteRenderer\"]\nsprite = res(\"red.svg\")\n" +
       "[node name=\"B\"]\nposition = (1.5, 2, 0)\n[component type=\"SpriteRenderer\"]\nsprite = res(\"blue.svg\")\n");
  ASSERT_TRUE(graphics().drawChanges());
  graphics().present();
  for (int i = 1; i <= 3; ++i) {
    engine.require("A").setLocalPosition({0.13f * static_cast<float>(i), -0.07f * static_cast<float>(i), 0});
    engine.frame(1.0 / 60);
    ASSERT_TRUE(graphics().drawChanges());
    const std::vector<PixelRect> parts = graphics().changed();
    graphics().present();
    EXPECT_TRUE(graphics().changed().empty()) << "a present shows the parts";
    ASSERT_FALSE(parts.empty());
    EXPECT_LT(area(parts), kDesignArea / 8) << "step " << i;
    // Sprite B, two units up and right, is not redrawn.
    EXPECT_FALSE(covers(parts, 360 + 192, 640 - 256));
    const plat::PixelRect whole = graphics().screen().screenArea();
    const plat::Picture partly = graphics().screen().read(whole);
    graphics().invalidate();
    ASSERT_TRUE(graphics().drawChanges());
    EXPECT_EQ(graphics().changed(), (std::vector<PixelRect>{whole})) << "an invalidated screen is drawn whole";
    graphics().present();
    EXPECT_EQ(graphics().screen().read(whole).rgb, partly.rgb) << "step " << i;
  }
}

}  // namespace
