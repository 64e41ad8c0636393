// The characters' layers are cut to what they draw (tools/art/drawn_box.py).
// Each must lose none of its picture, and its pivot in the generated scenes
// must put it where it was on the whole canvas.
#include <gtest/gtest.h>

#include <SDL.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "platform/base/read_file.h"
#include "platform/core/object.h"
#include "platform/media/sdl/sdl_raster.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "render_fixture.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

const fs::path kArt = fs::path(POMPLET_TEST_DIR) / ".." / "assets" / "art";

struct Layer {
  std::string character;
  std::string node;      // the renderer under the character's Art
  std::string pictures;  // a folder of items, or one file
};
void PrintTo(const Layer& l, std::ostream* os) { *os << l.character << " " << l.node; }

std::string text(const fs::path& file) {
  auto bytes = plat::readFile(file);
  if (!bytes) throw std::runtime_error("cannot read " + file.string());
  return *bytes;
}

nlohmann::json readJson(const fs::path& file) { return nlohmann::json::parse(text(file)); }

// Every layer of every character in the wardrobe, read as the tests are listed.
std::vector<Layer> wardrobeLayers() {
  const nlohmann::json wardrobe = readJson(kArt / "wardrobe.json");
  std::vector<Layer> out;
  for (const auto& who : wardrobe.at("characters"))
    for (const auto& layer : who.at("layers")) out.push_back({who.at("name"), layer.at("node"), layer.at("shows")});
  return out;
}

struct Canvas {
  int w, h;
};
Canvas canvasOf(const std::string& character) {
  const auto canvas = readJson(kArt / character / "manifest.json").at("canvas");
  return {canvas.at(0), canvas.at(1)};
}

std::vector<fs::path> pictures(const Layer& l) {
  const fs::path p = kArt / l.character / l.pictures;
  if (p.extension() == ".svg") return {p};
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(p))
    if (e.path().extension() == ".svg") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// The box of the canvas a trimmed picture shows: its viewBox.
struct Box {
  int x, y, w, h;
};
Box viewBox(const std::string& svg) {
  std::smatch m;
  if (!std::regex_search(svg, m, std::regex(R"re(viewBox="(-?[0-9.]+) (-?[0-9.]+) ([0-9.]+) ([0-9.]+)")re")))
    throw std::runtime_error("no viewBox");
  return {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])};
}

// The same picture shown on the whole canvas again, as it was before the cut.
std::string uncut(std::string svg, Canvas c) {
  const std::string w = std::to_string(c.w), h = std::to_string(c.h);
  svg = std::regex_replace(svg, std::regex(R"re(viewBox="[^"]*")re"), "viewBox=\"0 0 " + w + " " + h + "\"",
                           std::regex_constants::format_first_only);
  svg = std::regex_replace(svg, std::regex(R"re(( width=)"[^"]*")re"), "$1\"" + w + "\"",
                           std::regex_constants::format_first_only);
  return std::regex_replace(svg, std::regex(R"re(( height=)"[^"]*")re"), "$1\"" + h + "\"",
                            std::regex_constants::format_first_only);
}

uint8_t alphaAt(const plat::Raster& r, int x, int y) {
  const uint8_t* row = r.row(y);
  uint32_t argb;
  std::memcpy(&argb, row + static_cast<ptrdiff_t>(x) * 4, 4);
  return static_cast<uint8_t>(argb >> 24);
}

class TrimmedLayer : public ::testing::TestWithParam<Layer> {};

TEST_P(TrimmedLayer, NoPictureDrawsOutsideItsBoxAndAllShareOne) {
  const Layer& l = GetParam();
  const Canvas c = canvasOf(l.character);
  const auto files = pictures(l);
  ASSERT_FALSE(files.empty());
  const Box box = viewBox(text(files.front()));
  EXPECT_TRUE(box.w < c.w || box.h < c.h) << "the layer is not cut at all";
  for (const fs::path& f : files) {
    SCOPED_TRACE(f.string());
    const std::string svg = text(f);
    const Box b = viewBox(svg);
    EXPECT_TRUE(b.x == box.x && b.y == box.y && b.w == box.w && b.h == box.h)
        << "every picture of a layer is cut to the same box, so swapping them keeps the pivot right";
    auto sprite = plat::Sprite::fromSvgText(uncut(svg, c), f.string());
    const plat::Raster* r = sprite->raster({c.w, c.h});
    ASSERT_NE(r, nullptr);
    int outside = 0, inside = 0;
    for (int y = 0; y < r->height(); ++y)
      for (int x = 0; x < r->width(); ++x) {
        if (!alphaAt(*r, x, y)) continue;
        (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h ? inside : outside)++;
      }
    EXPECT_EQ(outside, 0) << "pixels the cut would lose";
    EXPECT_GT(inside, 0) << "the picture draws nothing";
  }
}

INSTANTIATE_TEST_SUITE_P(Art, TrimmedLayer, ::testing::ValuesIn(wardrobeLayers()), [](const auto& info) {
  return info.param.character + "_" + info.param.node;
});

// Each layer drawn by its generated scene, and the same picture uncut at the
// canvas's centre as before: the same pixels, give or take a pixel's shift
// of an edge where the rasteriser's grid now falls differently.
class TrimmedLayerPlacement : public ::testing::TestWithParam<Layer> {
 protected:
  TrimmedLayerPlacement() : engine(config()) {}
  plat::EngineConfig config() {
    plat::EngineConfig c = configIn(dir);
    c.scenesDir = fs::path(POMPLET_TEST_DIR) / ".." / "scenes";
    return c;
  }
  TempDir dir;
  plat::Engine engine;
};

// Pixels of `a` outside the range of colours of `b` around them, one pixel
// each way: an edge moved by less than a pixel blends between neighbours and
// stays inside, a picture moved further does not.
int unmatched(const plat::Picture& a, const plat::Picture& b) {
  constexpr int kSlack = 12;
  int count = 0;
  for (int y = 1; y + 1 < a.height; ++y)
    for (int x = 1; x + 1 < a.width; ++x) {
      const Rgb p = pixel(a, x, y);
      Rgb lo{255, 255, 255}, hi{0, 0, 0};
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const Rgb q = pixel(b, x + dx, y + dy);
          lo = {std::min(lo.r, q.r), std::min(lo.g, q.g), std::min(lo.b, q.b)};
          hi = {std::max(hi.r, q.r), std::max(hi.g, q.g), std::max(hi.b, q.b)};
        }
      auto inside = [](int v, int l, int h) { return v >= l - kSlack && v <= h + kSlack; };
      count += !(inside(p.r, lo.r, hi.r) && inside(p.g, lo.g, hi.g) && inside(p.b, lo.b, hi.b));
    }
  return count;
}

TEST_P(TrimmedLayerPlacement, DrawsWhereTheUncutPictureDid) {
  const Layer& l = GetParam();
  const std::string character = l.character;
  // At the scale the gameplay scene draws the characters at.
  ASSERT_TRUE(engine.loadSceneFromText(std::string(kCameraNode) + "[node name=\"Character\"]\nscale = (0.8, 0.8, 1)\n" +
                                           "[instance scene=\"generated/" + character +
                                           "_layers.scene\" parent=\"Character\"]\nscale = (0.8, 0.8, 1)\n",
                                       "fixture.scene", "Fixture"));
  plat::Object* art = engine.findByPath("Character/Art");
  ASSERT_NE(art, nullptr);
  plat::SpriteRenderer* shown = nullptr;
  for (size_t i = 0; i < art->childCount(); ++i) {
    auto* r = art->child(i)->getComponent<plat::SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    r->setEnabled(art->child(i)->name() == l.node);
    if (art->child(i)->name() == l.node) shown = r;
  }
  ASSERT_NE(shown, nullptr) << "no layer " << l.node;
  const fs::path file = pictures(l).front();
  shown->setSprite(plat::Sprite::fromFile(file));
  const plat::Picture cut = engine.service<plat::Graphics>().screenshot();

  shown->setSprite(plat::Sprite::fromSvgText(uncut(text(file), canvasOf(character)), file.string()));
  shown->setPivot({0.5f, 0.5f});
  const plat::Picture whole = engine.service<plat::Graphics>().screenshot();

  int drawn = 0;
  for (int y = 0; y < whole.height; ++y)
    for (int x = 0; x < whole.width; ++x) drawn += !(pixel(whole, x, y) == kBackground);
  ASSERT_GT(drawn, 200) << "the layer draws next to nothing; the comparison would prove nothing";
  // A thin highlight may fall a pixel over; a picture moved or cut short
  // leaves a whole edge or more unmatched.
  EXPECT_LE(unmatched(cut, whole), drawn / 500) << "of " << drawn << " drawn pixels";
  EXPECT_LE(unmatched(whole, cut), drawn / 500) << "of " << drawn << " drawn pixels";
}

INSTANTIATE_TEST_SUITE_P(Art, TrimmedLayerPlacement, ::testing::ValuesIn(wardrobeLayers()), [](const auto& info) {
  return info.param.character + "_" + info.param.node;
});

}  // namespace
