#pragma once
// The dressing room's extras (colour swatches, the place picker's button,
// surprise me) come and go together with a switch of the settings panel.
// The choice lasts for the run, as the other switches do; until the player
// makes one, the scene's `shownAtStart` says.
#include "platform/core/component.h"

class DressingExtras : public plat::Component {
  PLAT_COMPONENT(DressingExtras)
 public:
  PLAT_FIELD(plat::Ref<plat::Object>, controls);
  PLAT_FIELD(bool, shownAtStart) = false;

  PLAT_HANDLER(Show)(bool shown);
  // Whether they are out in the scene that runs.
  static bool shown() { return shown_; }
  // Forgets the run's choice (a test that starts afresh).
  static void forgetChoice() { chosen_ = false; }

 protected:
  void awake() override;

 private:
  static inline bool shown_ = false;
  static inline bool chosen_ = false;
};
