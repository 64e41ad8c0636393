// A vector sprite's pixels: rasterised by SDL_image at the sizes asked for,
// whole or in bands, alone or several at once, and the last two sizes kept.
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>

#include "platform/base/log.h"
#include "platform/media/sdl/sdl_raster.h"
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
}  // namespace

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

int Sprite::bandCount(PixelSize size) { return static_cast<int>(rowBands(size).size()); }

std::unique_ptr<Raster> Sprite::inBands(PixelSize size) {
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

void Sprite::keep(PixelSize size, std::unique_ptr<Raster> pixels) {
  // Two sizes cover a screen and a capture of it; older ones go.
  if (made_.size() >= 2) made_.pop_back();
  made_.insert(made_.begin(), Made{size, std::move(pixels), newRasterVersion()});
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
  std::vector<PixelSize> sizes;
  for (const Wanted& j : jobs) sizes.push_back(j.size);
  const std::vector<RasterTask> tasks = rasterTasks(sizes);
  if (tasks.size() < 2) return;  // raster() does one as quickly
  // A picture in bands gets its bands' places first; each task fills its own.
  std::vector<std::unique_ptr<Raster>> made(jobs.size());
  std::unique_ptr<std::atomic<bool>[]> ok(new std::atomic<bool>[jobs.size()]);
  for (size_t j = 0; j < jobs.size(); ++j) {
    ok[j] = true;
    if (bandCount(jobs[j].size) > 1) made[j] = inBands(jobs[j].size);
  }
  runRasterTasks(tasks, [&](const RasterTask& task) {
    const Wanted& job = jobs[task.job];
    if (task.band < 0) made[task.job] = job.sprite->rasteriseWhole(job.size, nullptr);
    else if (ok[task.job] && !job.sprite->rasteriseBand(job.size, task.band, *made[task.job])) ok[task.job] = false;
  });
  // Kept in the order asked for, as raster() would have kept them. A failure
  // is left for raster(), which tries again and reports it.
  for (size_t j = 0; j < jobs.size(); ++j)
    if (made[j] && ok[j] && !jobs[j].sprite->has(jobs[j].size)) jobs[j].sprite->keep(jobs[j].size, std::move(made[j]));
}

}  // namespace plat
