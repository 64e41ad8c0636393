/*
 * Carries out the back key for a panel, and reports the panel to Input as open while enabled and
 * closed once disabled.
 */
#include "platform/ui/back_panel.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/input.h"

namespace plat {

PLAT_REGISTER(BackPanel);

void BackPanel::back() {
  if (holdsBack) return;
  if (onBack.empty()) object().setActive(false);
  else onBack.invoke();
}

void BackPanel::onEnable() { engine().service<Input>().panelOpened(*this); }

void BackPanel::onDisable() { engine().service<Input>().panelClosed(*this); }

}  // namespace plat
