#pragma once
// The dressing room's settings switches show the live state each time the
// panel opens: music playing, sounds audible, vibration allowed. A change
// made in the menu's panel, or music that never started, shows as it is.
#include "platform/core/component.h"
#include "platform/ui/ui_controls.h"

class SettingsSwitches : public plat::Component {
  PLAT_COMPONENT(SettingsSwitches)
 public:
  PLAT_FIELD(plat::Ref<plat::Toggle>, music);
  PLAT_FIELD(plat::Ref<plat::Toggle>, sound);
  PLAT_FIELD(plat::Ref<plat::Toggle>, vibration);
  // Shows whether the dressing room's extras are out (DressingExtras).
  PLAT_FIELD(plat::Ref<plat::Toggle>, extras);

 protected:
  void onEnable() override;
};
