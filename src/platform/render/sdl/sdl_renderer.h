#pragma once
// The part both backends share: drawing with an SDL_Renderer and keeping one
// texture per sprite raster.
#include <cstddef>
#include <list>
#include <unordered_map>

#include "platform/base/sdl/sdl_handles.h"
#include "platform/render/pixel_budget.h"
#include "platform/render/renderer.h"

namespace plat {

struct Raster;

class SdlRenderer : public Renderer, public PixelCache {
 public:
  void begin(Color background) override;
  void clip(std::optional<PixelRect> r) override;
  void quadAt(Sprite* sprite, PixelSize size, const Vec2 corners[4], Vec2 uvMin, Vec2 uvMax,
              Color color) override;
  void trianglesAt(Sprite* sprite, PixelSize size, const std::vector<Vertex>& vertices,
                   const std::vector<int>& indices) override;
  Picture read(PixelRect r) override;
  Picture readHalf(PixelRect r) override;

  // A software backend scales and turns a texture anew on every draw; it
  // keeps the scaled and turned copies instead and blits them unscaled. On
  // by default where the backend is software.
  void keepCopies(bool keep) { keepCopies_ = keep; }
  // At most this many bytes of copies and this many keys (those seen once
  // included); the least recently used go first.
  void limitCopies(size_t bytes, size_t keys);
  struct CopyStats {
    size_t copies = 0;  // with pixels
    size_t keys = 0;    // with or without
    size_t bytes = 0;
    uint64_t made = 0, blits = 0;  // since the start
  };
  CopyStats copyStats() const;
  // A sprite drawn at its own size onto pixels the renderer can reach is
  // blitted from its raster, so that its pixels are not held twice. On by
  // default where it can be done.
  void blitRasters(bool blit) { blitRasters_ = blit; }
  uint64_t rasterBlits() const { return rasterBlits_; }
  // Textures held, one per sprite drawn other than by blitting its raster.
  size_t textureCount() const { return textures_.size(); }

  PixelCache* pixelCache() override { return this; }
  int64_t keptBytes() const override;
  std::optional<uint64_t> oldestUse() const override;
  void dropOldest() override;

 protected:
  // Textures go before the renderer they belong to.
  void releaseTextures() {
    copyIndex_.clear();
    copies_.clear();
    copyBytes_ = 0;
    textures_.clear();
    textureBytes_ = 0;
  }
  SDL_Renderer* sdl() const { return renderer_.get(); }
  // The pixels SDL's software backend draws into without a target texture,
  // when they can be reached; null otherwise.
  virtual SDL_Surface* drawnInto() { return nullptr; }
  sdl::RendererPtr renderer_;
  // Turned sprites as rotated copies instead of triangles.
  bool rotatedCopies_ = false;

 private:
  struct Entry {
    std::weak_ptr<Sprite> sprite;
    uint64_t version = 0;
    sdl::TexturePtr texture;
    size_t bytes = 0;
    uint64_t used = 0;  // pixelClock() when last drawn
  };
  // What SDL_RenderCopyExF makes of a texture apart from where it puts it
  // and how it tints it. Floats by their bits: the halves of the size are
  // the centre of the turn.
  struct CopyKey {
    uint64_t sprite = 0, version = 0;
    SDL_Rect src{};
    uint32_t w = 0, h = 0;
    uint64_t angle = 0;
    int flip = 0;
    friend bool operator==(const CopyKey& a, const CopyKey& b) {
      return a.sprite == b.sprite && a.version == b.version && a.src.x == b.src.x && a.src.y == b.src.y &&
             a.src.w == b.src.w && a.src.h == b.src.h && a.w == b.w && a.h == b.h && a.angle == b.angle &&
             a.flip == b.flip;
    }
  };
  struct CopyKeyHash {
    size_t operator()(const CopyKey& k) const;
  };
  struct Copy {
    CopyKey key;
    sdl::TexturePtr texture;  // null while seen only once
    SDL_Point origin{};       // where the copy's corner lies from SDL's whole-pixel destination corner
    int w = 0, h = 0;
    size_t bytes = 0;
    uint64_t used = 0;
    bool refused = false;  // too large, or SDL would not draw it: drawn as it comes
  };

  const Raster* pixelsOf(Sprite& sprite, PixelSize size);
  // The texture of the pixels sprite.raster() handed out last.
  SDL_Texture* texture(Sprite& sprite, const Raster& pixels);
  // Draws the pixels as SDL would draw their texture unscaled; false when it
  // cannot and the caller draws the texture.
  bool blitRaster(const Raster& pixels, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color tint);
  // Textured (or, without a texture, plain) triangles tinted by their vertex colours.
  void geometry(SDL_Texture* tex, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount);
  bool software();
  // Draws tex as SDL_RenderCopyExF would from a kept copy; false when there is
  // none (yet) and the caller draws it itself.
  bool drawCopy(SDL_Texture* tex, const CopyKey& key, const SDL_FRect& dst, SDL_Color tint);
  bool makeCopy(SDL_Texture* tex, Copy& copy, const SDL_FRect& dst, double angle);
  void dropCopies(uint64_t sprite);
  void trimCopies();

  std::unordered_map<uint64_t, Entry> textures_;
  size_t textureBytes_ = 0;
  std::list<Copy> copies_;  // the most recently used first
  std::unordered_map<CopyKey, std::list<Copy>::iterator, CopyKeyHash> copyIndex_;
  size_t copyBytes_ = 0, maxCopyBytes_ = size_t{64} << 20, maxCopyKeys_ = 2048;
  uint64_t copiesMade_ = 0, copyBlits_ = 0;
  bool keepCopies_ = true;
  bool blitRasters_ = true;
  uint64_t rasterBlits_ = 0;
  int software_ = -1;  // unknown until asked
  bool clipped_ = false;
};

}  // namespace plat
