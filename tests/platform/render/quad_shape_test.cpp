// Which quads the renderer blits at their source's size and which SDL scales:
// the draw record takes the same answer to know what a clip would cut.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "platform/render/quad_shape.h"

using namespace plat;

namespace {

using Corners = std::array<Vec2, 4>;

// A w x h rectangle with its top-left corner at (x, y), turned by `degrees` about that corner.
Corners turned(float x, float y, float w, float h, float degrees) {
  const float r = degrees * 3.14159265f / 180.0f, c = std::cos(r), s = std::sin(r);
  const Vec2 o{x, y}, across{w * c, w * s}, down{-h * s, h * c};
  return {o, o + across, o + across + down, o + down};
}

struct ShapeCase {
  std::string name;
  Corners q;
  bool onAxes, rectangle;
};

TEST(QuadShape, TellsUnturnedRectanglesFromTurnedOnesAndOtherShapes) {
  const ShapeCase cases[] = {
      {"unturned", turned(10.3f, 20.7f, 100, 50, 0), true, true},
      {"mirrored across", {{{110, 0}, {10, 0}, {10, 40}, {110, 40}}}, true, true},
      {"upside down", {{{0, 40}, {60, 40}, {60, 0}, {0, 0}}}, true, true},
      {"turned", turned(50, 50, 80, 30, 30), false, true},
      {"a hair turned", turned(50, 50, 80, 30, 0.05f), false, true},
      // Right angles to a hundredth of a pixel per pixel, sides along the axes to a hundredth.
      {"sheared by a fiftieth", {{{0, 0}, {60, 0}, {60.02f, 40}, {0.02f, 40}}}, false, true},
      {"a corner off by a fiftieth", {{{0, 0}, {60, 0}, {60.02f, 40}, {0, 40}}}, false, false},
      {"sheared", {{{0, 0}, {60, 0}, {70, 40}, {10, 40}}}, false, false},
      {"a trapezium", {{{0, 0}, {60, 0}, {50, 40}, {10, 40}}}, false, false},
      {"thinner than a pixel", turned(5, 5, 0.5f, 40, 20), false, false},
  };
  for (const ShapeCase& c : cases) {
    EXPECT_EQ(axisAligned(c.q.data()), c.onAxes) << c.name;
    EXPECT_EQ(rectangular(c.q.data()), c.rectangle) << c.name;
  }
}

struct SizeCase {
  std::string name;
  float w, h;  // the quad's sides in output pixels
  Vec2 uvMin, uvMax;
  PixelSize picture;
  PixelRect source;
  bool atSize;
};

TEST(QuadShape, AQuadWithinAPixelOfItsSourceIsDrawnAtTheSourceSize) {
  const SizeCase cases[] = {
      {"exact", 100, 50, {0, 0}, {1, 1}, {100, 50}, {0, 0, 100, 50}, true},
      {"just under a pixel wider", 100.9f, 50, {0, 0}, {1, 1}, {100, 50}, {0, 0, 100, 50}, true},
      {"a pixel wider", 101, 50, {0, 0}, {1, 1}, {100, 50}, {0, 0, 100, 50}, false},
      {"just under a pixel shorter", 100, 49.05f, {0, 0}, {1, 1}, {100, 50}, {0, 0, 100, 50}, true},
      {"more than a pixel shorter", 100, 48.9f, {0, 0}, {1, 1}, {100, 50}, {0, 0, 100, 50}, false},
      {"twice the size", 200, 100, {0, 0}, {1, 1}, {100, 50}, {0, 0, 100, 50}, false},
      {"mirrored by its uvs", 100, 50, {1, 1}, {0, 0}, {100, 50}, {0, 0, 100, 50}, true},
      // Halves round away from zero: 2.5 to 3, 7.5 to 8.
      {"a middle part", 5, 4, {0.25f, 0.25f}, {0.75f, 0.75f}, {10, 8}, {3, 2, 5, 4}, true},
      {"a part that rounds up", 9.2f, 8, {0.04f, 0}, {0.96f, 1}, {10, 8}, {0, 0, 10, 8}, true},
      {"no width at all", 1, 8, {0.5f, 0}, {0.5f, 1}, {100, 8}, {50, 0, 1, 8}, true},
  };
  for (const SizeCase& c : cases) {
    const PixelRect s = sourcePixels(c.uvMin, c.uvMax, c.picture);
    EXPECT_TRUE(s.x == c.source.x && s.y == c.source.y && s.w == c.source.w && s.h == c.source.h)
        << c.name << ": " << s.x << "," << s.y << " " << s.w << "x" << s.h;
    const Corners q = turned(7.4f, 3.6f, c.w, c.h, 0);
    EXPECT_EQ(atSourceSize(drawnSides(q.data(), s), s), c.atSize) << c.name;
  }
}

}  // namespace
