#pragma once
// The places to dress up in: `BackdropButton` opens a picker of their
// pictures, and a choice puts that place behind the characters, where the
// photo is taken too. Not a category choice.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"

class Backdrops : public plat::Component {
  PLAT_COMPONENT(Backdrops)
 public:
  // The room's background, which the main camera and the capture see whole.
  PLAT_FIELD(plat::Ref<plat::SpriteRenderer>, background);
  PLAT_FIELD(std::vector<std::shared_ptr<plat::Sprite>>, places);
  PLAT_FIELD(plat::Ref<plat::Object>, picker);

  PLAT_HANDLER(Open)();
  PLAT_HANDLER(Close)();
  PLAT_HANDLER(Choose)(int place);

  int chosen() const { return chosen_; }

 private:
  int chosen_ = 0;
};
