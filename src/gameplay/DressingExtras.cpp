#include "gameplay/DressingExtras.h"

#include "platform/core/object.h"

PLAT_REGISTER(DressingExtras);

void DressingExtras::awake() { controls->setActive(shown_); }

void DressingExtras::Show(bool shown) {
  shown_ = shown;
  controls->setActive(shown);
}
