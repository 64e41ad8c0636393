/*
 * Turns text into sprites with SDL_ttf. A font is opened the first time its pixel size is asked
 * for and kept for later texts of that size. When the library, the font or the drawing fails, the
 * caller gets a null pointer and has to do without the sprite.
 */
#include "platform/render/fonts.h"

#include <SDL_ttf.h>

#include <map>

#include "platform/base/log.h"
#include "platform/render/sdl/sdl_sprite.h"

namespace plat {

struct Fonts::Library {
  sdl::TtfLibrary ttf;
  std::map<int, sdl::FontPtr> bySize;
  bool reported = false;

  ~Library() { bySize.clear(); }  // fonts close before the library does

  // nullptr (and one error line for the whole run) when the font cannot be opened.
  TTF_Font* font(int pixelSize) {
    auto it = bySize.find(pixelSize);
    if (it != bySize.end()) return it->second.get();
    if (!ttf.ok()) {
      if (!reported) log::error(std::string("Cannot start the font library: ") + TTF_GetError());
      reported = true;
      return nullptr;
    }
    sdl::FontPtr f(TTF_OpenFont(kFontFile, pixelSize));
    // A size that failed is not kept, so a later call tries to open it again, but logs nothing
    // more.
    if (!f) {
      if (!reported) log::error(std::string("Cannot open the font ") + kFontFile + ": " + TTF_GetError());
      reported = true;
      return nullptr;
    }
    return bySize.emplace(pixelSize, std::move(f)).first->second.get();
  }
};

Fonts::Fonts(Engine&) : lib_(std::make_unique<Library>()) {}

// Defined here because destroying the held Library needs its complete type, which the header does
// not have.
Fonts::~Fonts() = default;

std::shared_ptr<Sprite> Fonts::render(const std::string& text, int pixelSize, int wrap, Align align, float pixelScale,
                                      const std::string& owner) {
  TTF_Font* font = lib_->font(pixelSize);
  if (!font) return nullptr;
  // The alignment is state of the font, which all texts of this size share, so it is set before
  // each drawing.
  TTF_SetFontWrappedAlign(font, align == Align::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                : align == Align::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                         : TTF_WRAPPED_ALIGN_RIGHT);
  // Drawn in white, so that a tint multiplied with it comes out as the tint's own colour.
  sdl::SurfacePtr surface(
      TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrap)));
  if (!surface) {
    log::error("Cannot draw the text of " + owner + ": " + TTF_GetError());
    return nullptr;
  }
  return spriteFromSurface(std::move(surface), pixelScale, "text of " + owner);
}

}  // namespace plat
