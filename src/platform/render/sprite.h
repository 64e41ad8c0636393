#pragma once
// Sprites: pictures from SVG, PNG or JPEG files, or made at run time. An SVG
// is rasterised only when first drawn, at the size the screen needs, and kept;
// an SVG file is checked at load but its text read only then.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/joining_thread.h"
#include "platform/core/engine.h"
#include "platform/core/value_codec.h"
#include "platform/media/image_codec.h"
#include "platform/render/pixel_budget.h"
#include "platform/render/renderer.h"

namespace plat {

// The drawing backend's pixels of a sprite (sdl_raster.h).
struct Raster;

// 128 pixels at the design resolution make one world unit.
inline constexpr float kPixelsPerUnit = 128.0f;

class Sprite : public std::enable_shared_from_this<Sprite> {
 public:
  // Throws std::runtime_error naming the file when it cannot be read or is
  // not a picture. An SVG's text is read when first rasterised; a file gone
  // or changed in size by then is reported once and draws nothing.
  static std::shared_ptr<Sprite> fromFile(const std::filesystem::path& file);
  // A file's bytes: SVG text when `svg`, else PNG or JPEG; `label` names it
  // in error lines.
  static std::shared_ptr<Sprite> fromBytes(std::string bytes, std::string label, bool svg);
  static std::shared_ptr<Sprite> fromSvgText(std::string svg, std::string label);
  // Fixed pixels: `pixelScale` output pixels per design pixel, `width` x
  // `height` of them.
  static std::shared_ptr<Sprite> fromRaster(std::unique_ptr<Raster> pixels, int width, int height, float pixelScale,
                                            std::string label);
  static std::shared_ptr<Sprite> fromPicture(const Picture& picture, std::string label = "picture");

  // "rrggbb" to "rrggbb", lower case: colours an SVG names as #rrggbb.
  using ColourSwaps = std::map<std::string, std::string>;
  // This SVG drawn again with some of its colours changed (a palette, so its
  // shading stays), at the same size; the colours it does not name stay as
  // they are. Null for a bitmap, or an SVG that can no longer be read (said
  // once, as when drawing it).
  std::shared_ptr<Sprite> recoloured(const ColourSwaps& swaps);

  ~Sprite();
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  const std::string& label() const { return label_; }
  // Natural size in design pixels, and in world units.
  float width() const { return width_; }
  float height() const { return height_; }
  float worldWidth() const { return width_ / kPixelsPerUnit; }
  float worldHeight() const { return height_ / kPixelsPerUnit; }

  // Frames in a row a new size is asked for before it gets pixels of its own:
  // a slow animation (a wiggle) passes through each size for a few frames.
  static constexpr int kFramesToSettle = 12;
  // Pixels a sprite may keep beyond its two newest sizes' worth, in at most
  // kMostSizes sizes: a 135-pixel slot drawn at five sizes fits.
  static constexpr int64_t kSmallSizesPixels = 64 * 1024;
  static constexpr size_t kMostSizes = 6;
  // A size still changing this close to one made (in either side) draws
  // those pixels.
  static constexpr int kSnapPixels = 2;
  // The pixel size to draw the whole sprite at when a quad shows it at
  // `wanted`. A vector sprite takes `wanted` once it is asked for in
  // kFramesToSettle frames in a row, or at once when `settle` is false or
  // nothing is made yet. `frame` numbers the screen's frames one after
  // another: a sprite shown in several places, at a size in each, counts
  // every size's frames on their own. While the size keeps changing (a
  // tween of the scale) pixels made within kSnapPixels of it serve, else the
  // smallest pixels made that are large enough, else those at `base` (the
  // size at the target's scale) if those are, else the largest made are
  // stretched. A bitmap has only its own size.
  PixelSize drawSize(PixelSize wanted, PixelSize base, bool settle, uint64_t frame);
  // The pixels at that size, rasterised on the first call for it; the last
  // two sizes are kept, and more while all fit twice the newest's pixels
  // and kSmallSizesPixels. nullptr when rasterising fails.
  const Raster* raster(PixelSize size);
  // Rasterises the sizes these sprites do not have yet, several at once on a
  // few threads, so that raster() finds them made: a frame that shows many
  // new pictures (the first one) waits for the slowest, not for all in turn.
  // The pixels are those raster() would make; a picture that cannot be
  // rasterised is reported as raster() would, a size too large left for
  // raster() to refuse.
  struct Wanted {
    Sprite* sprite;
    PixelSize size;
  };
  static void rasteriseAhead(const std::vector<Wanted>& wanted);
  // The same on threads of their own while frames go on, for pictures that
  // will be wanted soon (a capture's): made(), on the drawing thread, keeps
  // them. Null when all are made already.
  class Making;
  static std::unique_ptr<Making> startMaking(const std::vector<Wanted>& wanted);
  // Rasterisations a frame waited for (made by raster() or rasteriseAhead),
  // and of those the ones of a sprite that had pixels before: a picture
  // made again for another size stalls a frame that the player already saw
  // drawn. Counted over the process, for benchmarks and tests.
  struct RasterCounts {
    uint64_t waited = 0, waitedAgain = 0;
  };
  static RasterCounts rasterCounts();
  // Drops the pixels at this size: a target drawn once (a capture) made
  // them, and a screen that holds them as one of its two sizes would keep
  // them for nothing. Made again if asked for. Bitmaps keep theirs.
  void forget(PixelSize size);
  // The pixels at this size (if made) are in use in the frame being drawn,
  // whether or not it redraws them: the budget spares them.
  void touch(PixelSize size);
  // The pixels it may make again, for the budget (pixel_budget.h): their
  // bytes, when the least recently used were last used, and letting those go.
  int64_t keptBytes() const;
  std::optional<uint64_t> oldestUse() const;
  void dropOldest();
  bool rasterised() const { return !made_.empty(); }
  // The size of the pixels made or used last.
  PixelSize madeSize() const { return made_.empty() ? PixelSize{} : made_.front().size; }
  // Of the pixels raster() handed out last; new pixels, a new version.
  uint64_t rasterVersion() const { return handedVersion_; }
  uint64_t id() const { return id_; }

 private:
  Sprite();
  bool has(PixelSize size) const;
  bool allowed(PixelSize size) const;
  // New pixels from the SVG; null with the reason in `why` on failure.
  std::unique_ptr<Raster> rasterise(PixelSize size, std::string* why) const;
  std::unique_ptr<Raster> rasteriseWhole(PixelSize size, std::string* why) const;
  // Drawn at `size` the picture would not keep its aspect.
  bool stretchedAt(PixelSize size) const;
  // A large picture is made and kept in bands of rows, a stretched one whole.
  int bandCount(PixelSize size) const;
  // A raster with a place for each band of the picture at `size`.
  std::unique_ptr<Raster> inBands(PixelSize size) const;
  // False when band `band` of the picture at `size` came out more than a
  // pixel off its size, or not at all.
  bool rasteriseBand(PixelSize size, int band, Raster& whole) const;
  // The pixels of each job made on a few threads; null where one failed,
  // with the reason in `why`.
  static std::vector<std::unique_ptr<Raster>> makeRasters(const std::vector<Wanted>& jobs, std::vector<std::string>& why,
                                                          size_t threads = 8);
  // Threads for pictures made while frames go on: the frames' own
  // rasterising must not wait for a turn.
  static constexpr size_t kThreadsOffFrame = 2;
  void countWaitedFor() const;
  // Of `wanted`, the pictures raster() would have to make, each once.
  static std::vector<Wanted> toMake(const std::vector<Wanted>& wanted);
  // Keeps what was made for each job (a failure reported); `waited` counts
  // them as rasterisations a frame waited for.
  static void keepMade(const std::vector<Wanted>& jobs, std::vector<std::unique_ptr<Raster>>& made,
                       const std::vector<std::string>& why, bool waited);
  void keep(PixelSize size, std::unique_ptr<Raster> pixels);
  // A number no pixels made before had.
  static uint64_t newRasterVersion();
  // The SVG text of a file sprite, read on first need; false, reported
  // once, when the file can no longer be read or is not what was loaded.
  bool readText();

  std::string label_;
  std::string svg_;  // empty for bitmaps and until read from file_
  std::filesystem::path file_;  // where an SVG's text is, when not in memory
  bool vector_ = false;
  float width_ = 0, height_ = 0;
  struct Made {
    PixelSize size;
    std::unique_ptr<Raster> pixels;
    uint64_t version;
    uint64_t used;  // pixelClock() when last drawn or touched
  };
  std::vector<Made> made_;  // the most recently used first
  // The sizes asked for in the last frame or this one, with the frames in a
  // row each has been asked for.
  struct Asked {
    PixelSize size;
    int frames;
    uint64_t frame;
  };
  std::vector<Asked> asked_;
  bool refusalSaid_ = false;  // a size refused as too large is said once: a zoom asks for a new one each frame
  uint64_t handedVersion_ = 0;
  uint64_t id_;
  bool failed_ = false;
  bool everMade_ = false;  // pixels were made for it once
};

class Sprite::Making {
 public:
  ~Making();  // waits for the threads
  Making(const Making&) = delete;
  Making& operator=(const Making&) = delete;
  // Keeps the pixels made for those of `wanted` that still lack them, as
  // rasteriseAhead would, waiting for the threads if they are not done; the
  // others are let go. Once only.
  void keepFor(const std::vector<Wanted>& wanted);
  bool done() const { return done_; }

 private:
  friend class Sprite;
  Making() = default;
  std::vector<std::shared_ptr<Sprite>> sprites_;  // held until kept: a scene may go meanwhile
  std::vector<Wanted> jobs_;
  std::vector<std::unique_ptr<Raster>> made_;
  std::vector<std::string> why_;
  std::atomic<bool> done_{false};
  JoiningThread worker_;
};

// Sprites by path under the assets folder, each loaded once; their pixels
// answer to the frame's pixel budget as one cache.
class Sprites : public Service, public PixelCache {
 public:
  explicit Sprites(Engine& engine) : engine_(engine) {}
  // Throws std::runtime_error when the file is missing or unreadable.
  std::shared_ptr<Sprite> get(const std::string& path);

  int64_t keptBytes() const override;
  std::optional<uint64_t> oldestUse() const override;
  void dropOldest() override;

 private:
  Engine& engine_;
  std::map<std::string, std::shared_ptr<Sprite>> cache_;
};

// res("art/rozo/body.svg"), or null for no sprite.
template <>
struct Codec<std::shared_ptr<Sprite>> {
  static void decode(const Value& v, std::shared_ptr<Sprite>& out, LoadContext& ctx);
};

}  // namespace plat
