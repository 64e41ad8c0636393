#pragma once
// The game's window: portrait 9:16, resizable, the picture letterboxed, in
// a window or on the whole screen.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/app/window_place.h"
#include "platform/app/window_visibility.h"
#include "platform/render/sdl/sdl_renderer.h"

namespace plat {

// True when an X11 or Wayland display is named in the environment.
bool displayNamed();

class WindowRenderer final : public SdlRenderer {
 public:
  // scale 0 fits the desktop's usable height, or takes the size of `last`
  // (the place of the last run) when there is one; a last place that is on
  // no display of this desktop any more is centred instead. nullptr and a
  // reason when no window can be opened.
  static std::unique_ptr<WindowRenderer> open(float scale, const std::optional<WindowPlace>& last,
                                              std::string& error);
  ~WindowRenderer() override;

  int width() const override;
  int height() const override;
  // Drawn in software, the window's own pixels stay and only the changed
  // parts are sent to the display; an accelerated renderer draws into a kept
  // target that each present copies to the buffer it swaps.
  bool keepsPixels() const override { return software_ || kept_; }
  bool clipsExactly() const override { return !software_; }
  // Accelerated, a whole frame goes straight to the back buffer: copying it
  // through the kept target would cost a frame's worth of pixels more.
  bool drawNextWhole() override;
  void begin(Color background) override;
  void present(const std::vector<PixelRect>& changed) override;
  // Drawn by the processor into the window's pixels rather than by a GPU.
  bool software() const { return software_; }
  // Presents wait for the display's refresh.
  bool vsync() const { return vsync_; }
  SDL_Window* window() const { return window_.get(); }
  // Window coordinates (as in mouse events) to design pixels, y down.
  Vec2 toDesign(float windowX, float windowY) const;

  // Full screen at the desktop's resolution, the picture letterboxed as in the window.
  void toggleFullscreen();
  bool fullscreen() const;
  // Call after the window moved or changed size: keeps its size and place in
  // a window, which full screen leaves alone.
  void noteMoved();
  // On screen or minimised/hidden, as the window's events have told.
  WindowVisibility& visibility() { return visibility_; }
  // What the next run opens with.
  WindowPlace place() const;
  // The desktop's icon for the window (title bar, task switcher).
  void setIcon(const std::filesystem::path& png);
  // The mouse pointer as a hand (over something a click presses) or the desktop's arrow.
  void showHandPointer(bool hand);

 protected:
  // Drawn in software, SDL draws into the window's own pixels: the surface it
  // takes afresh after a resize, as SDL's software backend does.
  SDL_Surface* drawnInto() override { return software_ ? SDL_GetWindowSurface(window_.get()) : nullptr; }

 private:
  explicit WindowRenderer(std::unique_ptr<sdl::Subsystem> video) : video_(std::move(video)) {}
  bool create(float scale, const std::optional<WindowPlace>& last, std::string& error);
  // The accelerated renderer where there is a real GPU, else SDL's software
  // renderer on the window's pixels (POMPLET_WINDOW_DRAWING chooses). The
  // choice the last run made for the same display and driver is taken as it
  // was, without asking the driver again.
  bool createRenderer(const std::optional<WindowPlace>& last, std::string& error);
  // "software", "accelerated", or "" when the driver is to be asked.
  std::string chosenBefore(const std::optional<WindowPlace>& last, std::string& why) const;
  // The kept target at the output's size, made anew when that changed;
  // false when the renderer cannot draw into textures.
  bool keepTarget();
  // Draws into the texture, or into the back buffer for null.
  void drawInto(SDL_Texture* target);
  // Output pixels of the window itself, whatever the renderer draws into.
  void outputSize(int& w, int& h) const;

  std::unique_ptr<sdl::Subsystem> video_;  // outlives the window
  sdl::WindowPtr window_;
  sdl::CursorPtr hand_;  // made at the first hover
  bool handShown_ = false;
  WindowPlace normal_;  // in a window, the last size and place; the drawing chosen
  bool software_ = false, vsync_ = false;
  std::vector<SDL_Rect> parts_;  // kept for its capacity
  WindowVisibility visibility_;
  sdl::TexturePtr kept_;         // accelerated: the frame, drawn into part by part
  bool wholeNext_ = false;       // the next frame goes to the back buffer...
  bool direct_ = false;          // ...and this one does
};

}  // namespace plat
