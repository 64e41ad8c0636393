#pragma once
// The part both backends share: drawing with an SDL_Renderer and keeping one
// texture per sprite raster.
#include <unordered_map>

#include "platform/renderer.h"
#include "platform/sdl_handles.h"

namespace plat {

class SdlRenderer : public Renderer {
 public:
  void begin(Color background) override;
  void quadAt(Sprite* sprite, PixelSize size, const Vec2 corners[4], Vec2 uvMin, Vec2 uvMax,
              Color color) override;
  void trianglesAt(Sprite* sprite, PixelSize size, const std::vector<Vertex>& vertices,
                   const std::vector<int>& indices) override;
  Picture read(PixelRect r) override;

 protected:
  // Textures go before the renderer they belong to.
  void releaseTextures() { textures_.clear(); }
  SDL_Renderer* sdl() const { return renderer_.get(); }
  sdl::RendererPtr renderer_;
  // Turned sprites as rotated copies instead of triangles.
  bool rotatedCopies_ = false;

 private:
  struct Entry {
    std::weak_ptr<Sprite> sprite;
    uint64_t version = 0;
    sdl::TexturePtr texture;
  };
  SDL_Texture* texture(Sprite& sprite, PixelSize size);
  // A rectangle, turned or not, rather than any other four-sided shape.
  static bool rectangular(const Vec2 corners[4]);
  // Textured (or, without a texture, plain) triangles tinted by their vertex colours.
  void geometry(SDL_Texture* tex, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount);

  std::unordered_map<uint64_t, Entry> textures_;
};

}  // namespace plat
