/*
 * Applies one static shown flag to the controls, at awake and on each switch.
 */
#include "gameplay/DressingExtras.h"

#include "platform/core/object.h"

PLAT_REGISTER(DressingExtras);

void DressingExtras::awake() {
  if (!chosen_) shown_ = shownAtStart;
  controls->setActive(shown_);
}

void DressingExtras::Show(bool shown) {
  chosen_ = true;
  shown_ = shown;
  controls->setActive(shown);
}
