#include "platform/base/sdl/sdl_media_libraries.h"

#include <future>
#include <mutex>
#include <string>
#include <system_error>

#include "platform/base/log.h"
#include "platform/base/shared_library.h"

namespace plat {

namespace {

// The sonames the game is built against (Debian's libsdl2-image-2.0-0 and
// libsdl2-ttf-2.0-0).
constexpr const char* kImageSoname = "libSDL2_image-2.0.so.0";
constexpr const char* kFontSoname = "libSDL2_ttf-2.0.so.0";

struct Loaded {
  ImageLibrary image{};
  FontLibrary font{};
  std::string imageWhy, fontWhy;  // empty when loaded
};

// What is wrong, kept for the stand-ins below, which SDL's callers read
// through SDL_GetError.
std::string imageWhy, fontWhy;

SDL_Surface* noImage(const char*) {
  SDL_SetError("%s", imageWhy.c_str());
  return nullptr;
}
SDL_Surface* noImageRw(SDL_RWops* rw, int freesrc) {
  // The stream is closed on failure too, as IMG_Load_RW does when freesrc is set; otherwise a
  // caller that handed it over would leak it.
  if (freesrc && rw) SDL_RWclose(rw);
  SDL_SetError("%s", imageWhy.c_str());
  return nullptr;
}
SDL_Surface* noPng(SDL_RWops*) {
  SDL_SetError("%s", imageWhy.c_str());
  return nullptr;
}
SDL_Surface* noSvg(SDL_RWops*, int, int) {
  SDL_SetError("%s", imageWhy.c_str());
  return nullptr;
}
int noSave(SDL_Surface*, SDL_RWops* rw, int freedst) {
  if (freedst && rw) SDL_RWclose(rw);
  SDL_SetError("%s", imageWhy.c_str());
  return -1;
}
// Zero means that no picture format was initialised.
int noInit(int) { return 0; }

int noFontInit() {
  SDL_SetError("%s", fontWhy.c_str());
  return -1;
}
void noFontQuit() {}
TTF_Font* noFont(const char*, int) {
  SDL_SetError("%s", fontWhy.c_str());
  return nullptr;
}
void noClose(TTF_Font*) {}
void noAlign(TTF_Font*, int) {}
SDL_Surface* noText(TTF_Font*, const char*, SDL_Color, Uint32) {
  SDL_SetError("%s", fontWhy.c_str());
  return nullptr;
}

Loaded load() {
  Loaded l;
  ImageLibrary& i = l.image;
  // Any symbol missing leaves the reason, and the stand-ins take over.
  if (void* h = openSharedLibrary(kImageSoname, l.imageWhy)) {
    // A failed lookup doesn't stop the rest; the first one fills imageWhy, which is what the check
    // below goes by.
    auto need = [&](const char* name, auto& out) { findSymbol(h, kImageSoname, name, out, l.imageWhy); };
    need("IMG_Load", i.load);
    need("IMG_Load_RW", i.load_rw);
    need("IMG_LoadPNG_RW", i.loadPNG_rw);
    need("IMG_LoadSizedSVG_RW", i.loadSizedSVG_rw);
    need("IMG_SavePNG_RW", i.savePNG_rw);
    need("IMG_Init", i.init);
  }
  if (!l.imageWhy.empty()) i = {noImage, noImageRw, noPng, noSvg, noSave, noInit};
  FontLibrary& f = l.font;
  if (void* h = openSharedLibrary(kFontSoname, l.fontWhy)) {
    auto need = [&](const char* name, auto& out) { findSymbol(h, kFontSoname, name, out, l.fontWhy); };
    need("TTF_Init", f.init);
    need("TTF_Quit", f.quit);
    need("TTF_OpenFont", f.openFont);
    need("TTF_CloseFont", f.closeFont);
    need("TTF_SetFontWrappedAlign", f.setFontWrappedAlign);
    need("TTF_RenderUTF8_Blended_Wrapped", f.renderUTF8_Blended_Wrapped);
  }
  if (!l.fontWhy.empty()) f = {noFontInit, noFontQuit, noFont, noClose, noAlign, noText};
  return l;
}

struct State {
  std::once_flag started, reported;
  std::shared_future<Loaded> loaded;
};

State& state() {
  static State s;
  return s;
}

const Loaded& loaded() {
  startLoadingMediaLibraries();
  State& s = state();
  // Blocks until loading is done. The reference points into the shared state that s.loaded keeps,
  // so tables handed out stay valid.
  const Loaded& l = s.loaded.get();
  std::call_once(s.reported, [&l] {
    imageWhy = l.imageWhy;
    fontWhy = l.fontWhy;
    if (!l.imageWhy.empty()) log::error("No pictures can be loaded: " + l.imageWhy);
    if (!l.fontWhy.empty()) log::error("No text can be drawn: " + l.fontWhy);
  });
  return l;
}

}  // namespace

void startLoadingMediaLibraries() {
  State& s = state();
  std::call_once(s.started, [&s] {
    try {
      // Shared, because loaded() calls get() each time and a plain future allows it once.
      s.loaded = std::async(std::launch::async, load).share();
    } catch (const std::system_error&) {
      // No thread to be had: loaded by the first call that needs them.
      s.loaded = std::async(std::launch::deferred, load).share();
    }
  });
}

const ImageLibrary& imageLibrary() { return loaded().image; }
const FontLibrary& fontLibrary() { return loaded().font; }

}  // namespace plat
