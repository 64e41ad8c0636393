#include "platform/render/sprite.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/base/log.h"
#include "platform/base/read_file.h"
#include "platform/media/sdl/sdl_raster.h"
#include "platform/media/svg_rows.h"

namespace plat {

namespace {
std::atomic<uint64_t> nextSpriteId{1};
std::atomic<uint64_t> nextRasterVersion{1};

// The number in attr="..." of the <svg> tag, or a negative value.
double svgAttribute(const std::string& tag, const char* name) {
  const std::string key = std::string(" ") + name + "=";
  size_t at = tag.find(key);
  if (at == std::string::npos) return -1;
  at += key.size();
  if (at >= tag.size() || (tag[at] != '"' && tag[at] != '\'')) return -1;
  const char* start = tag.c_str() + at + 1;
  char* end = nullptr;
  const double v = std::strtod(start, &end);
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
  if (dw <= 0 || dh <= 0) {
    const size_t vb = tag.find(" viewBox=");
    if (vb == std::string::npos) return "declares no width and height and no viewBox";
    const size_t quote = vb + 9;
    if (quote >= tag.size() || (tag[quote] != '"' && tag[quote] != '\'')) return "has a malformed viewBox";
    std::istringstream in(tag.substr(quote + 1));
    double x, y;
    if (!(in >> x >> y >> dw >> dh)) return "has a malformed viewBox";
  }
  if (!(dw > 0 && dh > 0)) return "declares no positive size";
  if (dw > kMaxPictureSide || dh > kMaxPictureSide || dw * dh > static_cast<double>(kMaxPicturePixels))
    return "declares a picture too large: " + std::to_string(std::llround(std::min(dw, 1e15))) + "x" +
           std::to_string(std::llround(std::min(dh, 1e15)));
  w = static_cast<float>(dw);
  h = static_cast<float>(dh);
  return {};
}

constexpr const char* kTruncatedEnd = "is truncated (it does not end with </svg>)";

// The size the <svg> tag declares, and a check that the text is whole: a
// truncated file would draw half a picture. Returns what is wrong, or an
// empty text.
std::string svgSize(const std::string& svg, float& w, float& h) {
  const size_t open = svg.find("<svg");
  if (open == std::string::npos) return "has no <svg> tag";
  const size_t close = svg.find('>', open);
  if (close == std::string::npos) return "is truncated inside its <svg> tag";
  const std::string tag = svgTag(svg, open, close);
  const size_t last = svg.find_last_not_of(" \t\r\n");
  const bool selfClosed = tag.ends_with("/") && last == close;
  if (!selfClosed && (last < 5 || svg.compare(last - 5, 6, "</svg>") != 0)) return kTruncatedEnd;
  return svgTagSize(tag, w, h);
}

// The same check from a file's first and last bytes only, when they hold the
// whole <svg> tag and the file's last word; nullopt when they cannot tell.
// The tag closes well before the end, so it is not self-closed.
std::optional<std::string> svgSizeOfEnds(const FileEnds& ends, float& w, float& h) {
  if (ends.whole) return svgSize(ends.head, w, h);
  const size_t open = ends.head.find("<svg");
  const size_t close = open == std::string::npos ? open : ends.head.find('>', open);
  const size_t last = ends.tail.find_last_not_of(" \t\r\n");
  if (close == std::string::npos || last == std::string::npos || last < 5) return std::nullopt;
  if (ends.tail.compare(last - 5, 6, "</svg>") != 0) return kTruncatedEnd;
  return svgTagSize(svgTag(ends.head, open, close), w, h);
}

// Enough of a file's start for the <svg> tag of all our art, and of its end
// for "</svg>" and a few blank lines.
constexpr size_t kSvgHeadBytes = 512, kSvgTailBytes = 64;

// A large picture is rasterised in bands of rows, each on its own if threads
// are at hand; always the same bands for a size, so the pixels never depend
// on how many threads made them.
constexpr int64_t kBandPixels = 128 * 1024;

struct Band {
  int top, rows;
};

std::vector<Band> bandsOf(PixelSize size) {
  const int w = std::max(1, size.w), h = std::max(1, size.h);
  const int64_t count = std::clamp<int64_t>(static_cast<int64_t>(w) * h / kBandPixels, 1, h / 64 + 1);
  std::vector<Band> bands;
  const int rows = static_cast<int>((h + count - 1) / count);
  for (int top = 0; top < h; top += rows) bands.push_back({top, std::min(rows, h - top)});
  return bands;
}

// The <svg> tag of `svg` with its size and viewBox replaced: the picture's
// rows `band` of `h` only, the same scale as the whole.
std::string bandText(const std::string& svg, float width, float height, int h, Band band) {
  const size_t open = svg.find("<svg");
  const size_t close = svg.find('>', open);
  std::string tag = svg.substr(open, close - open);
  double vx = 0, vy = 0, vw = width, vh = height;
  if (const size_t vb = tag.find(" viewBox="); vb != std::string::npos) {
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
  const double userPerRow = vh / h, heightPerRow = static_cast<double>(height) / h;
  char attrs[256];
  std::snprintf(attrs, sizeof attrs, " width=\"%.9g\" height=\"%.9g\" viewBox=\"%.9g %.9g %.9g %.9g\"",
                static_cast<double>(width), heightPerRow * band.rows, vx, vy + userPerRow * band.top, vw,
                userPerRow * band.rows);
  const bool selfClosed = tag.ends_with("/");
  if (selfClosed) tag.pop_back();
  // Only the shapes that reach the band's rows, and a row more each way: the
  // rasteriser works through every shape of its text, wherever it lies.
  return shapesReachingRows(svg.substr(0, open) + tag + attrs + (selfClosed ? "/" : "") + svg.substr(close),
                            vy + userPerRow * (band.top - 1), vy + userPerRow * (band.top + band.rows + 1));
}

// Rasters in one 32-bit format with alpha so every backend blends them alike.
sdl::SurfacePtr toArgb(SDL_Surface* s) {
  return sdl::SurfacePtr(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
}

// The rasteriser's pixels (RGBA bytes) as ARGB8888 where they lie: red and
// blue trade places in each pixel, which is all a conversion does, and no
// second picture is allocated. Other formats are converted into a new one.
std::optional<Raster::Band> argbBand(sdl::SurfacePtr s) {
  if (!s) return std::nullopt;
  if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return Raster::Band{nullptr, std::move(s)};
  if (s->format->format != SDL_PIXELFORMAT_ABGR8888 || SDL_MUSTLOCK(s.get())) {
    sdl::SurfacePtr converted = toArgb(s.get());
    if (!converted) return std::nullopt;
    return Raster::Band{nullptr, std::move(converted)};
  }
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const uint32_t v = row[x];
      row[x] = (v & 0xff00ff00u) | (v >> 16 & 0xffu) | (v & 0xffu) << 16;
    }
  }
  sdl::SurfacePtr argb(SDL_CreateRGBSurfaceWithFormatFrom(s->pixels, s->w, s->h, 32, s->pitch, SDL_PIXELFORMAT_ARGB8888));
  if (!argb) return std::nullopt;
  return Raster::Band{std::move(s), std::move(argb)};
}
}  // namespace

Sprite::Sprite() : id_(nextSpriteId++) {}
Sprite::~Sprite() = default;

std::shared_ptr<Sprite> Sprite::fromSvgText(std::string svg, std::string label) {
  std::shared_ptr<Sprite> s(new Sprite());
  s->label_ = std::move(label);
  if (const std::string wrong = svgSize(svg, s->width_, s->height_); !wrong.empty())
    throw std::runtime_error(s->label_ + " " + wrong);
  s->svg_ = std::move(svg);
  s->vector_ = true;
  return s;
}

std::shared_ptr<Sprite> Sprite::fromFile(const std::filesystem::path& file) {
  std::string why;
  if (file.extension() == ".svg") {
    // A scene names many pictures it does not draw yet: only the size and
    // the check that the file is whole now, the text when first drawn.
    std::shared_ptr<Sprite> s(new Sprite());
    s->label_ = file.string();
    s->file_ = file;
    s->vector_ = true;
    std::optional<FileEnds> ends = readFileEnds(file, kSvgHeadBytes, kSvgTailBytes, &why);
    if (!ends) throw std::runtime_error("cannot read " + file.string() + ": " + why);
    std::optional<std::string> wrong = svgSizeOfEnds(*ends, s->width_, s->height_);
    if (!wrong) {
      const std::optional<std::string> text = readFile(file, &why);
      if (!text) throw std::runtime_error("cannot read " + file.string() + ": " + why);
      wrong = svgSize(*text, s->width_, s->height_);
    }
    if (!wrong->empty()) throw std::runtime_error(s->label_ + " " + *wrong);
    return s;
  }
  std::optional<std::string> bytes = readFile(file, &why);
  if (!bytes) throw std::runtime_error("cannot read " + file.string() + ": " + why);
  return fromBytes(std::move(*bytes), file.string(), file.extension() == ".svg");
}

std::shared_ptr<Sprite> Sprite::fromBytes(std::string bytes, std::string label, bool svg) {
  if (svg) return fromSvgText(std::move(bytes), std::move(label));
  // Only PNG and JPEG, and only at a size we accept, before SDL allocates.
  try {
    declaredPictureSize(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  } catch (const CodecError& e) {
    throw std::runtime_error(label + " is not a picture we load: " + e.what());
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  sdl::SurfacePtr loaded(IMG_Load_RW(rw, 1));
  if (!loaded) throw std::runtime_error(label + " is not a picture: " + IMG_GetError());
  return spriteFromSurface(toArgb(loaded.get()), 1.0f, std::move(label));
}

std::shared_ptr<Sprite> spriteFromSurface(sdl::SurfacePtr surface, float pixelScale, std::string label) {
  if (!surface) throw std::runtime_error("no pixels for " + label);
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) surface = toArgb(surface.get());
  const int w = surface->w, h = surface->h;
  return Sprite::fromRaster(std::make_unique<Raster>(std::move(surface)), w, h, pixelScale, std::move(label));
}

std::shared_ptr<Sprite> Sprite::fromRaster(std::unique_ptr<Raster> pixels, int width, int height, float pixelScale,
                                           std::string label) {
  // Bands of one width, one format.
  auto wrong = [&](const Raster::Band& b) {
    return !b.surface || b.surface->w != pixels->bands.front().surface->w || b.surface->format->format != SDL_PIXELFORMAT_ARGB8888;
  };
  if (!pixels || pixels->bands.empty() || !pixels->bands.front().surface ||
      std::any_of(pixels->bands.begin(), pixels->bands.end(), wrong))
    throw std::runtime_error("no pixels for " + label + ", or bands of different widths or not ARGB8888");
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

PixelSize Sprite::drawSize(PixelSize wanted, PixelSize base, bool settle) {
  if (!vector_ || failed_) return made_.empty() ? wanted : made_.front().size;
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

bool Sprite::has(PixelSize size) const {
  return std::any_of(made_.begin(), made_.end(), [&](const Made& m) { return m.size == size; });
}

// A camera zoomed in absurdly far would ask for more pixels than any picture
// may have.
bool Sprite::allowed(PixelSize size) const {
  const int w = std::max(1, size.w), h = std::max(1, size.h);
  return static_cast<uint32_t>(w) <= kMaxPictureSide && static_cast<uint32_t>(h) <= kMaxPictureSide &&
         static_cast<double>(w) * h <= static_cast<double>(kMaxPicturePixels);
}

std::unique_ptr<Raster> Sprite::rasteriseWhole(PixelSize size, std::string* why) const {
  // Each call parses and rasterises with its own state, so several may run
  // at once on different threads.
  SDL_RWops* rw = SDL_RWFromConstMem(svg_.data(), static_cast<int>(svg_.size()));
  sdl::SurfacePtr loaded(IMG_LoadSizedSVG_RW(rw, std::max(1, size.w), std::max(1, size.h)));
  SDL_RWclose(rw);
  std::optional<Raster::Band> pixels = argbBand(std::move(loaded));
  if (!pixels) {
    if (why) *why = IMG_GetError();
    return nullptr;
  }
  auto raster = std::make_unique<Raster>();
  raster->bands.push_back(std::move(*pixels));
  return raster;
}

int Sprite::bandCount(PixelSize size) { return static_cast<int>(bandsOf(size).size()); }

std::unique_ptr<Raster> Sprite::inBands(PixelSize size) {
  auto raster = std::make_unique<Raster>();
  raster->bands.resize(static_cast<size_t>(bandCount(size)));
  return raster;
}

bool Sprite::rasteriseBand(PixelSize size, int band, Raster& whole) const {
  const int w = std::max(1, size.w), h = std::max(1, size.h);
  const Band b = bandsOf(size).at(static_cast<size_t>(band));
  const std::string text = bandText(svg_, width_, height_, h, b);
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  sdl::SurfacePtr loaded(IMG_LoadSizedSVG_RW(rw, w, b.rows));
  SDL_RWclose(rw);
  if (!loaded || loaded->w != w || loaded->h != b.rows) return false;
  // Kept as a band of the whole: its pixels are never copied.
  std::optional<Raster::Band> pixels = argbBand(std::move(loaded));
  if (!pixels) return false;
  whole.bands.at(static_cast<size_t>(band)) = std::move(*pixels);
  return true;
}

std::unique_ptr<Raster> Sprite::rasterise(PixelSize size, std::string* why) const {
  if (bandCount(size) > 1) {
    std::unique_ptr<Raster> whole = inBands(size);
    bool all = true;
    for (int i = 0; all && i < bandCount(size); ++i) all = rasteriseBand(size, i, *whole);
    if (all) return whole;
  }
  // Whole, also when a band came out at another size than its rows.
  return rasteriseWhole(size, why);
}

bool Sprite::readText() {
  if (!svg_.empty() || file_.empty()) return true;
  // Read here, on the drawing thread, so the threads that rasterise only
  // share a text that no longer changes.
  std::string why;
  std::optional<std::string> text = readFile(file_, &why);
  float w = 0, h = 0;
  if (text) why = svgSize(*text, w, h);
  if (text && why.empty() && (w != width_ || h != height_))
    why = "it is now " + std::to_string(std::lround(w)) + "x" + std::to_string(std::lround(h)) + ", not " +
          std::to_string(std::lround(width_)) + "x" + std::to_string(std::lround(height_)) + " as when it was loaded";
  else if (text && !why.empty())
    why = "it changed since it was loaded and now " + why;
  if (!text || !why.empty()) {
    // Drawn as nothing from now on, as when rasterising fails.
    failed_ = true;
    log::error("Cannot rasterise " + label_ + ": " + why);
    return false;
  }
  svg_ = std::move(*text);
  return true;
}

void Sprite::keep(PixelSize size, std::unique_ptr<Raster> pixels) {
  // Two sizes cover a screen and a capture of it; older ones go.
  if (made_.size() >= 2) made_.pop_back();
  made_.insert(made_.begin(), Made{size, std::move(pixels), nextRasterVersion++});
}

void Sprite::forget(PixelSize size) {
  if (vector_) std::erase_if(made_, [&](const Made& m) { return m.size == size; });
}

const Raster* Sprite::raster(PixelSize size) {
  auto hand = [&](Made& m) {
    handedVersion_ = m.version;
    return m.pixels.get();
  };
  if (!vector_ || failed_) return made_.empty() ? nullptr : hand(made_.front());
  for (size_t i = 0; i < made_.size(); ++i)
    if (made_[i].size == size) {
      std::rotate(made_.begin(), made_.begin() + static_cast<std::ptrdiff_t>(i), made_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      return hand(made_.front());
    }
  // Refuse a size with too many pixels once, keep what we had.
  if (!allowed(size)) {
    if (!(refused_ == size))
      log::error("Cannot rasterise " + label_ + ": " + std::to_string(std::max(1, size.w)) + "x" +
                 std::to_string(std::max(1, size.h)) + " pixels are too many");
    refused_ = size;
    return made_.empty() ? nullptr : hand(made_.front());
  }
  if (!readText()) return made_.empty() ? nullptr : hand(made_.front());
  std::string why;
  std::unique_ptr<Raster> pixels = rasterise(size, &why);
  if (!pixels) {
    failed_ = true;
    log::error("Cannot rasterise " + label_ + ": " + why);
    return made_.empty() ? nullptr : hand(made_.front());
  }
  keep(size, std::move(pixels));
  return hand(made_.front());
}

void Sprite::rasteriseAhead(const std::vector<Wanted>& wanted) {
  // What raster() would have to make, each once, in the order asked for.
  std::vector<Wanted> jobs;
  for (const Wanted& w : wanted) {
    Sprite* s = w.sprite;
    if (!s || !s->vector_ || s->failed_ || s->has(w.size) || !s->allowed(w.size) || !s->readText()) continue;
    if (std::none_of(jobs.begin(), jobs.end(), [&](const Wanted& j) { return j.sprite == s && j.size == w.size; }))
      jobs.push_back(w);
  }
  // One task per band of each picture; a picture of one band is one task.
  struct Task {
    size_t job;
    int band;
  };
  std::vector<Task> tasks;
  for (size_t j = 0; j < jobs.size(); ++j) {
    const int bands = bandCount(jobs[j].size);
    if (bands == 1) tasks.push_back({j, -1});
    for (int b = 0; bands > 1 && b < bands; ++b) tasks.push_back({j, b});
  }
  if (tasks.size() < 2) return;  // raster() does one as quickly
  // The largest first, so that no large one starts last and is waited for alone.
  auto pixels = [&](size_t i) {
    const PixelSize s = jobs[tasks[i].job].size;
    const int rows = tasks[i].band < 0 ? s.h : bandsOf(s)[static_cast<size_t>(tasks[i].band)].rows;
    return static_cast<int64_t>(s.w) * rows;
  };
  std::vector<size_t> order(tasks.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return pixels(a) > pixels(b); });
  // A picture in bands gets its bands' places first; each task fills its own.
  std::vector<std::unique_ptr<Raster>> made(jobs.size());
  std::unique_ptr<std::atomic<bool>[]> ok(new std::atomic<bool>[jobs.size()]);
  for (size_t j = 0; j < jobs.size(); ++j) {
    ok[j] = true;
    if (bandCount(jobs[j].size) > 1) made[j] = inBands(jobs[j].size);
  }
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t n = next++; n < order.size(); n = next++) {
      const Task& task = tasks[order[n]];
      const Wanted& job = jobs[task.job];
      if (task.band < 0) made[task.job] = job.sprite->rasteriseWhole(job.size, nullptr);
      else if (ok[task.job] && !job.sprite->rasteriseBand(job.size, task.band, *made[task.job])) ok[task.job] = false;
    }
  };
  {
    // A few threads: the pictures of one frame are not many, and the
    // machine is shared with whatever else runs.
    const size_t helpers = std::min<size_t>({tasks.size() - 1, 7, std::max(1u, std::thread::hardware_concurrency()) - 1});
    std::vector<std::jthread> threads;
    threads.reserve(helpers);
    for (size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
    work();
  }
  // Kept in the order asked for, as raster() would have kept them. A failure
  // is left for raster(), which tries again and reports it.
  for (size_t j = 0; j < jobs.size(); ++j)
    if (made[j] && ok[j] && !jobs[j].sprite->has(jobs[j].size)) jobs[j].sprite->keep(jobs[j].size, std::move(made[j]));
}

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
    throw ValueError(e.what());
  }
}

}  // namespace plat
