/*
 * Turns SVG text, PNG or JPEG bytes, or ready pixels into sprites, and hands out pixels at the
 * size asked for. The factories check their input and throw std::runtime_error. An SVG keeps its
 * text and is rasterised later in raster(), while fixed pixels go into made_ at once and stay its
 * one entry. The front of made_ is the raster handed out last, and drawSize() relies on that order
 * when it picks the size to ask raster() for. Sprites caches by path, and the codec turns a
 * res("...") value into a lookup there.
 */
#include "platform/sprite.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "platform/log.h"
#include "platform/read_file.h"
#include "platform/sdl_raster.h"

namespace plat {

namespace {
std::atomic<uint64_t> nextSpriteId{1};
// One counter for all sprites, so two rasters never share a version even when they belong to
// different sprites.
std::atomic<uint64_t> nextRasterVersion{1};

// The number in attr="..." of the <svg> tag, or a negative value.
double svgAttribute(const std::string& tag, const char* name) {
  // The leading space keeps "width" from matching inside "stroke-width".
  const std::string key = std::string(" ") + name + "=";
  size_t at = tag.find(key);
  if (at == std::string::npos) return -1;
  at += key.size();
  if (at >= tag.size() || (tag[at] != '"' && tag[at] != '\'')) return -1;
  const char* start = tag.c_str() + at + 1;
  char* end = nullptr;
  const double v = std::strtod(start, &end);
  // strtod stops at the first character that is not part of the number, so "64px" gives 64; text
  // with no number at its start gives -1.
  return end == start ? -1 : v;
}

// The size the <svg> tag declares (width and height, else its viewBox), and
// a check that the text is whole: a truncated file would draw half a picture.
// Returns what is wrong, or an empty text.
std::string svgSize(const std::string& svg, float& w, float& h) {
  const size_t open = svg.find("<svg");
  if (open == std::string::npos) return "has no <svg> tag";
  const size_t close = svg.find('>', open);
  if (close == std::string::npos) return "is truncated inside its <svg> tag";
  std::string tag = svg.substr(open, close - open);
  // svgAttribute looks for a space before the name, so an attribute on a line of its own is found
  // only after this.
  for (char& c : tag)
    if (c == '\n' || c == '\t' || c == '\r') c = ' ';
  const size_t last = svg.find_last_not_of(" \t\r\n");
  // `tag` ends just before the '>', so "<svg .../>" leaves a trailing slash. It counts as whole
  // only when nothing but blanks follows.
  const bool selfClosed = tag.ends_with("/") && last == close;
  // "</svg>" is six characters, so it starts at last - 5; the test before it keeps that
  // subtraction from wrapping below zero.
  if (!selfClosed && (last < 5 || svg.compare(last - 5, 6, "</svg>") != 0)) return "is truncated (it does not end with </svg>)";
  double dw = svgAttribute(tag, "width"), dh = svgAttribute(tag, "height");
  // One missing or non-positive side is enough to take both from the viewBox: "0 0 128 64" gives
  // 128 x 64, its first two numbers being read and dropped.
  if (dw <= 0 || dh <= 0) {
    const size_t vb = tag.find(" viewBox=");
    if (vb == std::string::npos) return "declares no width and height and no viewBox";
    // " viewBox=" is nine characters long, which puts this on the opening quote.
    const size_t quote = vb + 9;
    if (quote >= tag.size() || (tag[quote] != '"' && tag[quote] != '\'')) return "has a malformed viewBox";
    std::istringstream in(tag.substr(quote + 1));
    double x, y;
    if (!(in >> x >> y >> dw >> dh)) return "has a malformed viewBox";
  }
  // Written as a negation so that NaN, which strtod accepts and which fails every comparison, is
  // refused too.
  if (!(dw > 0 && dh > 0)) return "declares no positive size";
  // The product is taken in double, so it cannot overflow as an integer would. The message caps
  // each side at 1e15 because llround has no defined result for values beyond its range.
  if (dw > kMaxPictureSide || dh > kMaxPictureSide || dw * dh > static_cast<double>(kMaxPicturePixels))
    return "declares a picture too large: " + std::to_string(std::llround(std::min(dw, 1e15))) + "x" +
           std::to_string(std::llround(std::min(dh, 1e15)));
  w = static_cast<float>(dw);
  h = static_cast<float>(dh);
  return {};
}

// Rasters in one 32-bit format with alpha so every backend blends them alike.
sdl::SurfacePtr toArgb(SDL_Surface* s) {
  return sdl::SurfacePtr(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
}
}  // namespace

Sprite::Sprite() : id_(nextSpriteId++) {}
// Defined here, where Raster is a complete type, since deleting through a unique_ptr needs one.
Sprite::~Sprite() = default;

// Only the opening tag and the ending are checked here. Faults in between show up when raster()
// first draws the text. The label is set first because the error message uses it.
std::shared_ptr<Sprite> Sprite::fromSvgText(std::string svg, std::string label) {
  std::shared_ptr<Sprite> s(new Sprite());
  s->label_ = std::move(label);
  if (const std::string wrong = svgSize(svg, s->width_, s->height_); !wrong.empty())
    throw std::runtime_error(s->label_ + " " + wrong);
  s->svg_ = std::move(svg);
  return s;
}

// The extension, not the content, decides between the SVG and the bitmap path.
std::shared_ptr<Sprite> Sprite::fromFile(const std::filesystem::path& file) {
  std::string why;
  std::optional<std::string> bytes = readFile(file, &why);
  if (!bytes) throw std::runtime_error("cannot read " + file.string() + ": " + why);
  return fromBytes(std::move(*bytes), file.string(), file.extension() == ".svg");
}

std::shared_ptr<Sprite> Sprite::fromBytes(std::string bytes, std::string label, bool svg) {
  if (svg) return fromSvgText(std::move(bytes), std::move(label));
  // Only PNG and JPEG, and only at a size we accept, before SDL allocates.
  try {
    // Called for its exception alone; the size it returns is not used.
    declaredPictureSize(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  } catch (const CodecError& e) {
    throw std::runtime_error(label + " is not a picture we load: " + e.what());
  }
  // The stream reads straight from `bytes` without a copy, so `bytes` must outlive the load. The 1
  // passed below makes SDL_image close the stream, also when loading fails.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  sdl::SurfacePtr loaded(IMG_Load_RW(rw, 1));
  if (!loaded) throw std::runtime_error(label + " is not a picture: " + IMG_GetError());
  return spriteFromSurface(toArgb(loaded.get()), 1.0f, std::move(label));
}

std::shared_ptr<Sprite> spriteFromSurface(sdl::SurfacePtr surface, float pixelScale, std::string label) {
  if (!surface) throw std::runtime_error("no pixels for " + label);
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) surface = toArgb(surface.get());
  // Read before the call below, because the surface is moved away in the same argument list and
  // arguments are evaluated in no fixed order.
  const int w = surface->w, h = surface->h;
  return Sprite::fromRaster(std::make_unique<Raster>(Raster{std::move(surface)}), w, h, pixelScale, std::move(label));
}

// Leaves svg_ empty, which marks the sprite as fixed pixels everywhere else. 256 x 128 pixels at a
// pixelScale of 2 make a sprite of 128 x 64 design pixels.
std::shared_ptr<Sprite> Sprite::fromRaster(std::unique_ptr<Raster> pixels, int width, int height, float pixelScale,
                                           std::string label) {
  if (!pixels || !pixels->surface) throw std::runtime_error("no pixels for " + label);
  std::shared_ptr<Sprite> s(new Sprite());
  s->label_ = std::move(label);
  s->width_ = static_cast<float>(width) / pixelScale;
  s->height_ = static_cast<float>(height) / pixelScale;
  s->made_.push_back({{width, height}, std::move(pixels), nextRasterVersion++});
  return s;
}

std::shared_ptr<Sprite> Sprite::fromPicture(const Picture& picture, std::string label) {
  return spriteFromSurface(surfaceFromPicture(picture), 1.0f, std::move(label));
}

// Picks the size to pass to raster() so that a changing size does not rasterise an SVG on each
// call. With 256x256 drawn last and a base of 400x400, a wanted 200x200 keeps 256x256, 300x300
// takes the base, and 500x500 stretches 256x256 until it has been wanted kFramesToSettle times in
// a row.
PixelSize Sprite::drawSize(PixelSize wanted, PixelSize base, bool settle) {
  if (svg_.empty() || failed_) return made_.empty() ? wanted : made_.front().size;
  // Counts calls in a row with the same size, this one included, so any change starts again at 1.
  heldFor_ = wanted == lastWanted_ ? heldFor_ + 1 : 1;
  lastWanted_ = wanted;
  const bool held = heldFor_ >= kFramesToSettle;
  auto made = [&](PixelSize size) {
    return std::any_of(made_.begin(), made_.end(), [&](const Made& m) { return m.size == size; });
  };
  if (!settle || held || made_.empty() || made(wanted)) return wanted;
  // Still changing: shrunk pixels look right, so the last ones, or those at
  // the screen's scale, serve while they are large enough; beyond both the
  // last ones are stretched until the size holds.
  const PixelSize last = made_.front().size;
  auto covers = [&](PixelSize s) { return s.w >= wanted.w && s.h >= wanted.h; };
  if (covers(last)) return last;
  return covers(base) ? base : last;
}

// Returns the pixels for a size, rasterising the SVG only when made_ has none. Where it cannot, it
// falls back to the front entry, or to nullptr when there is none.
const Raster* Sprite::raster(PixelSize size) {
  auto hand = [&](Made& m) {
    handedVersion_ = m.version;
    return m.pixels.get();
  };
  if (svg_.empty() || failed_) return made_.empty() ? nullptr : hand(made_.front());
  for (size_t i = 0; i < made_.size(); ++i)
    if (made_[i].size == size) {
      // Moves entry i to the front and keeps the others in order, so the entry at the back is the
      // one to drop next.
      std::rotate(made_.begin(), made_.begin() + static_cast<std::ptrdiff_t>(i), made_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      return hand(made_.front());
    }
  // Only the rasteriser sees the clamped size. The entry is stored under the size as asked, so
  // that a request for 0x0 finds it again.
  const int w = std::max(1, size.w), h = std::max(1, size.h);
  // A camera zoomed in absurdly far would ask for more pixels than any
  // picture may have: refuse that size once, keep what we had.
  if (!(static_cast<uint32_t>(w) <= kMaxPictureSide && static_cast<uint32_t>(h) <= kMaxPictureSide &&
        static_cast<double>(w) * h <= static_cast<double>(kMaxPicturePixels))) {
    // Asking for the same refused size on each frame logs a single line.
    if (!(refused_ == size))
      log::error("Cannot rasterise " + label_ + ": " + std::to_string(w) + "x" + std::to_string(h) +
                 " pixels are too many");
    refused_ = size;
    return made_.empty() ? nullptr : hand(made_.front());
  }
  SDL_RWops* rw = SDL_RWFromConstMem(svg_.data(), static_cast<int>(svg_.size()));
  sdl::SurfacePtr loaded(IMG_LoadSizedSVG_RW(rw, w, h));
  // IMG_LoadSizedSVG_RW leaves the stream open, unlike IMG_Load_RW with its close flag.
  SDL_RWclose(rw);
  if (!loaded) {
    // Lasting: the text will not rasterise better next time, so later calls skip the attempt and
    // the log line.
    failed_ = true;
    log::error("Cannot rasterise " + label_ + ": " + IMG_GetError());
    return made_.empty() ? nullptr : hand(made_.front());
  }
  // Two sizes cover a screen and a capture of it; older ones go.
  if (made_.size() >= 2) made_.pop_back();
  // The Raster sits behind a unique_ptr, so moving entries about leaves earlier pointers valid;
  // they die only when their entry is dropped above.
  made_.insert(made_.begin(), Made{size, std::make_unique<Raster>(Raster{toArgb(loaded.get())}), nextRasterVersion++});
  return hand(made_.front());
}

// A load that throws never reaches the cache, so the next request for that path tries again.
std::shared_ptr<Sprite> Sprites::get(const std::string& path) {
  auto it = cache_.find(path);
  if (it != cache_.end()) return it->second;
  const auto file = pathUnder(engine_.config().assetsDir, path);
  if (!file) throw std::runtime_error("\"" + printable(path) + "\" is not a path inside the assets folder");
  auto sprite = Sprite::fromFile(*file);
  cache_.emplace(path, sprite);
  return sprite;
}

void Codec<std::shared_ptr<Sprite>>::decode(const Value& v, std::shared_ptr<Sprite>& out, LoadContext& ctx) {
  if (v.kind == Value::Kind::Null) {
    out = nullptr;
    return;
  }
  if (!v.isCall("res") || v.items.size() != 1 || v.items[0].kind != Value::Kind::String)
    throw ValueError("expected res(\"path\") or null, got " + v.describe());
  try {
    out = ctx.engine().service<Sprites>().get(v.items[0].s);
  } catch (const std::runtime_error& e) {
    // Load failures become the same ValueError as a malformed value, so the caller handles one
    // kind.
    throw ValueError(e.what());
  }
}

}  // namespace plat
