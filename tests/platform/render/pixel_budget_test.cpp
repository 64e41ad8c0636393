// One budget for every kept picture: past it the least recently used go
// first, whichever cache holds them, never those of the frame being drawn;
// and a sprite keeps the few sizes it is drawn at, serving one a pixel or
// two off from those made.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/pixel_budget.h"
#include "platform/render/sprite.h"
#include "render_fixture.h"

using plat::PixelSize;
using plat::Sprite;

namespace {

// A cache of named pieces, each of some bytes, last used in some frame.
class Pieces : public plat::PixelCache {
 public:
  struct Piece {
    std::string name;
    int64_t bytes;
    uint64_t used;
  };
  explicit Pieces(std::vector<Piece> pieces) : pieces_(std::move(pieces)) {}
  int64_t keptBytes() const override {
    int64_t b = 0;
    for (const Piece& p : pieces_) b += p.bytes;
    return b;
  }
  std::optional<uint64_t> oldestUse() const override {
    if (pieces_.empty()) return std::nullopt;
    return oldest()->used;
  }
  void dropOldest() override {
    dropped->push_back(oldest()->name);
    pieces_.erase(oldest());
  }
  std::vector<std::string>* dropped = nullptr;

 private:
  std::vector<Piece>::const_iterator oldest() const {
    return std::min_element(pieces_.begin(), pieces_.end(), [](const Piece& a, const Piece& b) { return a.used < b.used; });
  }
  std::vector<Piece> pieces_;
};

TEST(PixelBudget, TheLeastRecentlyUsedGoFirstFromWhicheverCacheAndThoseInUseStay) {
  for (int i = 0; i < 4; ++i) plat::advancePixelClock();  // frames enough to have been used before
  const uint64_t now = plat::pixelClock();
  struct Case {
    const char* name;
    int64_t limit;
    std::vector<std::string> dropped;
  };
  // Sprites: a (3 frames ago, 40), b (now, 50); textures: c (2 ago, 30), d (1 ago, 20).
  const Case cases[] = {
      {"under the budget", 140, {}},
      {"one over", 139, {"a"}},
      {"across the caches in order of use", 60, {"a", "c", "d"}},
      {"what is in use stays past the budget", 10, {"a", "c", "d"}},
  };
  for (const Case& c : cases) {
    Pieces sprites({{"a", 40, now - 3}, {"b", 50, now}});
    Pieces textures({{"c", 30, now - 2}, {"d", 20, now - 1}});
    std::vector<std::string> dropped;
    sprites.dropped = textures.dropped = &dropped;
    plat::fitPixelBudget({&sprites, &textures}, c.limit);
    EXPECT_EQ(dropped, c.dropped) << c.name;
  }
}

class SpriteSizes : public ::testing::Test {
 protected:
  testing_support::TempDir dir;
  plat::Engine engine{testing_support::configIn(dir)};
  std::shared_ptr<Sprite> sprite(int side) {
    return Sprite::fromSvgText(testing_support::flatSvg("#ff8000", side, side), "flat");
  }
  uint64_t waited() const { return Sprite::rasterCounts().waited; }
};

TEST_F(SpriteSizes, ASmallSpriteKeepsTheFewSizesItIsDrawnAtAndALargeOneTwo) {
  struct Case {
    const char* name;
    int side;
    std::vector<int> drawn;       // sides made in turn
    std::vector<int> kept, gone;  // then asked for again
  };
  const Case cases[] = {
      {"a slot at five sizes", 128, {127, 128, 129, 130, 135}, {127, 128, 129, 130, 135}, {}},
      {"a background at three", 720, {1400, 1350, 1300}, {1350, 1300}, {1400}},
      {"more sizes than may be kept", 16, {10, 11, 12, 13, 14, 15, 16}, {11, 16}, {10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = sprite(c.side);
    for (const int side : c.drawn) ASSERT_NE(s->raster({side, side}), nullptr);
    for (const int side : c.kept) {
      const uint64_t before = waited();
      s->raster({side, side});
      EXPECT_EQ(waited(), before) << side << " was made again";
    }
    for (const int side : c.gone) {
      const uint64_t before = waited();
      s->raster({side, side});
      EXPECT_EQ(waited(), before + 1) << side << " was still kept";
    }
  }
}

TEST_F(SpriteSizes, AChangingSizeAPixelOrTwoFromOneMadeIsDrawnFromItUntilItHolds) {
  struct Case {
    const char* name;
    PixelSize wanted;
    bool settle;
    PixelSize whileChanging;
  };
  const PixelSize made{100, 100};
  const Case cases[] = {
      {"two pixels larger", {102, 102}, true, made},
      {"a pixel smaller one way", {100, 99}, true, made},
      {"three pixels off", {103, 100}, true, {103, 100}},  // not snapped: `base`, here the size asked
      {"exact sizes asked for", {101, 101}, false, {101, 101}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = sprite(100);
    ASSERT_NE(s->raster(made), nullptr);
    EXPECT_EQ(s->drawSize(c.wanted, c.wanted, c.settle, 1), c.whileChanging);
    // Held, it gets its own pixels: the window shows what a screenshot does.
    PixelSize drawn{};
    for (int i = 1; i < Sprite::kFramesToSettle; ++i) drawn = s->drawSize(c.wanted, c.wanted, c.settle, 1 + i);
    EXPECT_EQ(drawn, c.wanted);
  }
}

}  // namespace
