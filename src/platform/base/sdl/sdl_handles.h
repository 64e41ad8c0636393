#pragma once
// Owning handles for SDL, SDL_image and SDL_ttf objects (the art tools use them too).
#include <memory>

#include <SDL.h>
#include <SDL_ttf.h>

namespace plat::sdl {

struct Deleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
  void operator()(SDL_Cursor* c) const { SDL_FreeCursor(c); }
};

using WindowPtr = std::unique_ptr<SDL_Window, Deleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, Deleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, Deleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, Deleter>;
using RwPtr = std::unique_ptr<SDL_RWops, Deleter>;
using FontPtr = std::unique_ptr<TTF_Font, Deleter>;
using CursorPtr = std::unique_ptr<SDL_Cursor, Deleter>;

// Keeps an SDL subsystem initialised while it lives (SDL counts the calls).
class Subsystem {
 public:
  explicit Subsystem(Uint32 flags) : flags_(flags), ok_(SDL_InitSubSystem(flags) == 0) {}
  ~Subsystem() {
    if (ok_) SDL_QuitSubSystem(flags_);
  }
  Subsystem(const Subsystem&) = delete;
  Subsystem& operator=(const Subsystem&) = delete;
  bool ok() const { return ok_; }

 private:
  Uint32 flags_;
  bool ok_;
};

// Keeps SDL_ttf initialised while it lives (SDL_ttf counts the calls).
class TtfLibrary {
 public:
  TtfLibrary() : ok_(TTF_Init() == 0) {}
  ~TtfLibrary() {
    if (ok_) TTF_Quit();
  }
  TtfLibrary(const TtfLibrary&) = delete;
  TtfLibrary& operator=(const TtfLibrary&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

}  // namespace plat::sdl
