#pragma once
// A panel the back key closes, as a phone's back button does: open while its
// object is active, the panel opened last is on top, and the back key goes
// to that one alone. Only when no panel is open does the game see the key
// (Input::backKeyDown). A scene makes a panel join with the component:
//   [component type="BackPanel"]
//   onBack = [call("Canvas/Settings Panel/Box/Close", "Button.press")]
// or, for a panel made in code:
//   panel.addComponent<BackPanel>().onBack.addListener([](const Arg&) { ... });
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace plat {

class BackPanel : public Component {
  PLAT_COMPONENT(BackPanel)
 public:
  // What going back from the panel does, usually a press of its close
  // control; left empty, the panel's object goes inactive.
  PLAT_FIELD(Event, onBack);
  // A question that stays until it is answered: the key stops here.
  PLAT_FIELD(bool, holdsBack) = false;

  // What the back key does to the panel when it is on top.
  void back();

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace plat
