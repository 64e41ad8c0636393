// A large picture is rasterised in bands of rows, each band's text holding
// only the shapes that reach its rows: the band must come out as it does
// with every shape, and what cannot be bounded for sure must stay.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "platform/base/read_file.h"
#include "platform/base/sdl/sdl_handles.h"
#include "platform/media/svg_rows.h"

namespace fs = std::filesystem;
using plat::shapesReachingRows;

namespace {

const fs::path kArt = fs::path(POMPLET_TEST_DIR) / ".." / "assets" / "art";

struct ViewBox {
  double x, y, w, h;
};

// Takes the first viewBox in the text, whose four numbers must be parted by single spaces; if none
// matches, it throws and the test fails.
ViewBox viewBoxOf(const std::string& svg) {
  std::smatch m;
  if (!std::regex_search(svg, m, std::regex(R"re(viewBox="([-0-9.]+) ([-0-9.]+) ([0-9.]+) ([0-9.]+)")re")))
    throw std::runtime_error("no viewBox");
  return {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])};
}

// The picture's rows [top, top + rows) of `height`, at the same scale: its
// size and viewBox cut to them, every shape left in.
std::string band(const std::string& svg, int height, int top, int rows) {
  const ViewBox v = viewBoxOf(svg);
  // User units per pixel row. A viewBox 400 high drawn 200 rows high gives 2, so rows 50 to 60
  // become a viewBox that starts 100 below v.y and is 20 high.
  const double perRow = v.h / height;
  char head[256];
  std::snprintf(head, sizeof head, "width=\"%.9g\" height=\"%.9g\" viewBox=\"%.9g %.9g %.9g %.9g\"", v.w,
                perRow * rows, v.x, v.y + perRow * top, v.w, perRow * rows);
  // Matches only where width, height and viewBox follow each other in this order; otherwise the
  // text comes back unchanged and the band would show the whole picture. Only the first match is
  // replaced.
  return std::regex_replace(svg, std::regex(R"re(width="[^"]*" height="[^"]*" viewBox="[^"]*")re"), head,
                            std::regex_constants::format_first_only);
}

// The same band with only the shapes that reach its rows, as the game cuts it.
std::string cutBand(const std::string& svg, int height, int top, int rows) {
  const ViewBox v = viewBoxOf(svg);
  const double perRow = v.h / height;
  // The limits are in the whole picture's coordinates and go one row past the band on either side:
  // with v.y = 0 and 2 units a row, rows 50 to 60 ask for 98 to 122. A shape that just touches the
  // edge rows is thus kept.
  return shapesReachingRows(band(svg, height, top, rows), v.y + perRow * (top - 1), v.y + perRow * (top + rows + 1));
}

std::vector<uint8_t> pixels(const std::string& svg, int w, int h) {
  // The stream reads svg's memory in place, so the text has to outlive the load. The load does not
  // close the stream, which is why that is done here.
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  plat::sdl::SurfacePtr s(IMG_LoadSizedSVG_RW(rw, w, h));
  SDL_RWclose(rw);
  if (!s) return {};
  std::vector<uint8_t> out;
  for (int y = 0; y < s->h; ++y) {
    // Rows are copied one by one because pitch may be wider than w * 4 bytes, and the padding is
    // not part of the picture.
    const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
    out.insert(out.end(), row, row + static_cast<ptrdiff_t>(s->w) * 4);
  }
  return out;
}

int countOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(SvgRows, EveryBandOfTheGamesLargePicturesIsTheSameWithOnlyItsShapes) {
  // Backgrounds and character layers (cut to a box off the canvas's corner),
  // at their size and at smaller windows', in bands like the game's and at
  // odd rows.
  const char* files[] = {"ui/gameplay_bg.svg", "ui/menu_bg.svg", "rozo/body.svg", "rozo/hair/0.svg"};
  for (const char* file : files) {
    const std::optional<std::string> svg = plat::readFile(kArt / file);
    ASSERT_TRUE(svg) << file;
    const ViewBox v = viewBoxOf(*svg);
    int cut = 0;
    for (const double scale : {1.0, 0.8, 0.5}) {
      const int w = static_cast<int>(std::lround(v.w * scale)), h = static_cast<int>(std::lround(v.h * scale));
      std::vector<std::pair<int, int>> bands;
      // With h = 400 a band has 58 rows: the tops are 0, 58 and so on to 348, where the last band
      // is cut to the 52 rows left.
      for (int top = 0; top < h; top += h / 7 + 1) bands.emplace_back(top, std::min(h / 7 + 1, h - top));
      bands.emplace_back(1, 37);
      bands.emplace_back(h / 2 + 3, 5);
      for (const auto& [top, rows] : bands) {
        SCOPED_TRACE(std::string(file) + " at " + std::to_string(w) + "x" + std::to_string(h) + " rows " +
                     std::to_string(top) + "+" + std::to_string(rows));
        // Both texts get the same band header, so any difference between the drawings comes from
        // the shapes left out.
        const std::string all = band(*svg, h, top, rows), only = cutBand(*svg, h, top, rows);
        cut += only.size() < all.size();
        const std::vector<uint8_t> expected = pixels(all, w, rows);
        // A failed load gives an empty vector, and two empty ones would compare as equal, so the
        // size is checked first.
        ASSERT_EQ(expected.size(), static_cast<size_t>(w) * rows * 4);
        EXPECT_TRUE(pixels(only, w, rows) == expected) << "a band drawn differently without the shapes left out";
      }
    }
    EXPECT_GT(cut, 0) << file << ": no band left anything out, so this shows nothing";
  }
}

constexpr const char* kHead = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="400" viewBox="0 0 100 400">)";

// Whether the element marked id="it" stays in a band of rows 100 to 200.
bool kept(const std::string& element, const std::string& head = kHead) {
  const std::string svg = head + std::string("\n<defs><linearGradient id=\"g\"/></defs>\n") + element +
                          "\n<rect x=\"0\" y=\"120\" width=\"10\" height=\"10\"/>\n</svg>\n";
  // The rectangle at 120 and the definitions go with every element, so each case also shows that
  // the cut does not take too much.
  const std::string out = shapesReachingRows(svg, 100, 200);
  EXPECT_EQ(countOf(out, "<rect x=\"0\" y=\"120\""), 1) << "a shape in the band went";
  EXPECT_EQ(countOf(out, "<defs>"), 1) << "the definitions went";
  return out.find("id=\"it\"") != std::string::npos;
}

TEST(SvgRows, ShapesOutsideTheRowsGoAndWhatMayReachThemStays) {
  struct Case {
    const char* name;
    std::string element;
    bool stays;
  };
  // The rows are 100 to 200 and half the outline's width counts: 98 + 3 = 101 stays, 80 + 3 = 83
  // goes, and the group's inherited 40 makes 85 + 20 = 105. The circle at 300 begins at 220 with
  // radius 80 and at 180 with 120. Relative moves add up, so 10 + 100 takes that path to 110. The
  // arc, transform, style, unit and text cases must stay even where the plain numbers lie above
  // the rows.
  const Case cases[] = {
      {"a rectangle above", R"(<rect id="it" x="0" y="0" width="10" height="90"/>)", false},
      {"a rectangle below", R"(<rect id="it" x="0" y="210" width="10" height="90"/>)", false},
      {"a rectangle across", R"(<rect id="it" x="0" y="0" width="10" height="300"/>)", true},
      {"an outline reaching down into the rows",
       R"(<rect id="it" x="0" y="0" width="10" height="98" stroke="#000" stroke-width="6" stroke-linejoin="round"/>)",
       true},
      // A sharp corner's miter reaches nearly 4 half widths past its tip.
      {"a miter past a sharp corner", R"(<path id="it" d="M 0,75 L 5,94 L 10,75" stroke="#000" stroke-width="6"/>)",
       true},
      {"an outline that stops short",
       R"(<rect id="it" x="0" y="0" width="10" height="80" stroke="#000" stroke-width="6" stroke-linejoin="round"/>)",
       false},
      {"a circle below", R"(<circle id="it" cx="50" cy="300" r="80"/>)", false},
      {"a circle reaching up into the rows", R"(<circle id="it" cx="50" cy="300" r="120"/>)", true},
      {"an ellipse whose tall axis reaches", R"(<ellipse id="it" cx="50" cy="300" rx="5" ry="120"/>)", true},
      {"a path above", R"(<path id="it" d="M 0,0 L 10,10 l 5,60 Z"/>)", false},
      {"a path whose relative moves end in the rows", R"(<path id="it" d="M 0,0 l 10,10 m 0,100 l 5,5"/>)", true},
      {"a path whose curve's control point reaches", R"(<path id="it" d="M 0,0 C 0,150 10,150 10,0"/>)", true},
      {"a path of vertical lines into the rows", R"(<path id="it" d="M 0,0 V 50 v 60"/>)", true},
      {"a path with an arc", R"(<path id="it" d="M 0,0 A 5,5 0 0 1 10,0"/>)", true},
      {"a group above", R"(<g id="it"><rect x="0" y="0" width="5" height="5"/><circle cx="5" cy="50" r="5"/></g>)",
       false},
      {"a group with a shape in the rows",
       R"(<g id="it"><rect x="0" y="0" width="5" height="5"/><circle cx="5" cy="150" r="5"/></g>)", true},
      {"a group whose outline its shapes inherit",
       R"(<g id="it" stroke="#000" stroke-width="40" stroke-linejoin="round"><rect x="0" y="0" width="5" height="85"/></g>)",
       true},
      {"a transform", R"x(<rect id="it" x="0" y="0" width="10" height="10" transform="translate(0 150)"/>)x", true},
      {"a style", R"(<rect id="it" x="0" y="0" width="10" height="10" style="stroke-width:400"/>)", true},
      {"a length with a unit", R"(<rect id="it" x="0" y="0" width="10" height="10in"/>)", true},
      {"an element not understood", R"(<text id="it" x="0" y="10">hello</text>)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kept(c.element), c.stays);
  }
}

TEST(SvgRows, TextThatCouldChangeAnyOutlineIsLeftWhole) {
  const std::string above = R"(<rect id="it" x="0" y="0" width="10" height="10"/>)";
  // The rectangle ends at 10, so with the plain head it must go; only then does its staying below
  // come from the added text.
  EXPECT_FALSE(kept(above)) << "the shape used for the cases below is not even left out";
  // Half of 400 is 200, so the inherited outline carries the rectangle from 10 down to at least
  // 210, across the rows.
  EXPECT_TRUE(kept(above, R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="400" stroke-width="400">)"))
      << "an outline inherited from the root";
  // The style sheet comes after the shape it changes, so whether that shape may go depends on the
  // whole text.
  EXPECT_TRUE(kept(above + "<style>rect { stroke-width: 400 }</style>")) << "a style sheet";
  // The last tag is never closed. The first rectangle would be left out of a well-formed text, so
  // getting the same text back shows that a bad end undoes any cut.
  const std::string broken = std::string(kHead) + above + "<rect x=\"0\" y=\"0\" width=\"1\"</svg>";
  EXPECT_EQ(shapesReachingRows(broken, 100, 200), broken) << "text not read as an SVG comes back unchanged";
}

}  // namespace
