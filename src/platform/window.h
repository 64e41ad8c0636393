#pragma once
// The game's window: portrait 9:16, resizable, the picture letterboxed.
#include <memory>
#include <string>

#include <SDL.h>

#include "platform/sdl_renderer.h"

namespace plat {

// True when an X11 or Wayland display is named in the environment.
bool displayNamed();

class WindowRenderer final : public SdlRenderer {
 public:
  // scale 0 fits the desktop's usable height. nullptr and a reason when no
  // window can be opened.
  static std::unique_ptr<WindowRenderer> open(float scale, std::string& error);
  ~WindowRenderer() override;

  int width() const override;
  int height() const override;
  void present() override { SDL_RenderPresent(sdl()); }
  SDL_Window* window() const { return window_.get(); }
  // Window coordinates (as in mouse events) to design pixels, y down.
  Vec2 toDesign(float windowX, float windowY) const;

 private:
  explicit WindowRenderer(std::unique_ptr<sdl::Subsystem> video) : video_(std::move(video)) {}
  bool create(float scale, std::string& error);

  std::unique_ptr<sdl::Subsystem> video_;  // outlives the window
  sdl::WindowPtr window_;
};

}  // namespace plat
