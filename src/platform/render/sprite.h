#pragma once
// Sprites: pictures from SVG, PNG or JPEG files, or made at run time. An SVG
// is rasterised only when first drawn, at the size the screen needs, and kept;
// an SVG file is checked at load but its text read only then.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/value_codec.h"
#include "platform/media/image_codec.h"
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
  // The pixel size to draw the whole sprite at when a quad shows it at
  // `wanted`. A vector sprite takes `wanted` once it is asked for in
  // kFramesToSettle frames in a row, or at once when `settle` is false or
  // nothing is made yet. `frame` numbers the screen's frames one after
  // another: a sprite shown in several places, at a size in each, counts
  // every size's frames on their own. While the size keeps changing (a
  // tween of the scale) the smallest pixels made that are large enough
  // serve, else those at `base` (the size at the target's scale) if those
  // are, else the largest made are stretched. A bitmap has only its own size.
  PixelSize drawSize(PixelSize wanted, PixelSize base, bool settle, uint64_t frame);
  // The pixels at that size, rasterised on the first call for it; the last
  // two sizes are kept. nullptr when rasterising fails.
  const Raster* raster(PixelSize size);
  // Rasterises the sizes these sprites do not have yet, several at once on a
  // few threads, so that raster() finds them made: a frame that shows many
  // new pictures (the first one) waits for the slowest, not for all in turn.
  // The pixels are those raster() would make; a size that fails or is too
  // large is left for raster() to report.
  struct Wanted {
    Sprite* sprite;
    PixelSize size;
  };
  static void rasteriseAhead(const std::vector<Wanted>& wanted);
  // Drops the pixels at this size: a target drawn once (a capture) made
  // them, and a screen that holds them as one of its two sizes would keep
  // them for nothing. Made again if asked for. Bitmaps keep theirs.
  void forget(PixelSize size);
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
  // A large picture is made and kept in bands of rows: false when band
  // `band` of the picture at `size` came out at another size or not at all.
  static int bandCount(PixelSize size);
  // A raster with a place for each band of the picture at `size`.
  static std::unique_ptr<Raster> inBands(PixelSize size);
  bool rasteriseBand(PixelSize size, int band, Raster& whole) const;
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
};

// Sprites by path under the assets folder, each loaded once.
class Sprites : public Service {
 public:
  explicit Sprites(Engine& engine) : engine_(engine) {}
  // Throws std::runtime_error when the file is missing or unreadable.
  std::shared_ptr<Sprite> get(const std::string& path);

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
