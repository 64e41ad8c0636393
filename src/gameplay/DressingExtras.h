#pragma once
// The dressing room's extras (colour swatches, the place picker's button,
// surprise me) come and go together with a switch of the settings panel.
// The choice lasts for the run, as the other switches do, and starts off.
#include "platform/core/component.h"

class DressingExtras : public plat::Component {
  PLAT_COMPONENT(DressingExtras)
 public:
  PLAT_FIELD(plat::Ref<plat::Object>, controls);

  PLAT_HANDLER(Show)(bool shown);
  static bool shown() { return shown_; }
  // The run's choice, for a scene that starts after it (and a test that
  // starts afresh).
  static void setShown(bool shown) { shown_ = shown; }

 protected:
  void awake() override;

 private:
  static inline bool shown_ = false;
};
