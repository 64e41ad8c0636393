#pragma once
// The age and consent dialog: an age slider with its label, a continue
// button that waits for an age above 0, and the privacy and terms links.
#include "platform/base/handle.h"
#include "platform/core/component.h"
#include "platform/ui/ui_controls.h"
#include "platform/ui/ui_graphics.h"

class ConsentManager : public plat::Component {
  PLAT_COMPONENT(ConsentManager)
 public:
  PLAT_FIELD(plat::Ref<plat::Text>, ageCounter);
  PLAT_FIELD(plat::Ref<plat::Button>, continueButton);
  PLAT_FIELD(plat::Ref<plat::Object>, consentDialogue);

  PLAT_HANDLER(OnSliderValueChange)(float value);
  PLAT_HANDLER(OnConsentButtonPressed)();
  PLAT_HANDLER(OnPrivacyPolicyButtonClicked)();
  PLAT_HANDLER(OnTermsOfUserButtonClicked)();

  int userAge() const { return _userAge; }

 private:
  int _userAge = 0;
};
