#pragma once
// The character parts as the scene starts: each part's picture and whether
// it shows, kept so that an item can be taken off again.
#include <memory>
#include <vector>

#include "platform/base/handle.h"
#include "platform/render/sprite_renderer.h"

class StartLook {
 public:
  // Notes the part as it is now; a part noted before keeps its first look.
  void note(const plat::Ref<plat::SpriteRenderer>& part);
  // The part's picture and showing as noted.
  void restore(plat::SpriteRenderer& part) const;
  // Only whether it shows: the picture belongs to another category.
  void restoreShowing(plat::SpriteRenderer& part) const;
  // Only the picture: an animation shows and hides the part.
  void restorePicture(plat::SpriteRenderer& part) const;

 private:
  struct Look {
    plat::Ref<plat::SpriteRenderer> part;
    std::shared_ptr<plat::Sprite> sprite;
    bool shown = false;
  };
  const Look& lookOf(const plat::SpriteRenderer& part) const;

  std::vector<Look> looks_;
};
