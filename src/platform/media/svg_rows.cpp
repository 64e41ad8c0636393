/*
 * Cuts from an SVG's text the top-level shapes that lie wholly above or below a range of heights.
 * Reader turns the text into a tree of Elements, rowsOf works out the heights each child of the
 * root can paint, and the ones outside the range are left out by their byte offsets. The helpers
 * return nullopt for "cannot tell", which passes up unchanged and ends in keeping the element, or
 * the whole text when the reading itself failed. A bound may therefore be too wide but must not be
 * too narrow, since that would drop something visible.
 */
#include "platform/media/svg_rows.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

namespace {

// The views point into the text given to Reader, so that string must outlive the tree and stay
// unmodified.
struct Element {
  std::string_view name;
  std::vector<std::pair<std::string_view, std::string_view>> attrs;
  std::vector<Element> children;
  size_t begin = 0, end = 0;  // its text, from '<' to the end of its closing tag

  std::optional<std::string_view> attr(std::string_view key) const {
    for (const auto& [k, v] : attrs)
      if (k == key) return v;
    return std::nullopt;
  }
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == ':' || c == '.';
}

// Elements with quoted attributes, comments and text between: all our art
// writes. Anything else reads as nothing.
class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}

  // The element whose '<' is at pos; pos moves past it.
  std::optional<Element> element(size_t& pos) {
    // The root counts as level 1, so a 65th nested level fails. This bounds the recursion here and
    // in rowsOf, which walks the same tree. The early return leaves depth_ raised, which does not
    // matter because one failed child fails all its ancestors.
    if (++depth_ > 64) return std::nullopt;
    std::optional<Element> e = read(pos);
    --depth_;
    return e;
  }

  // Past comments, declarations and text up to the next tag; false at the end.
  bool toTag(size_t& pos) const {
    // Stops on opening and closing tags alike; the caller tells them apart. Text is skipped simply
    // by searching for the next '<'.
    while (true) {
      pos = s_.find('<', pos);
      if (pos == std::string_view::npos) return false;
      // Tested before the general "<!" case, because a comment may contain '>' and ends only at
      // "-->".
      if (s_.compare(pos, 4, "<!--") == 0) {
        pos = s_.find("-->", pos + 4);
        if (pos == std::string_view::npos) return false;
        pos += 3;
      } else if (s_.compare(pos, 2, "<?") == 0 || s_.compare(pos, 2, "<!") == 0) {
        if (s_.compare(pos, 9, "<![CDATA[") == 0) return false;  // not in our art
        pos = s_.find('>', pos);
        if (pos == std::string_view::npos) return false;
        ++pos;
      } else {
        return true;
      }
    }
  }

 private:
  // Reads one element and, through element(), its children. pos is set only on success, to just
  // past the element, which is also where `end` lies.
  std::optional<Element> read(size_t& pos) {
    Element e;
    e.begin = pos;
    size_t i = pos + 1;
    const size_t nameStart = i;
    while (i < s_.size() && isNameChar(s_[i])) ++i;
    if (i == nameStart) return std::nullopt;
    e.name = s_.substr(nameStart, i - nameStart);
    while (true) {
      while (i < s_.size() && isSpace(s_[i])) ++i;
      if (i >= s_.size()) return std::nullopt;
      if (s_[i] == '/') {
        if (s_.compare(i, 2, "/>") != 0) return std::nullopt;
        pos = e.end = i + 2;
        return e;
      }
      if (s_[i] == '>') {
        ++i;
        break;
      }
      const size_t keyStart = i;
      while (i < s_.size() && isNameChar(s_[i])) ++i;
      const std::string_view key = s_.substr(keyStart, i - keyStart);
      while (i < s_.size() && isSpace(s_[i])) ++i;
      if (key.empty() || i >= s_.size() || s_[i] != '=') return std::nullopt;
      ++i;
      while (i < s_.size() && isSpace(s_[i])) ++i;
      if (i >= s_.size() || (s_[i] != '"' && s_[i] != '\'')) return std::nullopt;
      // The value ends at the same kind of quote that opened it, so the other kind, and '>', may
      // stand inside it.
      const size_t close = s_.find(s_[i], i + 1);
      if (close == std::string_view::npos) return std::nullopt;
      e.attrs.emplace_back(key, s_.substr(i + 1, close - i - 1));
      i = close + 1;
    }
    while (true) {
      if (!toTag(i)) return std::nullopt;
      if (s_.compare(i, 2, "</") == 0) {
        const size_t close = s_.find('>', i);
        if (close == std::string_view::npos) return std::nullopt;
        std::string_view name = s_.substr(i + 2, close - i - 2);
        while (!name.empty() && isSpace(name.back())) name.remove_suffix(1);
        // A closing tag must name the element it closes; otherwise the nesting, and with it the
        // offsets used for cutting, could not be relied on.
        if (name != e.name) return std::nullopt;
        pos = e.end = close + 1;
        return e;
      }
      std::optional<Element> child = element(i);
      if (!child) return std::nullopt;
      e.children.push_back(std::move(*child));
    }
  }

  std::string_view s_;
  int depth_ = 0;
};

// A plain number filling the whole text: no units, no percentages.
std::optional<double> number(std::string_view v) {
  while (!v.empty() && isSpace(v.front())) v.remove_prefix(1);
  while (!v.empty() && isSpace(v.back())) v.remove_suffix(1);
  // from_chars takes a leading '-' but not a '+', so the plus is removed first.
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  double d = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
  // Text left after the number fails, so "10px" and "50%" are nullopt. So do "inf" and "nan",
  // which from_chars would accept.
  if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(d)) return std::nullopt;
  return d;
}

// The numbers of a path's data or a points list, one by one.
class Numbers {
 public:
  explicit Numbers(std::string_view s) : s_(s) {}
  void skip() {
    while (i_ < s_.size() && (isSpace(s_[i_]) || s_[i_] == ',')) ++i_;
  }
  bool atNumber() {
    skip();
    if (i_ >= s_.size()) return false;
    const char c = s_[i_];
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
  }
  std::optional<char> letter() {
    skip();
    if (i_ >= s_.size() || atNumber()) return std::nullopt;
    return s_[i_++];
  }
  bool atEnd() {
    skip();
    return i_ >= s_.size();
  }
  // Reads as far as the number goes, so values need no separator: "10-5.5.5" gives 10, -5.5 and
  // .5. On failure nothing useful can follow, and the callers give up.
  std::optional<double> next() {
    if (!atNumber()) return std::nullopt;
    if (s_[i_] == '+') ++i_;
    double d = 0;
    const auto [end, ec] = std::from_chars(s_.data() + i_, s_.data() + s_.size(), d);
    if (ec != std::errc() || !std::isfinite(d)) return std::nullopt;
    i_ = static_cast<size_t>(end - s_.data());
    return d;
  }

 private:
  std::string_view s_;
  size_t i_ = 0;
};

// Starts inverted, from +infinity to -infinity, so the first add sets both ends and adding an
// empty span changes nothing.
struct Span {
  double top = INFINITY, bottom = -INFINITY;
  void add(double y) {
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  void add(const Span& o) {
    top = std::min(top, o.top);
    bottom = std::max(bottom, o.bottom);
  }
  bool empty() const { return top > bottom; }
};

// Every point of the path, control points included: its curves stay inside
// them. Arcs are not bounded here.
std::optional<Span> pathRows(std::string_view d) {
  Numbers in(d);
  Span span;
  double x = 0, y = 0, startX = 0, startY = 0, ctrlX = 0, ctrlY = 0;
  char last = 0, command = 0;
  while (!in.atEnd()) {
    // A number where a command could stand repeats the last command, as in "L 1 2 3 4". Before any
    // command, or after Z, there is none to repeat.
    if (!in.atNumber()) {
      const std::optional<char> c = in.letter();
      if (!c) return std::nullopt;
      command = *c;
    } else if (command == 0) {
      return std::nullopt;
    }
    // Clearing bit 0x20 makes an ASCII letter upper case; a command that changes by it was lower
    // case, so its coordinates are relative to the current point.
    const char upper = static_cast<char>(command & ~0x20);
    const bool rel = command != upper;
    auto read = [&](int n, double* v) {
      for (int k = 0; k < n; ++k) {
        const std::optional<double> a = in.next();
        if (!a) return false;
        v[k] = *a;
      }
      return true;
    };
    double v[6];
    // Taken before the switch moves x and y: all the points of one relative curve count from where
    // that curve began.
    const double ox = rel ? x : 0, oy = rel ? y : 0;
    switch (upper) {
      case 'Z':
        x = startX, y = startY;
        command = 0;  // numbers may not follow
        break;
      case 'M':
      case 'L':
      case 'T':
        if (!read(2, v)) return std::nullopt;
        if (upper == 'T') {
          // T mirrors the previous quadratic's control point through the current point, or uses
          // the current point if no quadratic came before. With y = 10 and a control height of 4
          // the mirrored one is 16, which may lie outside both end points and so must be added.
          const bool follows = last == 'Q' || last == 'T';
          ctrlX = follows ? 2 * x - ctrlX : x, ctrlY = follows ? 2 * y - ctrlY : y;
          span.add(ctrlY);
        }
        x = v[0] + ox, y = v[1] + oy;
        if (upper == 'M') {
          startX = x, startY = y;
          // Further pairs after a move are lines, and must not reset the start point that Z
          // returns to.
          command = rel ? 'l' : 'L';
        }
        break;
      case 'H':
        if (!read(1, v)) return std::nullopt;
        x = v[0] + ox;
        break;
      case 'V':
        if (!read(1, v)) return std::nullopt;
        y = v[0] + oy;
        break;
      case 'C':
      case 'S':
      case 'Q': {
        const int n = upper == 'C' ? 6 : 4;
        if (!read(n, v)) return std::nullopt;
        if (upper == 'S') {
          // S leaves out its first control point: the mirror of the previous cubic's second one.
          // Quadratics do not count as a predecessor, hence the separate test from T.
          const bool follows = last == 'C' || last == 'S';
          span.add(follows ? 2 * y - ctrlY : y);
        }
        // Adds the heights of the control points given; the end point is added after the switch. C
        // has them at v[1] and v[3], S and Q at v[1]. The last control point is then kept for a
        // following S or T to mirror.
        for (int k = 1; k < n - 2; k += 2) span.add(v[k] + oy);
        ctrlX = v[n - 4] + ox, ctrlY = v[n - 3] + oy;
        x = v[n - 2] + ox, y = v[n - 1] + oy;
        break;
      }
      default:  // arcs, and letters that are no command
        return std::nullopt;
    }
    last = upper;
    span.add(y);
  }
  if (span.empty()) return std::nullopt;
  return span;
}

// What an outline inherits and how far it may paint beyond the shape.
struct Stroke {
  bool painted = false;
  double width = 1, miterLimit = 4;
  bool roundJoin = false;

  // Width 2 with the default miter limit 4 reaches 1 * 4 * 1.41, about 5.7; with round or bevel
  // joins about 1.4.
  double reach() const {
    // Miter joins reach out to the miter limit; square caps reach a
    // diagonal: the larger of both, with room to spare.
    return painted ? width / 2 * std::max(roundJoin ? 1.0 : miterLimit, 1.0) * std::sqrt(2.0) : 0;
  }
};

std::optional<Span> rowsOf(const Element& e, Stroke stroke);

std::optional<Span> shapeRows(const Element& e) {
  // A missing attribute counts as 0, while one that is present but unreadable gives nullopt and
  // keeps the shape.
  auto at = [&](std::string_view key) -> std::optional<double> {
    const std::optional<std::string_view> v = e.attr(key);
    return v ? number(*v) : std::optional<double>(0.0);
  };
  Span span;
  if (e.name == "rect") {
    const std::optional<double> y = at("y"), h = at("height");
    if (!y || !h) return std::nullopt;
    span.add(*y);
    span.add(*y + *h);
  } else if (e.name == "circle" || e.name == "ellipse") {
    const std::optional<double> cy = at("cy"), r = at(e.name == "circle" ? "r" : "ry"), rx = at("rx");
    if (!cy || !r || !rx) return std::nullopt;
    // An ellipse takes the larger radius, because a missing ry reads as 0 here though it may
    // follow rx when drawn. Too tall a span only keeps more.
    const double radius = std::max(std::abs(*r), e.name == "circle" ? 0.0 : std::abs(*rx));
    span.add(*cy - radius);
    span.add(*cy + radius);
  } else if (e.name == "line") {
    const std::optional<double> y1 = at("y1"), y2 = at("y2");
    if (!y1 || !y2) return std::nullopt;
    span.add(*y1);
    span.add(*y2);
  } else if (e.name == "polyline" || e.name == "polygon") {
    Numbers in(e.attr("points").value_or(""));
    for (int k = 0; !in.atEnd(); ++k) {
      const std::optional<double> v = in.next();
      if (!v) return std::nullopt;
      // The list alternates x and y, so only the odd positions are heights.
      if (k % 2) span.add(*v);
    }
  } else if (e.name == "path") {
    return pathRows(e.attr("d").value_or(""));
  } else {
    return std::nullopt;
  }
  if (span.empty()) return std::nullopt;
  return span;
}

// stroke is a copy: what a group sets reaches its children but not its siblings, and a child's own
// attributes override it.
std::optional<Span> rowsOf(const Element& e, Stroke stroke) {
  for (const auto& [k, v] : e.attrs) {
    if (k == "transform" || k == "style" || k == "class" || k == "clip-path" || k == "mask" || k == "filter" ||
        k.starts_with("marker"))
      return std::nullopt;
    if (k == "stroke") stroke.painted = v != "none";
    if (k == "stroke-width" || k == "stroke-miterlimit") {
      const std::optional<double> n = number(v);
      if (!n) return std::nullopt;
      (k == "stroke-width" ? stroke.width : stroke.miterLimit) = std::abs(*n);
    }
    if (k == "stroke-linejoin") stroke.roundJoin = v == "round" || v == "bevel";
  }
  Span span;
  if (e.name == "g") {
    // An empty group has no span to compare, so it is kept.
    if (e.children.empty()) return std::nullopt;
    for (const Element& child : e.children) {
      const std::optional<Span> s = rowsOf(child, stroke);
      // One child without a bound makes the whole group unbounded, as a group is cut or kept in
      // one piece.
      if (!s) return std::nullopt;
      span.add(*s);
    }
    return span;
  }
  const std::optional<Span> s = shapeRows(e);
  if (!s) return std::nullopt;
  return Span{s->top - stroke.reach(), s->bottom + stroke.reach()};
}

}  // namespace

std::string shapesReachingRows(const std::string& svg, double top, double bottom) {
  // A style sheet could widen any outline.
  if (svg.find("<style") != std::string::npos) return svg;
  Reader reader(svg);
  size_t pos = 0;
  if (!reader.toTag(pos)) return svg;
  const std::optional<Element> root = reader.element(pos);
  if (!root || root->name != "svg") return svg;
  // Outlines inherited from the root, or a transform on it: left alone.
  for (const auto& [k, v] : root->attrs)
    if (k.starts_with("stroke") || k == "style" || k == "transform" || k == "class") return svg;
  std::vector<std::pair<size_t, size_t>> cut;
  for (const Element& e : root->children) {
    const std::optional<Span> s = rowsOf(e, Stroke{});
    // Strict comparisons keep a shape that just touches the range. For rows 100 to 200, a rect
    // with y 10 and height 80 ends at 90 and is cut; a stroke of width 4 adds about 11.3, so it
    // ends at 101.3 and stays.
    if (s && (s->bottom < top || s->top > bottom)) cut.emplace_back(e.begin, e.end);
  }
  if (cut.empty()) return svg;
  std::string out;
  out.reserve(svg.size());
  size_t from = 0;
  // The ranges come from siblings in text order, so they are ascending and do not overlap; one
  // pass copying the gaps is enough.
  for (const auto& [b, e] : cut) {
    out.append(svg, from, b - from);
    from = e;
    // The line the element stood on goes with it.
    if (from < svg.size() && svg[from] == '\n' && (b == 0 || svg[b - 1] == '\n')) ++from;
  }
  out.append(svg, from);
  return out;
}

}  // namespace plat
