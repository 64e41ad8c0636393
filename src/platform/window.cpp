#include "platform/window.h"

#include <algorithm>
#include <cstdlib>

namespace plat {

bool displayNamed() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* v = std::getenv(name); v && *v) return true;
  return false;
}

WindowRenderer::~WindowRenderer() {
  // The renderer and its textures go before the window they draw into.
  releaseTextures();
  renderer_.reset();
}

bool WindowRenderer::create(float scale, std::string& error) {
  if (scale <= 0) {
    SDL_Rect usable{0, 0, kDesignWidth, kDesignHeight};
    SDL_GetDisplayUsableBounds(0, &usable);
    // Leave room for the title bar.
    scale = std::clamp(static_cast<float>(usable.h - 48) / kDesignHeight, 0.25f, 4.0f);
  }
  const int w = static_cast<int>(kDesignWidth * scale), h = static_cast<int>(kDesignHeight * scale);
  window_.reset(SDL_CreateWindow("Pomplet Dress-Up", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window_) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_.get(), kDesignWidth / 8, kDesignHeight / 8);
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_PRESENTVSYNC));
  if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer_) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

int WindowRenderer::width() const {
  int w = 1, h = 1;
  SDL_GetRendererOutputSize(sdl(), &w, &h);
  return w;
}

int WindowRenderer::height() const {
  int w = 1, h = 1;
  SDL_GetRendererOutputSize(sdl(), &w, &h);
  return h;
}

Vec2 WindowRenderer::toDesign(float wx, float wy) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_.get(), &ww, &wh);
  // Mouse events come in window points; the letterbox is worked out in
  // output pixels, which differ on high-density screens.
  const float kx = static_cast<float>(width()) / std::max(1, ww), ky = static_cast<float>(height()) / std::max(1, wh);
  const PixelRect a = screenArea();
  return {(wx * kx - a.x) * kDesignWidth / std::max(1, a.w), (wy * ky - a.y) * kDesignHeight / std::max(1, a.h)};
}

std::unique_ptr<WindowRenderer> WindowRenderer::open(float scale, std::string& error) {
  if (!displayNamed()) {
    error = "no DISPLAY or WAYLAND_DISPLAY is set";
    return nullptr;
  }
  auto video = std::make_unique<sdl::Subsystem>(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (!video->ok()) {
    error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<WindowRenderer> w(new WindowRenderer(std::move(video)));
  if (!w->create(scale, error)) return nullptr;
  return w;
}

}  // namespace plat
