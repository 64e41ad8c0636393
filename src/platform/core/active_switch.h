#pragma once
// Lets a scene's controls show and hide objects: a press calls show, hide or
// setActive on it and every target follows.
//   [component type="ActiveSwitch"]
//   targets = [node("Canvas/Settings Button")]
//   ... onClick = [call("Canvas/Close", "ActiveSwitch.show")]
#include <vector>

#include "platform/base/handle.h"
#include "platform/core/component.h"

namespace plat {

class ActiveSwitch : public Component {
  PLAT_COMPONENT(ActiveSwitch)
 public:
  PLAT_FIELD(std::vector<Ref<Object>>, targets);

  PLAT_HANDLER(show)() { setActive(true); }
  PLAT_HANDLER(hide)() { setActive(false); }
  PLAT_HANDLER(setActive)(bool on);
};

}  // namespace plat
