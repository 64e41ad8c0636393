#include "platform/window.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>

#include "platform/log.h"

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

namespace {
// True when the window's title bar would be on some display: a place saved
// on a screen that has since been unplugged must not open out of reach.
bool onSomeDisplay(const WindowPlace& p) {
  const SDL_Rect grip{p.x, p.y, std::max(1, p.width), 32};
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds, common;
    if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_IntersectRect(&grip, &bounds, &common) && common.w >= 32)
      return true;
  }
  return false;
}
}  // namespace

bool WindowRenderer::create(float scale, const std::optional<WindowPlace>& last, std::string& error) {
  int w = 0, h = 0, x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (scale <= 0 && last) {
    w = last->width;
    h = last->height;
    if (onSomeDisplay(*last)) x = last->x, y = last->y;
  } else {
    if (scale <= 0) {
      SDL_Rect usable{0, 0, kDesignWidth, kDesignHeight};
      SDL_GetDisplayUsableBounds(0, &usable);
      // Leave room for the title bar.
      scale = std::clamp(static_cast<float>(usable.h - 48) / kDesignHeight, 0.25f, 4.0f);
    }
    w = static_cast<int>(kDesignWidth * scale), h = static_cast<int>(kDesignHeight * scale);
    // An explicit size still goes back where the player left the window.
    if (last && onSomeDisplay(*last)) x = last->x, y = last->y;
  }
  window_.reset(SDL_CreateWindow("Pomplet Dress-Up", x, y, w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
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
  noteMoved();
  if (last && last->fullscreen) toggleFullscreen();
  return true;
}

bool WindowRenderer::fullscreen() const {
  return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void WindowRenderer::toggleFullscreen() {
  // Desktop full screen keeps the display's mode, so leaving it is instant
  // and the letterbox simply grows to the whole screen.
  const bool leaving = fullscreen();
  if (!leaving) noteMoved();
  if (SDL_SetWindowFullscreen(window_.get(), leaving ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    log::error(std::string("Cannot switch full screen: ") + SDL_GetError());
    return;
  }
  // Back to the window as it was, also where the desktop does not restore
  // it by itself (and would otherwise leave a screen-sized window behind).
  if (leaving) {
    SDL_SetWindowSize(window_.get(), normal_.width, normal_.height);
    SDL_SetWindowPosition(window_.get(), normal_.x, normal_.y);
  }
}

void WindowRenderer::noteMoved() {
  const Uint32 flags = SDL_GetWindowFlags(window_.get());
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
  SDL_GetWindowPosition(window_.get(), &normal_.x, &normal_.y);
  SDL_GetWindowSize(window_.get(), &normal_.width, &normal_.height);
  // The position is the picture's; a new window is placed by its frame, so
  // without the title bar taken off it would creep down at every start.
  int top = 0, left = 0;
  if (SDL_GetWindowBordersSize(window_.get(), &top, &left, nullptr, nullptr) == 0) {
    normal_.x -= left;
    normal_.y -= top;
  }
}

WindowPlace WindowRenderer::place() const {
  WindowPlace p = normal_;
  p.fullscreen = fullscreen();
  return p;
}

void WindowRenderer::setIcon(const std::filesystem::path& png) {
  sdl::SurfacePtr icon(IMG_Load(png.c_str()));
  if (icon) SDL_SetWindowIcon(window_.get(), icon.get());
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

std::unique_ptr<WindowRenderer> WindowRenderer::open(float scale, const std::optional<WindowPlace>& last,
                                                     std::string& error) {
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
  if (!w->create(scale, last, error)) return nullptr;
  return w;
}

}  // namespace plat
