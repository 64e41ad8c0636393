#pragma once
// SDL_image and SDL_ttf, and the dozen libraries they bring (picture formats,
// font shaping), loaded on a thread of their own from the start of the run,
// while the first scene loads; linked, they made every start wait for them.
// The first call that needs one waits until it is there.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace plat {

struct ImageLibrary {
  decltype(&IMG_Load) load;
  decltype(&IMG_Load_RW) load_rw;
  decltype(&IMG_LoadPNG_RW) loadPNG_rw;
  decltype(&IMG_LoadSizedSVG_RW) loadSizedSVG_rw;
  decltype(&IMG_SavePNG_RW) savePNG_rw;
  decltype(&IMG_Init) init;
};

struct FontLibrary {
  decltype(&TTF_Init) init;
  decltype(&TTF_Quit) quit;
  decltype(&TTF_OpenFont) openFont;
  decltype(&TTF_CloseFont) closeFont;
  decltype(&TTF_SetFontWrappedAlign) setFontWrappedAlign;
  decltype(&TTF_RenderUTF8_Blended_Wrapped) renderUTF8_Blended_Wrapped;
};

// Starts loading both; later calls do nothing.
void startLoadingMediaLibraries();

// The libraries, waited for (and loaded here if nothing started them). One
// that cannot be loaded is logged once; its calls then fail as SDL's do, with
// null or -1 and the reason in SDL_GetError.
const ImageLibrary& imageLibrary();
const FontLibrary& fontLibrary();

}  // namespace plat
