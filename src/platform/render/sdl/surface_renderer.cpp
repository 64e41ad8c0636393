// The off-screen target: SDL's software renderer on pixels of our own.
#include "platform/render/renderer.h"

#include <stdexcept>
#include <string>

#include "platform/render/sdl/sdl_renderer.h"

namespace plat {

namespace {
class SurfaceRenderer final : public SdlRenderer {
 public:
  SurfaceRenderer(int w, int h) {
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface_) throw std::runtime_error(std::string("cannot make an off-screen picture: ") + SDL_GetError());
    renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    if (!renderer_) throw std::runtime_error(std::string("cannot draw off screen: ") + SDL_GetError());
    // Software triangles cost far more than a rotated blit.
    rotatedCopies_ = true;
  }
  ~SurfaceRenderer() override {
    releaseTextures();
    renderer_.reset();
  }
  int width() const override { return surface_->w; }
  int height() const override { return surface_->h; }

 protected:
  SDL_Surface* drawnInto() override { return surface_.get(); }

 private:
  sdl::SurfacePtr surface_;
};
}  // namespace

std::unique_ptr<Renderer> makeSurfaceRenderer(int width, int height) {
  return std::make_unique<SurfaceRenderer>(width, height);
}

}  // namespace plat
