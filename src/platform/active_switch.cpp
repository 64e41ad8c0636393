/*
 * Switches a list of target objects on or off together, with its three methods registered by name
 * for scene data to call.
 */
#include "platform/active_switch.h"

#include "platform/object.h"

namespace plat {

PLAT_REGISTER(ActiveSwitch, b) {
  b.field("targets", &ActiveSwitch::targets);
  b.method("show", &ActiveSwitch::show).method("hide", &ActiveSwitch::hide).method("setActive", &ActiveSwitch::setActive);
}

void ActiveSwitch::setActive(bool on) {
  for (const Ref<Object>& t : targets) t->setActive(on);
}

}  // namespace plat
