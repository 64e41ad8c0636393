#include "platform/core/active_switch.h"

#include "platform/core/object.h"

namespace plat {

PLAT_REGISTER(ActiveSwitch);

// A target that is gone is reported once the live ones have followed.
void ActiveSwitch::setActive(bool on) {
  bool missing = false;
  for (const Ref<Object>& t : targets) {
    if (Object* o = t.tryGet()) o->setActive(on);
    else missing = true;
  }
  if (missing) throw MissingObjectError("a target of " + describe() + " is not set or has been destroyed");
}

}  // namespace plat
