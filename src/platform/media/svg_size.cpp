/*
 * Finds the size an SVG declares and checks that its text is complete, without parsing the whole
 * document. The <svg> tag is cut out and flattened to one line, then its width and height, or
 * failing those its viewBox, are read and checked against the picture limits. Results are messages
 * meant to follow the name of the picture, and w and h are written only when the size is accepted.
 */
#include "platform/media/svg_size.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/media/picture_size.h"

namespace plat {

namespace {
// The number in attr="..." of the <svg> tag, or a negative value.
double svgAttribute(const std::string& tag, const char* name) {
  // The leading space keeps "width" from matching inside "stroke-width". It relies on svgTag
  // having turned tabs and line breaks into spaces.
  const std::string key = std::string(" ") + name + "=";
  size_t at = tag.find(key);
  if (at == std::string::npos) return -1;
  at += key.size();
  if (at >= tag.size() || (tag[at] != '"' && tag[at] != '\'')) return -1;
  const char* start = tag.c_str() + at + 1;
  char* end = nullptr;
  const double v = std::strtod(start, &end);
  // strtod stops at the first character that is no number, so "24px" reads as 24.
  return end == start ? -1 : v;
}

// The <svg> tag from "<svg" up to its '>', on one line.
std::string svgTag(const std::string& text, size_t open, size_t close) {
  std::string tag = text.substr(open, close - open);
  for (char& c : tag)
    if (c == '\n' || c == '\t' || c == '\r') c = ' ';
  return tag;
}

// The size an <svg> tag declares: width and height, else its viewBox.
// Returns what is wrong, or an empty text.
std::string svgTagSize(const std::string& tag, float& w, float& h) {
  double dw = svgAttribute(tag, "width"), dh = svgAttribute(tag, "height");
  // Both must be positive to count; if either is missing, the viewBox replaces both.
  if (dw <= 0 || dh <= 0) {
    const size_t vb = tag.find(" viewBox=");
    if (vb == std::string::npos) return "declares no width and height and no viewBox";
    const size_t quote = vb + 9;
    if (quote >= tag.size() || (tag[quote] != '"' && tag[quote] != '\'')) return "has a malformed viewBox";
    std::istringstream in(tag.substr(quote + 1));
    double x, y;
    if (!(in >> x >> y >> dw >> dh)) return "has a malformed viewBox";
  }
  // Written as a negation so that NaN, which passes the <= 0 test above, is refused here.
  if (!(dw > 0 && dh > 0)) return "declares no positive size";
  // The sides are checked as well as the area, since a long thin picture can have few pixels. The
  // cap at 1e15 in the message keeps llround within range for huge or infinite values.
  if (dw > kMaxPictureSide || dh > kMaxPictureSide || dw * dh > static_cast<double>(kMaxPicturePixels))
    return "declares a picture too large: " + std::to_string(std::llround(std::min(dw, 1e15))) + "x" +
           std::to_string(std::llround(std::min(dh, 1e15)));
  w = static_cast<float>(dw);
  h = static_cast<float>(dh);
  return {};
}

constexpr const char* kTruncatedEnd = "is truncated (it does not end with </svg>)";
}  // namespace

std::string svgSize(const std::string& svg, float& w, float& h) {
  const size_t open = svg.find("<svg");
  if (open == std::string::npos) return "has no <svg> tag";
  const size_t close = svg.find('>', open);
  if (close == std::string::npos) return "is truncated inside its <svg> tag";
  const std::string tag = svgTag(svg, open, close);
  const size_t last = svg.find_last_not_of(" \t\r\n");
  // "<svg ... />" has no closing tag, and counts as complete only if nothing but white space
  // follows it.
  const bool selfClosed = tag.ends_with("/") && last == close;
  // The last < 5 test comes first because last - 5 would wrap around below zero.
  if (!selfClosed && (last < 5 || svg.compare(last - 5, 6, "</svg>") != 0)) return kTruncatedEnd;
  return svgTagSize(tag, w, h);
}

// The tag closes well before the end, so it is not self-closed.
std::optional<std::string> svgSizeOfEnds(const FileEnds& ends, float& w, float& h) {
  if (ends.whole) return svgSize(ends.head, w, h);
  const size_t open = ends.head.find("<svg");
  const size_t close = open == std::string::npos ? open : ends.head.find('>', open);
  const size_t last = ends.tail.find_last_not_of(" \t\r\n");
  // nullopt means the two ends do not suffice to decide: the tag may run on past the head, or the
  // tail may hold too little text to show "</svg>".
  if (close == std::string::npos || last == std::string::npos || last < 5) return std::nullopt;
  if (ends.tail.compare(last - 5, 6, "</svg>") != 0) return kTruncatedEnd;
  return svgTagSize(svgTag(ends.head, open, close), w, h);
}

}  // namespace plat
