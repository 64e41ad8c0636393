#pragma once
// A routine: counts "3", "2", "1" on a label a second apart, then hides it.
#include "platform/core/component.h"
#include "platform/ui/ui_graphics.h"

class Countdown : public plat::Component {
  PLAT_COMPONENT(Countdown)
 public:
  PLAT_FIELD(plat::Ref<plat::Text>, label);
  PLAT_FIELD(int, from) = 3;
  PLAT_FIELD(float, interval) = 1.0f;
  PLAT_ROUTINE(count)(int start);  // startRoutine("count", 3), or by name from a delayed call

 protected:
  void start() override;
};
