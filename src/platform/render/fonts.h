#pragma once
// Texts drawn into sprites. The game uses one face, opened once per pixel size.
#include <memory>
#include <string>

#include "platform/core/engine.h"

namespace plat {

class Sprite;

class Fonts : public Service {
 public:
  explicit Fonts(Engine& engine);
  ~Fonts() override;

  enum class Align { Left, Center, Right };
  // White glyphs of the text at `pixelSize`, its lines wrapped at `wrap`
  // pixels and aligned, as a sprite of `pixelScale` pixels per design pixel.
  // nullptr and one error line when the font or the text cannot be drawn;
  // `owner` names what asked, for that line.
  std::shared_ptr<Sprite> render(const std::string& text, int pixelSize, int wrap, Align align, float pixelScale,
                                 const std::string& owner);

  static constexpr const char* kFontFile = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";

 private:
  struct Library;
  std::unique_ptr<Library> lib_;
};

}  // namespace plat
