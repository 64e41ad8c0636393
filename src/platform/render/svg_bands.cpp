/*
 * Cuts a picture's height into bands of rows and rewrites an SVG's text so that it yields one band
 * alone. rowBands() goes by the size only; bandText() turns a band's rows into the matching slice
 * of the viewBox.
 */
#include "platform/render/svg_bands.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "platform/media/svg_rows.h"

namespace plat {

namespace {
constexpr int64_t kBandPixels = 128 * 1024;
}  // namespace

std::vector<RowBand> rowBands(PixelSize size) {
  const int w = std::max(1, size.w), h = std::max(1, size.h);
  // 1024 x 1024 gives 8 bands of 128 rows; the h / 64 + 1 cap keeps a wide, low picture from being
  // cut into slivers.
  const int64_t count = std::clamp<int64_t>(static_cast<int64_t>(w) * h / kBandPixels, 1, h / 64 + 1);
  std::vector<RowBand> bands;
  const int rows = static_cast<int>((h + count - 1) / count);
  for (int top = 0; top < h; top += rows) bands.push_back({top, std::min(rows, h - top)});
  return bands;
}

std::string bandText(const std::string& svg, float width, float height, int h, RowBand band) {
  const size_t open = svg.find("<svg");
  const size_t close = svg.find('>', open);
  std::string tag = svg.substr(open, close - open);
  double vx = 0, vy = 0, vw = width, vh = height;
  if (const size_t vb = tag.find(" viewBox="); vb != std::string::npos) {
    // The 10 skips the attribute's name, its equals sign and the opening quote.
    std::istringstream in(tag.substr(vb + 10));
    double x, y, bw, bh;
    if (in >> x >> y >> bw >> bh) vx = x, vy = y, vw = bw, vh = bh;
  }
  for (const char* name : {" width=", " height=", " viewBox="}) {
    const size_t at = tag.find(name);
    if (at == std::string::npos) continue;
    const size_t quote = at + std::strlen(name);
    const size_t end = tag.find(tag[quote], quote + 1);
    tag.erase(at, end + 1 - at);
  }
  // A viewBox 100 high drawn over 200 rows has 0.5 units per row, so 50 rows from row 50 start 25
  // units down.
  const double userPerRow = vh / h, heightPerRow = static_cast<double>(height) / h;
  char attrs[256];
  std::snprintf(attrs, sizeof attrs, " width=\"%.9g\" height=\"%.9g\" viewBox=\"%.9g %.9g %.9g %.9g\"",
                static_cast<double>(width), heightPerRow * band.rows, vx, vy + userPerRow * band.top, vw,
                userPerRow * band.rows);
  // The closing slash comes off so that the new attributes can go before it.
  const bool selfClosed = tag.ends_with("/");
  if (selfClosed) tag.pop_back();
  // Only the shapes that reach the band's rows, and a row more each way: the
  // rasteriser works through every shape of its text, wherever it lies.
  return shapesReachingRows(svg.substr(0, open) + tag + attrs + (selfClosed ? "/" : "") + svg.substr(close),
                            vy + userPerRow * (band.top - 1), vy + userPerRow * (band.top + band.rows + 1));
}

}  // namespace plat
