#pragma once
// Lets a scene's controls show and hide objects: a press calls show, hide or
// setActive on it and every target follows.
//   [component type="ActiveSwitch"]
//   targets = [node("Canvas/Settings Button")]
//   ... onClick = [call("Canvas/Close", "ActiveSwitch.show")]
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace plat {

class ActiveSwitch : public Component {
  PLAT_COMPONENT(ActiveSwitch)
 public:
  std::vector<Ref<Object>> targets;

  void show() { setActive(true); }
  void hide() { setActive(false); }
  void setActive(bool on);
};

}  // namespace plat
