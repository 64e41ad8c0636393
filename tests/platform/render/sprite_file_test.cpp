// An SVG file is checked at load from its start and its end only, and its
// text read when first drawn: the load errors must be those of the whole
// text, and what is drawn must be the file as it is then.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/media/sdl/sdl_raster.h"
#include "platform/render/sprite.h"
#include "render_fixture.h"

using plat::PixelSize;
using plat::Sprite;

namespace {

// A picture of one colour with a long description in its middle, so that
// the file is far longer than what is read of its start and its end.
std::string paddedSvg(const std::string& fill, int w = 64, int h = 64) {
  const std::string ws = std::to_string(w), hs = std::to_string(h);
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + ws + "\" height=\"" + hs + "\" viewBox=\"0 0 " + ws +
         " " + hs + "\">\n<desc>" + std::string(4000, 'x') + "</desc>\n<rect x=\"0\" y=\"0\" width=\"" + ws +
         "\" height=\"" + hs + "\" fill=\"" + fill + "\"/>\n</svg>\n";
}

// The colour in the middle of the picture at `size`, or 0 when nothing is drawn.
uint32_t middle(Sprite& sprite, PixelSize size) {
  const plat::Raster* r = sprite.raster(size);
  if (!r) return 0;
  uint32_t px;
  std::memcpy(&px, r->row(r->height() / 2) + r->width() / 2 * 4, 4);
  return px;
}

// What loading throws, or an empty text.
template <typename Load>
std::string loadError(Load load) {
  try {
    load();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return {};
}

class SpriteFile : public ::testing::Test {
 protected:
  std::filesystem::path write(const std::string& name, const std::string& text) {
    dir.write(name, text);
    return dir.path() / name;
  }
  // Sprites need the engine's SDL set up.
  testing_support::TempDir dir;
  plat::Engine engine{testing_support::configIn(dir)};
};

TEST_F(SpriteFile, ABrokenFileGivesAtLoadTheErrorItsWholeTextGives) {
  const std::string tag = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">";
  const std::string middleText = "<desc>" + std::string(3000, 'y') + "</desc>";
  const struct {
    const char* name;
    std::string text;
    const char* expected;  // empty when it loads
  } cases[] = {
      {"whole", paddedSvg("#ff0000"), ""},
      {"small_whole", "<svg width=\"8\" height=\"4\"/>", ""},
      {"no_tag", "<?xml version=\"1.0\"?>\n" + middleText + "\n", "has no <svg> tag"},
      {"cut_in_its_tag", "<svg width=\"64\" " + std::string(3000, ' ') + "height=\"6", "is truncated inside its <svg> tag"},
      {"cut_short", tag + middleText + "<rect width=\"3\"", "is truncated (it does not end with </svg>)"},
      {"cut_short_small", tag + "<rect/>", "is truncated (it does not end with </svg>)"},
      {"self_closed_then_more", "<svg width=\"8\" height=\"4\"/>" + middleText, "is truncated (it does not end"},
      {"no_size", "<svg xmlns=\"http://www.w3.org/2000/svg\">" + middleText + "</svg>",
       "declares no width and height and no viewBox"},
      {"malformed_viewbox", "<svg viewBox=\"0 0\">" + middleText + "</svg>", "has a malformed viewBox"},
      {"too_large", "<svg width=\"100000\" height=\"100000\">" + middleText + "</svg>",
       "declares a picture too large: 100000x100000"},
      // The tag lies beyond the start that is read, the last word before
      // more blank space than the end that is read: the whole file decides.
      {"tag_after_a_long_comment", "<!--" + std::string(2000, '-') + "-->\n" + tag + middleText + "</svg>", ""},
      {"long_blank_end", tag + middleText + "</svg>" + std::string(500, '\n'), ""},
      {"long_blank_end_cut", tag + middleText + std::string(500, ' '), "is truncated (it does not end with </svg>)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = write(std::string(c.name) + ".svg", c.text);
    const std::string fromFile = loadError([&] { Sprite::fromFile(file); });
    EXPECT_EQ(fromFile, loadError([&] { Sprite::fromSvgText(c.text, file.string()); }));
    if (*c.expected) EXPECT_EQ(fromFile.rfind(file.string() + " " + c.expected, 0), 0u) << fromFile;
    else EXPECT_EQ(fromFile, "");
  }
  EXPECT_EQ(loadError([&] { Sprite::fromFile(dir.path() / "absent.svg"); }),
            "cannot read " + (dir.path() / "absent.svg").string() + ": cannot open it: No such file or directory");
}

TEST_F(SpriteFile, ItsSizeComesFromTheFileAsFromItsText) {
  for (const std::string& text : {paddedSvg("#ff0000", 300, 120), std::string("<svg viewBox=\"5 5 30 20\"></svg>")}) {
    auto file = Sprite::fromFile(write("sized.svg", text));
    auto inMemory = Sprite::fromSvgText(text, "sized");
    EXPECT_EQ(file->width(), inMemory->width());
    EXPECT_EQ(file->height(), inMemory->height());
    EXPECT_GT(file->width(), 0);
  }
}

TEST_F(SpriteFile, TheTextIsReadWhenFirstDrawnNotAtLoad) {
  // Replaced after load by another picture of the same size: the new one is drawn.
  for (const std::string& name : {std::string("swapped.svg"), std::string("swapped_small.svg")}) {
    SCOPED_TRACE(name);
    const bool padded = name == "swapped.svg";
    const std::filesystem::path file = write(name, padded ? paddedSvg("#ff0000") : testing_support::flatSvg("#ff0000", 64, 64));
    auto sprite = Sprite::fromFile(file);
    write(name, padded ? paddedSvg("#0000ff") : testing_support::flatSvg("#0000ff", 64, 64));
    plat::log::Capture cap;
    EXPECT_EQ(middle(*sprite, {64, 64}), 0xff0000ffu);
    // Read once: a later change is not seen by the next size.
    write(name, padded ? paddedSvg("#00ff00") : testing_support::flatSvg("#00ff00", 64, 64));
    EXPECT_EQ(middle(*sprite, {32, 32}), 0xff0000ffu);
    EXPECT_TRUE(cap.errors().empty());
  }
}

TEST_F(SpriteFile, PicturesMadeAheadOnThreadsAreTheFilesAsTheyAreWhenDrawn) {
  std::vector<std::shared_ptr<Sprite>> sprites;
  std::vector<Sprite::Wanted> wanted;
  for (int i = 0; i < 3; ++i) {
    const std::string name = "ahead" + std::to_string(i) + ".svg";
    sprites.push_back(Sprite::fromFile(write(name, paddedSvg("#ff0000"))));
    write(name, paddedSvg("#00ff00"));
    wanted.push_back({sprites.back().get(), {64, 64}});
  }
  Sprite::rasteriseAhead(wanted);
  for (auto& s : sprites) {
    EXPECT_TRUE(s->rasterised());
    EXPECT_EQ(middle(*s, {64, 64}), 0xff00ff00u);
  }
}

TEST_F(SpriteFile, AFileGoneOrChangedBeforeItIsDrawnIsReportedOnceAndDrawsNothing) {
  const struct {
    const char* name;
    bool removed;
    std::string now;  // when not removed
    std::string expected;
  } cases[] = {
      {"removed", true, "", "cannot open it: No such file or directory"},
      {"resized", false, paddedSvg("#0000ff", 32, 64), "it is now 32x64, not 64x64 as when it was loaded"},
      {"cut_short", false, paddedSvg("#0000ff").substr(0, 3000),
       "it changed since it was loaded and now is truncated (it does not end with </svg>)"},
  };
  for (bool ahead : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (ahead ? " ahead" : ""));
      const std::string name = std::string(c.name) + (ahead ? "_ahead" : "") + ".svg";
      const std::filesystem::path file = write(name, paddedSvg("#ff0000"));
      auto sprite = Sprite::fromFile(file);
      auto other = Sprite::fromFile(write("other_" + name, paddedSvg("#ff0000")));
      if (c.removed) std::filesystem::remove(file);
      else write(name, c.now);
      plat::log::Capture cap;
      for (int frame = 0; frame < 3; ++frame) {
        if (ahead) Sprite::rasteriseAhead({{sprite.get(), {64, 64}}, {other.get(), {64, 64}}});
        EXPECT_EQ(sprite->raster({64, 64}), nullptr);
        EXPECT_EQ(sprite->drawSize({64, 64}, {64, 64}, true, static_cast<uint64_t>(frame) + 1), (PixelSize{64, 64}));
        EXPECT_EQ(middle(*other, {64, 64}), 0xffff0000u) << "the others draw on";
      }
      ASSERT_EQ(cap.errors().size(), 1u);
      EXPECT_EQ(cap.errors()[0], "Cannot rasterise " + file.string() + ": " + c.expected);
    }
  }
}

}  // namespace
