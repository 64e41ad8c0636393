// A vector sprite's pixels: rasterised by SDL_image at the sizes asked for,
// whole or in bands, alone or several at once, and the last two sizes kept.
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <system_error>

#include "platform/base/log.h"
#include "platform/media/sdl/sdl_raster.h"
#include "platform/render/pixel_budget.h"
#include "platform/render/raster_jobs.h"
#include "platform/render/sprite.h"
#include "platform/render/svg_bands.h"

namespace plat {

namespace {
std::atomic<uint64_t> nextSpriteId{1};
std::atomic<uint64_t> nextRasterVersion{1};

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

std::atomic<uint64_t> waitedFor{0}, waitedForAgain{0};
}  // namespace

// Cut where it lies when larger, so that the pixels are not copied.
std::optional<Raster::Band> bandOfSize(Raster::Band band, int w, int h) {
  SDL_Surface* s = band.surface.get();
  if (s->w == w && s->h == h) return band;
  if (std::abs(s->w - w) > 1 || std::abs(s->h - h) > 1) return std::nullopt;
  if (s->w >= w && s->h >= h) {
    sdl::SurfacePtr cut(SDL_CreateRGBSurfaceWithFormatFrom(s->pixels, w, h, 32, s->pitch, SDL_PIXELFORMAT_ARGB8888));
    if (!cut) return std::nullopt;
    return Raster::Band{band.memory ? std::move(band.memory) : std::move(band.surface), std::move(cut)};
  }
  sdl::SurfacePtr padded(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!padded) return std::nullopt;
  for (int y = 0; y < h; ++y) {
    const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                         static_cast<ptrdiff_t>(std::min(y, s->h - 1)) * s->pitch);
    auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(padded->pixels) + static_cast<ptrdiff_t>(y) * padded->pitch);
    for (int x = 0; x < w; ++x) to[x] = from[std::min(x, s->w - 1)];
  }
  return Raster::Band{nullptr, std::move(padded)};
}

Sprite::RasterCounts Sprite::rasterCounts() { return {waitedFor.load(), waitedForAgain.load()}; }

void Sprite::countWaitedFor() const {
  ++waitedFor;
  if (everMade_) ++waitedForAgain;
}

uint64_t Sprite::newRasterVersion() { return nextRasterVersion++; }

// Here, where a raster can be let go.
Sprite::Sprite() : id_(nextSpriteId++) {}
Sprite::~Sprite() = default;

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

bool Sprite::stretchedAt(PixelSize size) const {
  // The rasteriser keeps the picture's aspect and fits it in the size; more
  // than a pixel short either way, and it is drawn stretched.
  const double w = std::max(1, size.w), h = std::max(1, size.h);
  if (width_ <= 0 || height_ <= 0) return false;
  const double scale = std::min(w / width_, h / height_);
  return w - width_ * scale > 1.0 || h - height_ * scale > 1.0;
}

int Sprite::bandCount(PixelSize size) const {
  // A stretched picture's bands would each come out narrower than asked:
  // made whole, at once.
  return stretchedAt(size) ? 1 : static_cast<int>(rowBands(size).size());
}

std::unique_ptr<Raster> Sprite::inBands(PixelSize size) const {
  auto raster = std::make_unique<Raster>();
  raster->bands.resize(static_cast<size_t>(bandCount(size)));
  return raster;
}

bool Sprite::rasteriseBand(PixelSize size, int band, Raster& whole) const {
  const int w = std::max(1, size.w), h = std::max(1, size.h);
  const RowBand b = rowBands(size).at(static_cast<size_t>(band));
  const std::string text = bandText(svg_, width_, height_, h, b);
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  sdl::SurfacePtr loaded(IMG_LoadSizedSVG_RW(rw, w, b.rows));
  SDL_RWclose(rw);
  // Kept as a band of the whole: its pixels are copied only when one short.
  std::optional<Raster::Band> pixels = argbBand(std::move(loaded));
  if (pixels) pixels = bandOfSize(std::move(*pixels), w, b.rows);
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

void Sprite::keep(PixelSize size, std::unique_ptr<Raster> pixels) {
  everMade_ = true;
  made_.insert(made_.begin(), Made{size, std::move(pixels), newRasterVersion(), pixelClock()});
  // Two sizes cover a screen and a capture of it. A small picture drawn at
  // a few sizes close together (a slot in a grid, a pulse) keeps them all
  // while they fit the budget; the least recently used go first.
  auto pixelsOf = [](const Made& m) { return static_cast<int64_t>(std::max(1, m.size.w)) * std::max(1, m.size.h); };
  const int64_t budget = 2 * pixelsOf(made_.front()) + kSmallSizesPixels;
  int64_t total = 0;
  for (const Made& m : made_) total += pixelsOf(m);
  while (made_.size() > 2 && (made_.size() > kMostSizes || total > budget)) {
    total -= pixelsOf(made_.back());
    made_.pop_back();
  }
}

void Sprite::forget(PixelSize size) {
  if (vector_) std::erase_if(made_, [&](const Made& m) { return m.size == size; });
}

void Sprite::touch(PixelSize size) {
  for (Made& m : made_)
    if (m.size == size) m.used = pixelClock();
}

int64_t Sprite::keptBytes() const {
  if (!vector_) return 0;
  int64_t bytes = 0;
  for (const Made& m : made_) bytes += static_cast<int64_t>(m.pixels->width()) * m.pixels->height() * 4;
  return bytes;
}

std::optional<uint64_t> Sprite::oldestUse() const {
  if (!vector_ || made_.empty()) return std::nullopt;
  return std::min_element(made_.begin(), made_.end(), [](const Made& a, const Made& b) { return a.used < b.used; })->used;
}

void Sprite::dropOldest() {
  if (!vector_ || made_.empty()) return;
  made_.erase(std::min_element(made_.begin(), made_.end(), [](const Made& a, const Made& b) { return a.used < b.used; }));
}

const Raster* Sprite::raster(PixelSize size) {
  auto hand = [&](Made& m) {
    handedVersion_ = m.version;
    m.used = pixelClock();
    return m.pixels.get();
  };
  if (!vector_ || failed_) return made_.empty() ? nullptr : hand(made_.front());
  for (size_t i = 0; i < made_.size(); ++i)
    if (made_[i].size == size) {
      std::rotate(made_.begin(), made_.begin() + static_cast<std::ptrdiff_t>(i), made_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      return hand(made_.front());
    }
  // Refuse a size with too many pixels, keep what we had.
  if (!allowed(size)) {
    if (!refusalSaid_)
      log::error("Cannot rasterise " + label_ + ": " + std::to_string(std::max(1, size.w)) + "x" +
                 std::to_string(std::max(1, size.h)) + " pixels are too many");
    refusalSaid_ = true;
    return made_.empty() ? nullptr : hand(made_.front());
  }
  if (!readText()) return made_.empty() ? nullptr : hand(made_.front());
  std::string why;
  countWaitedFor();
  std::unique_ptr<Raster> pixels = rasterise(size, &why);
  if (!pixels) {
    failed_ = true;
    log::error("Cannot rasterise " + label_ + ": " + why);
    return made_.empty() ? nullptr : hand(made_.front());
  }
  keep(size, std::move(pixels));
  return hand(made_.front());
}

std::vector<Sprite::Wanted> Sprite::toMake(const std::vector<Wanted>& wanted) {
  // What raster() would have to make, each once, in the order asked for.
  std::vector<Wanted> jobs;
  for (const Wanted& w : wanted) {
    Sprite* s = w.sprite;
    if (!s || !s->vector_ || s->failed_ || s->has(w.size) || !s->allowed(w.size) || !s->readText()) continue;
    if (std::none_of(jobs.begin(), jobs.end(), [&](const Wanted& j) { return j.sprite == s && j.size == w.size; }))
      jobs.push_back(w);
  }
  return jobs;
}

void Sprite::keepMade(const std::vector<Wanted>& jobs, std::vector<std::unique_ptr<Raster>>& made,
                      const std::vector<std::string>& why, bool waited) {
  // Kept in the order asked for, as raster() would have kept them; a failure
  // is reported here, as raster() would, and not tried again.
  for (size_t j = 0; j < jobs.size(); ++j) {
    Sprite& s = *jobs[j].sprite;
    if (s.failed_ || s.has(jobs[j].size)) continue;
    if (waited) s.countWaitedFor();
    if (made[j]) {
      s.keep(jobs[j].size, std::move(made[j]));
      continue;
    }
    s.failed_ = true;
    log::error("Cannot rasterise " + s.label_ + ": " + why[j]);
  }
}

void Sprite::rasteriseAhead(const std::vector<Wanted>& wanted) {
  const std::vector<Wanted> jobs = toMake(wanted);
  std::vector<std::string> why(jobs.size());
  std::vector<std::unique_ptr<Raster>> made = makeRasters(jobs, why);
  keepMade(jobs, made, why, true);
}

std::unique_ptr<Sprite::Making> Sprite::startMaking(const std::vector<Wanted>& wanted) {
  std::unique_ptr<Making> m(new Making());
  m->jobs_ = toMake(wanted);
  if (m->jobs_.empty()) return nullptr;
  for (const Wanted& j : m->jobs_) m->sprites_.push_back(j.sprite->shared_from_this());
  m->why_.resize(m->jobs_.size());
  try {
    m->worker_ = JoiningThread([m = m.get()] {
      m->made_ = makeRasters(m->jobs_, m->why_, kThreadsOffFrame);
      m->done_ = true;
    });
  } catch (const std::system_error&) {
    return nullptr;  // no thread to be had (the browser): made when drawn
  }
  return m;
}

Sprite::Making::~Making() = default;

void Sprite::Making::keepFor(const std::vector<Wanted>& wanted) {
  const bool waited = !done_;
  if (worker_.joinable()) worker_.join();
  // Only what is still wanted: a picture drawn at the start and hidden since
  // would hold its pixels for nothing. A failure among those let go is not
  // reported: raster() reports it if it is ever drawn.
  std::vector<Wanted> kept;
  std::vector<std::unique_ptr<Raster>> pixels;
  std::vector<std::string> why;
  for (size_t j = 0; j < jobs_.size(); ++j)
    if (std::any_of(wanted.begin(), wanted.end(),
                    [&](const Wanted& w) { return w.sprite == jobs_[j].sprite && w.size == jobs_[j].size; })) {
      kept.push_back(jobs_[j]);
      pixels.push_back(std::move(made_[j]));
      why.push_back(why_[j]);
    }
  keepMade(kept, pixels, why, waited);
  made_.clear();
  sprites_.clear();
}

std::vector<std::unique_ptr<Raster>> Sprite::makeRasters(const std::vector<Wanted>& jobs, std::vector<std::string>& why,
                                                         size_t threads) {
  std::vector<std::unique_ptr<Raster>> made(jobs.size());
  std::vector<RasterJob> sizes;
  for (const Wanted& j : jobs) sizes.push_back({j.size, j.sprite->bandCount(j.size)});
  const std::vector<RasterTask> tasks = rasterTasks(sizes);
  if (tasks.empty()) return made;
  // A picture in bands gets its bands' places first; each task fills its own.
  std::unique_ptr<std::atomic<bool>[]> ok(new std::atomic<bool>[jobs.size()]);
  for (size_t j = 0; j < jobs.size(); ++j) {
    ok[j] = true;
    if (sizes[j].bands > 1) made[j] = jobs[j].sprite->inBands(jobs[j].size);
  }
  runRasterTasks(tasks, [&](const RasterTask& task) {
    const Wanted& job = jobs[task.job];
    if (task.band < 0) made[task.job] = job.sprite->rasteriseWhole(job.size, &why[task.job]);
    else if (ok[task.job] && !job.sprite->rasteriseBand(job.size, task.band, *made[task.job])) ok[task.job] = false;
  }, threads);
  // A band further off than rounding: the picture whole instead, still on
  // the helpers, never again on the drawing thread.
  std::vector<RasterTask> again;
  for (size_t j = 0; j < jobs.size(); ++j)
    if (!ok[j]) {
      made[j] = nullptr;
      again.push_back({j, -1});
    }
  runRasterTasks(again, [&](const RasterTask& task) {
    made[task.job] = jobs[task.job].sprite->rasteriseWhole(jobs[task.job].size, &why[task.job]);
  }, threads);
  return made;
}

}  // namespace plat
