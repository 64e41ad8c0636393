#include "Glider.h"

#include "platform/anim/tween.h"
#include "platform/core/object.h"

PLAT_REGISTER(Glider);

void Glider::start() {
  // The tween reads the start position now and runs on the game clock.
  plat::tween::move(object(), to, seconds).ease(plat::Ease::OutBack).onComplete([this] {
    arrived_ = true;
    plat::tween::scale(object(), 1.25f, 0.3f);
  });
}
