#include "platform/app/sdl/window.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/app/app_options.h"
#include "platform/base/log.h"

namespace plat {

WindowRenderer::~WindowRenderer() {
  // The renderer and its textures go before the window they draw into.
  kept_.reset();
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

std::vector<DisplayArea> usableDisplays() {
  std::vector<DisplayArea> out;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0) out.push_back({r.x, r.y, r.w, r.h});
  }
  return out;
}
}  // namespace

bool WindowRenderer::create(float scale, const std::optional<WindowPlace>& last, std::string& error) {
  int w = 0, h = 0, x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (scale <= 0 && last) {
    const WindowPlace fitted = fitToDisplays(*last, usableDisplays());
    w = fitted.width;
    h = fitted.height;
    if (onSomeDisplay(fitted)) x = fitted.x, y = fitted.y;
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
  if (!createRenderer(last, error)) return false;
  // A renderer may make the window again, hiding and showing it: nothing of
  // the window's opening is the app going away and coming back.
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_WINDOWEVENT);
  noteMoved();
  if (last && last->fullscreen) toggleFullscreen();
  return true;
}

namespace {
// The renderer string of the GL driver behind the current context, or "".
std::string glRendererName() {
  using GetString = const unsigned char* (*)(unsigned);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get ? get(0x1F01 /* GL_RENDERER */) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

bool softwareRasteriser(const std::string& glRenderer) {
  for (const char* n : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "swrast"})
    if (glRenderer.find(n) != std::string::npos) return true;
  return false;
}

// The devices a GL driver draws on a GPU through; without any, it can only
// rasterise on the processor.
std::vector<std::string> gpuDevices() {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) out.push_back(e.path().string());
  for (const auto& e : std::filesystem::directory_iterator("/dev", ec))
    if (e.path().filename().string().rfind("nvidia", 0) == 0) out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

// What the choice of drawing depends on.
std::string drawingKey(const std::vector<std::string>& devices) {
  std::string key = versionText();
  key.pop_back();
  const char* driver = SDL_GetCurrentVideoDriver();
  key += std::string(" on ") + (driver ? driver : "?");
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* v = std::getenv(name); v && *v) key += std::string(" ") + name + "=" + v;
  for (const std::string& d : devices) key += " " + d;
  return key;
}

bool isDrawing(const std::string& d) { return d == "software" || d == "accelerated"; }
}  // namespace

std::string WindowRenderer::chosenBefore(const std::optional<WindowPlace>& last, std::string& why) const {
  if (!last || last->drawing.empty()) return "";
  if (!isDrawing(last->drawing)) {
    log::error("Window drawing: the remembered choice \"" + last->drawing + "\" is neither software nor accelerated; "
               "asking the driver again");
    return "";
  }
  if (last->drawingFor != normal_.drawingFor) {
    log::info("Window drawing: the remembered choice was made for " + last->drawingFor + "; asking the driver again");
    return "";
  }
  why = "as chosen before for this display and driver";
  return last->drawing;
}

bool WindowRenderer::createRenderer(const std::optional<WindowPlace>& last, std::string& error) {
  const char* env = std::getenv("POMPLET_WINDOW_DRAWING");
  std::string want = env ? env : "";
  if (!want.empty() && want != "software" && want != "accelerated") {
    log::error("POMPLET_WINDOW_DRAWING=" + want + " is neither software nor accelerated; ignored");
    want.clear();
  }
  std::string why = "POMPLET_WINDOW_DRAWING=software";
  bool remembered = false;
  const std::vector<std::string> devices = gpuDevices();
  normal_.drawingFor = drawingKey(devices);
  if (!want.empty()) {
    // Chosen by hand: what the game chose itself stays for the next run.
    if (last) normal_.drawing = last->drawing, normal_.drawingFor = last->drawingFor;
  } else if (want = chosenBefore(last, why); !want.empty()) {
    normal_.drawing = want;
    remembered = true;
  } else if (devices.empty()) {
    // Asking the driver would load it, and keep it loaded, to learn this.
    want = normal_.drawing = "software";
    why = "no GPU device in /dev/dri or /dev/nvidia*";
  }
  if (want != "software") {
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (renderer_) {
      SDL_RendererInfo info{};
      SDL_GetRendererInfo(renderer_.get(), &info);
      const std::string name = info.name ? info.name : "";
      // A GL driver that rasterises on the processor spends far more on a
      // frame than SDL's own blits do, and swaps whole frames.
      const std::string gl = name.rfind("opengl", 0) == 0 ? glRendererName() : "";
      // A choice remembered for a driver that now rasterises on the processor is stale.
      if ((want == "accelerated" && !remembered) || !softwareRasteriser(gl)) {
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        if (want.empty()) normal_.drawing = "accelerated";
        const bool kept = keepTarget();
        log::info("Window drawing: accelerated (" + name + (gl.empty() ? "" : ", " + gl) +
                  (remembered ? ", " + why : "") + ")" +
                  (kept ? "" : ", whole frames: " + std::string(SDL_GetError())));
        return true;
      }
      why = "the GL driver rasterises on the processor: " + gl;
      normal_.drawing = "software";
      renderer_.reset();
    } else {
      why = std::string("no accelerated renderer (") + SDL_GetError() + ")";
      // Asked again next time, when a driver may be there.
      if (remembered) normal_.drawing.clear();
    }
  }
  // The window's own pixels rather than a texture drawn through GL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer_) {
    // A video driver without pixels of its own for a window: as before, then.
    log::info(std::string("Window drawing: no software window (") + SDL_GetError() + "), accelerated instead");
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_PRESENTVSYNC));
    if (!renderer_) {
      error = SDL_GetError();
      return false;
    }
    SDL_RendererInfo info{};
    vsync_ = SDL_GetRendererInfo(renderer_.get(), &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    return true;
  }
  software_ = true;
  // As off screen: software triangles cost far more than a rotated blit.
  rotatedCopies_ = true;
  log::info("Window drawing: software (" + why + ")");
  return true;
}

bool WindowRenderer::keepTarget() {
  int w = 1, h = 1;
  outputSize(w, h);
  int kw = 0, kh = 0;
  if (kept_ && SDL_QueryTexture(kept_.get(), nullptr, nullptr, &kw, &kh) == 0 && kw == w && kh == h) return true;
  kept_.reset();
  if (!SDL_RenderTargetSupported(sdl())) return false;
  kept_.reset(SDL_CreateTexture(sdl(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
  if (kept_ && SDL_SetRenderTarget(sdl(), kept_.get()) != 0) kept_.reset();
  if (!kept_) return false;
  // Copied over the swapped buffer as it is.
  SDL_SetTextureBlendMode(kept_.get(), SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(kept_.get(), SDL_ScaleModeNearest);
  return true;
}

bool WindowRenderer::drawNextWhole() {
  if (software_ || !kept_) return false;
  wholeNext_ = true;
  return true;
}

void WindowRenderer::drawInto(SDL_Texture* target) {
  // SDL forgets the clip with the target; the drawing under way keeps it.
  const bool clipped = SDL_RenderIsClipEnabled(sdl());
  SDL_Rect clip{};
  SDL_RenderGetClipRect(sdl(), &clip);
  SDL_SetRenderTarget(sdl(), target);
  SDL_RenderSetViewport(sdl(), nullptr);
  if (clipped) SDL_RenderSetClipRect(sdl(), &clip);
}

void WindowRenderer::begin(Color background) {
  if (!software_ && kept_) {
    if (wholeNext_) {
      wholeNext_ = false;
      direct_ = true;
      drawInto(nullptr);
    } else {
      if (direct_) drawInto(kept_.get());
      direct_ = false;
      // A new size is a new target; its first frame is drawn whole, since
      // the record it is compared with had the old size.
      if (!keepTarget()) log::error(std::string("Window drawing: whole frames from now on: ") + SDL_GetError());
    }
  }
  SdlRenderer::begin(background);
}

void WindowRenderer::outputSize(int& w, int& h) const {
  if (kept_) SDL_GetWindowSizeInPixels(window_.get(), &w, &h);
  else SDL_GetRendererOutputSize(sdl(), &w, &h);
}

void WindowRenderer::present(const std::vector<PixelRect>& changed) {
  if (!software_ && kept_) {
    // The buffers swapped are stale after each present: the kept frame goes
    // over the back one whole, and only when something changed.
    if (changed.empty() && !direct_) return;
    if (!direct_) {
      drawInto(nullptr);
      SDL_RenderCopy(sdl(), kept_.get(), nullptr, nullptr);
    }
    direct_ = false;
    SDL_RenderPresent(sdl());
    drawInto(kept_.get());
    return;
  }
  if (!software_) {
    SDL_RenderPresent(sdl());
    return;
  }
  if (changed.empty()) return;
  SDL_RenderFlush(sdl());
  parts_.clear();
  for (const PixelRect& r : changed) parts_.push_back({r.x, r.y, r.w, r.h});
  // Fails only when a resize has just replaced the pixels; that frame is redrawn whole.
  SDL_UpdateWindowSurfaceRects(window_.get(), parts_.data(), static_cast<int>(parts_.size()));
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
  if (p.drawing.empty()) p.drawingFor.clear();
  return p;
}

void WindowRenderer::setIcon(const std::filesystem::path& png) {
  sdl::SurfacePtr icon(IMG_Load(png.c_str()));
  if (icon) SDL_SetWindowIcon(window_.get(), icon.get());
}

void WindowRenderer::showHandPointer(bool hand) {
  if (hand == handShown_) return;
  if (hand && !hand_) hand_.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND));
  // Without a hand of the desktop's own the arrow stays.
  SDL_Cursor* shape = hand && hand_ ? hand_.get() : SDL_GetDefaultCursor();
  if (shape) SDL_SetCursor(shape);
  handShown_ = hand;
}

int WindowRenderer::width() const {
  int w = 1, h = 1;
  outputSize(w, h);
  return w;
}

int WindowRenderer::height() const {
  int w = 1, h = 1;
  outputSize(w, h);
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
