// A frame's new pictures are rasterised together on a few threads, large ones
// in bands of rows: the pixels must be those one thread makes, whole.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/media/sdl/sdl_raster.h"
#include "platform/render/sprite.h"
#include "render_fixture.h"

using plat::PixelSize;
using plat::Sprite;

namespace {

// Shapes across the whole picture, so that every band has edges, curves and
// a gradient to get wrong.
std::string busySvg(int seed) {
  std::string s =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"720\" height=\"1280\" viewBox=\"0 0 720 1280\">"
      "<defs><linearGradient id=\"g\" x1=\"0%\" y1=\"0%\" x2=\"30%\" y2=\"100%\"><stop offset=\"0\" "
      "stop-color=\"#ffddea\"/><stop offset=\"1\" stop-color=\"#3060c0\"/></linearGradient></defs>"
      "<rect x=\"0\" y=\"0\" width=\"720\" height=\"1280\" fill=\"url(#g)\"/>";
  for (int i = 0; i < 24; ++i) {
    const int cx = (i * 97 + seed * 31) % 720, cy = (i * 173 + seed * 57) % 1280;
    s += "<circle cx=\"" + std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\" r=\"" +
         std::to_string(20 + (i * 13) % 90) + "\" fill=\"#" + (i % 2 ? "c04070" : "40b090") +
         "\" fill-opacity=\"0.7\" stroke=\"#302030\" stroke-width=\"5\"/>";
  }
  return s + "<path d=\"M10 1270 C200 900 520 400 710 10\" fill=\"none\" stroke=\"#000\" stroke-width=\"9\"/></svg>";
}

// A small picture: drawn whole, in one piece.
std::string smallSvg(const std::string& fill) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">"
         "<circle cx=\"30\" cy=\"33\" r=\"25\" fill=\"" +
         fill + "\" stroke=\"#000\" stroke-width=\"3\"/></svg>";
}

std::vector<uint8_t> bytes(const plat::Raster* r) {
  std::vector<uint8_t> out;
  if (!r) return out;
  for (int y = 0; y < r->height(); ++y) {
    const uint8_t* row = r->row(y);
    out.insert(out.end(), row, row + static_cast<ptrdiff_t>(r->width()) * 4);
  }
  return out;
}

struct Picture {
  std::string svg;
  PixelSize size;
};

std::vector<Picture> frame() {
  return {{busySvg(1), {720, 1280}}, {busySvg(2), {457, 813}}, {busySvg(3), {300, 533}},
          {smallSvg("#ff8000"), {64, 64}}, {smallSvg("#0080ff"), {41, 41}}, {busySvg(4), {720, 1280}}};
}

class SpriteRaster : public ::testing::Test {
 protected:
  // Sprites need the engine's SDL set up.
  testing_support::TempDir dir;
  plat::Engine engine{testing_support::configIn(dir)};
};

TEST_F(SpriteRaster, MadeTogetherOnThreadsTheyAreThePixelsMadeOneByOne) {
  std::vector<std::shared_ptr<Sprite>> alone, together;
  std::vector<Sprite::Wanted> wanted;
  for (const Picture& p : frame()) {
    alone.push_back(Sprite::fromSvgText(p.svg, "alone"));
    together.push_back(Sprite::fromSvgText(p.svg, "together"));
    wanted.push_back({together.back().get(), p.size});
  }
  // The same picture asked for twice in a frame is made once.
  wanted.push_back({together.front().get(), frame().front().size});
  Sprite::rasteriseAhead(wanted);
  for (size_t i = 0; i < alone.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(together[i]->rasterised()) << "made ahead, before anything draws it";
    const PixelSize size = frame()[i].size;
    const std::vector<uint8_t> one = bytes(alone[i]->raster(size)), many = bytes(together[i]->raster(size));
    ASSERT_EQ(one.size(), static_cast<size_t>(size.w) * size.h * 4);
    EXPECT_TRUE(one == many) << "pixels differ from a rasterisation on one thread";
  }
}

TEST_F(SpriteRaster, ALargePictureMadeInBandsHasItsRowsInPlace) {
  // Stripes of solid colour, 40 rows each, so each row's colour is known.
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"1600\" viewBox=\"0 0 200 1600\">";
  const char* colours[] = {"#ff0000", "#00ff00", "#0000ff", "#ffff00"};
  for (int i = 0; i < 40; ++i)
    svg += "<rect x=\"0\" y=\"" + std::to_string(i * 40) + "\" width=\"200\" height=\"40\" fill=\"" + colours[i % 4] + "\"/>";
  svg += "</svg>";
  auto sprite = Sprite::fromSvgText(svg, "stripes");
  const PixelSize size{400, 3200};  // twice the natural size: many bands
  const plat::Raster* r = sprite->raster(size);
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->width(), size.w);
  ASSERT_EQ(r->height(), size.h);
  EXPECT_GT(r->bands.size(), 1u) << "kept in its bands";
  const uint32_t argb[] = {0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0xffffff00u};
  int wrong = 0;
  for (int y = 0; y < r->height(); ++y) {
    if (y % 80 == 0 || y % 80 == 79) continue;  // a stripe's edge may blend
    uint32_t px;
    std::memcpy(&px, r->row(y) + 200 * 4, 4);
    wrong += px != argb[(y / 80) % 4];
  }
  EXPECT_EQ(wrong, 0) << "rows of a band out of place";
}

TEST_F(SpriteRaster, ThePixelsAreTheRasterisersConvertedExactly) {
  // Converted where they lie rather than into a new picture: each pixel must
  // be SDL's own conversion of what the rasteriser made.
  const std::string svg = smallSvg("#ff8040");
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  plat::sdl::SurfacePtr made(IMG_LoadSizedSVG_RW(rw, 45, 45));
  SDL_RWclose(rw);
  ASSERT_NE(made, nullptr);
  ASSERT_NE(made->format->format, SDL_PIXELFORMAT_ARGB8888) << "nothing to convert: the test shows nothing";
  plat::sdl::SurfacePtr expected(SDL_ConvertSurfaceFormat(made.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  auto sprite = Sprite::fromSvgText(svg, "converted");
  const plat::Raster* r = sprite->raster({45, 45});
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->width(), 45);
  ASSERT_EQ(r->height(), 45);
  int wrong = 0;
  for (int y = 0; y < 45; ++y)
    wrong += std::memcmp(r->row(y), static_cast<const uint8_t*>(expected->pixels) + static_cast<ptrdiff_t>(y) * expected->pitch,
                         45 * 4) != 0;
  EXPECT_EQ(wrong, 0) << "rows unlike SDL's conversion";
}

}  // namespace
