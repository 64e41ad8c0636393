#pragma once
// Sprites: pictures from SVG, PNG or JPEG files, or made at run time. An SVG
// is rasterised only when first drawn, at the size the screen needs, and kept.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/value_codec.h"
#include "platform/engine.h"
#include "platform/image_codec.h"

namespace plat {

// The drawing backend's pixels of a sprite (sdl_raster.h).
struct Raster;

// 128 pixels at the design resolution make one world unit.
inline constexpr float kPixelsPerUnit = 128.0f;

class Sprite : public std::enable_shared_from_this<Sprite> {
 public:
  // Throws std::runtime_error naming the file when it cannot be read or is
  // not a picture.
  static std::shared_ptr<Sprite> fromFile(const std::filesystem::path& file);
  static std::shared_ptr<Sprite> fromSvgText(std::string svg, std::string label);
  // Fixed pixels: `pixelScale` output pixels per design pixel, `width` x
  // `height` of them.
  static std::shared_ptr<Sprite> fromRaster(std::unique_ptr<Raster> pixels, int width, int height, float pixelScale,
                                            std::string label);
  static std::shared_ptr<Sprite> fromPicture(const Picture& picture, std::string label = "picture");

  ~Sprite();
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  const std::string& label() const { return label_; }
  // Natural size in design pixels, and in world units.
  float width() const { return width_; }
  float height() const { return height_; }
  float worldWidth() const { return width_ / kPixelsPerUnit; }
  float worldHeight() const { return height_ / kPixelsPerUnit; }

  // The pixels to draw with at `pixelScale` output pixels per design pixel.
  // A vector sprite is rasterised on the first call and again only when the
  // scale changes a lot (a resized window); nullptr when rasterising fails.
  const Raster* raster(float pixelScale);
  bool rasterised() const { return static_cast<bool>(raster_); }
  // Changes whenever raster() hands out new pixels.
  uint64_t rasterVersion() const { return version_; }
  uint64_t id() const { return id_; }

 private:
  Sprite();

  std::string label_;
  std::string svg_;  // empty for bitmaps
  float width_ = 0, height_ = 0;
  std::unique_ptr<Raster> raster_;
  float rasterScale_ = 0;
  float refusedScale_ = 0;  // the last scale refused as too large, reported once
  uint64_t version_ = 0;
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
