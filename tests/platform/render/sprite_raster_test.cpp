// A frame's new pictures are rasterised together on a few threads, large ones
// in bands of rows: the pixels must be those one thread makes, whole.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/media/sdl/sdl_raster.h"
#include "platform/render/sprite.h"
#include "platform/render/svg_bands.h"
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


// A band's size as the rasteriser makes it, and the bands of the picture.
PixelSize bandAsMade(const std::string& svg, float w, float h, PixelSize size, plat::RowBand band) {
  const std::string text = plat::bandText(svg, w, h, size.h, band);
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  plat::sdl::SurfacePtr made(IMG_LoadSizedSVG_RW(rw, size.w, band.rows));
  SDL_RWclose(rw);
  return made ? PixelSize{made->w, made->h} : PixelSize{};
}

// Stripes of solid colour across a picture of w x h design pixels, 40 rows
// each, so that every row's colour is known.
std::string stripes(int w, int h) {
  const std::string ws = std::to_string(w), hs = std::to_string(h);
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + ws + "\" height=\"" + hs +
                    "\" viewBox=\"0 0 " + ws + " " + hs + "\">";
  const char* colours[] = {"#ff0000", "#00ff00", "#0000ff", "#ffff00"};
  for (int i = 0; i * 40 < h; ++i)
    svg += "<rect x=\"0\" y=\"" + std::to_string(i * 40) + "\" width=\"" + ws + "\" height=\"40\" fill=\"" +
           colours[i % 4] + "\"/>";
  return svg + "</svg>";
}

TEST_F(SpriteRaster, BandsThatComeOutAPixelOffAreKeptAndStretchedPicturesAreMadeWhole) {
  // The rasteriser rounds the scale that keeps a picture's aspect: at these
  // sizes of 201 x 1603 stripes it makes bands a row or a column larger
  // than asked; drawn at 760 x 1603 it keeps the aspect and makes every
  // band far narrower.
  const std::string svg = stripes(201, 1603);
  struct Case {
    const char* name;
    PixelSize size;
    bool (*provokes)(PixelSize asked, PixelSize made);  // what the rasteriser makes of some band
    bool inBands;
  };
  const Case cases[] = {
      {"a row over", {204, 1626}, [](PixelSize a, PixelSize m) { return m.w == a.w && m.h == a.h + 1; }, true},
      {"a column over", {208, 1659}, [](PixelSize a, PixelSize m) { return m.w == a.w + 1 && m.h == a.h; }, true},
      {"stretched", {760, 1603}, [](PixelSize a, PixelSize m) { return m.w < a.w - 100; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<plat::RowBand> bands = plat::rowBands(c.size);
    ASSERT_GT(bands.size(), 1u);
    bool provoked = false;
    for (const plat::RowBand& b : bands) provoked |= c.provokes({c.size.w, b.rows}, bandAsMade(svg, 201, 1603, c.size, b));
    ASSERT_TRUE(provoked) << "the rasteriser no longer rounds so at this size: the case shows nothing";
    for (const bool ahead : {false, true}) {
      SCOPED_TRACE(ahead ? "made ahead on threads" : "made by raster()");
      auto sprite = Sprite::fromSvgText(svg, c.name);
      const Sprite::RasterCounts before = Sprite::rasterCounts();
      if (ahead) Sprite::rasteriseAhead({{sprite.get(), c.size}});
      const plat::Raster* r = sprite->raster(c.size);
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(Sprite::rasterCounts().waited - before.waited, 1u) << "rasterised again";
      EXPECT_EQ(r->bands.size() > 1, c.inBands);
      ASSERT_EQ(r->height(), c.size.h);
      // A stretched picture keeps its aspect and is drawn stretched.
      if (c.inBands) ASSERT_EQ(r->width(), c.size.w);
      const double rowsPerStripe = 40.0 * c.size.h / 1603;
      const uint32_t argb[] = {0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0xffffff00u};
      int wrong = 0;
      for (int y = 0; y < r->height(); ++y) {
        const double at = y / rowsPerStripe, within = at - std::floor(at);
        if (within < 0.1 || within > 0.9 || y >= r->height() - 2) continue;  // a stripe's edge may blend
        for (const int x : {0, r->width() / 2}) {
          uint32_t px;
          std::memcpy(&px, r->row(y) + static_cast<ptrdiff_t>(x) * 4, 4);
          wrong += px != argb[static_cast<int>(at) % 4];
        }
        // The last column may be the picture's edge, partly covered, but not empty.
        uint32_t last;
        std::memcpy(&last, r->row(y) + static_cast<ptrdiff_t>(r->width() - 1) * 4, 4);
        wrong += (last >> 24) < 0x80;
      }
      EXPECT_EQ(wrong, 0) << "rows out of place, or columns left unfilled";
    }
  }
}

// A band of w x h whose pixel (x, y) is x + 1000 * y.
plat::Raster::Band numbered(int w, int h) {
  plat::sdl::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch)[x] =
          static_cast<uint32_t>(x + 1000 * y);
  return {nullptr, std::move(s)};
}

TEST_F(SpriteRaster, ABandAPixelOffIsCutOrPaddedToItsSizeAndOneFurtherOffRefused) {
  struct Case {
    const char* name;
    PixelSize made, wanted;
    bool fits;
  };
  const Case cases[] = {
      {"a row over", {40, 63}, {40, 62}, true},   {"a row under", {40, 61}, {40, 62}, true},
      {"a column over", {41, 62}, {40, 62}, true}, {"a column under", {39, 62}, {40, 62}, true},
      {"both under", {39, 61}, {40, 62}, true},    {"as asked", {40, 62}, {40, 62}, true},
      {"two rows over", {40, 64}, {40, 62}, false}, {"two columns under", {38, 62}, {40, 62}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::Raster::Band band = numbered(c.made.w, c.made.h);
    const void* pixels = band.surface->pixels;
    std::optional<plat::Raster::Band> fitted = plat::bandOfSize(std::move(band), c.wanted.w, c.wanted.h);
    ASSERT_EQ(fitted.has_value(), c.fits);
    if (!fitted) continue;
    SDL_Surface* s = fitted->surface.get();
    ASSERT_EQ(s->w, c.wanted.w);
    ASSERT_EQ(s->h, c.wanted.h);
    if (c.made.w >= c.wanted.w && c.made.h >= c.wanted.h) EXPECT_EQ(s->pixels, pixels) << "cut where they lie";
    // Every pixel the rasteriser made, the missing row and column repeating the last.
    int wrong = 0;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x)
        wrong += reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch)[x] !=
                 static_cast<uint32_t>(std::min(x, c.made.w - 1) + 1000 * std::min(y, c.made.h - 1));
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
