#pragma once
// The age and consent dialog: an age slider with its label, a continue
// button that waits for an age above 0, and the privacy and terms links.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/ui_controls.h"
#include "platform/ui_graphics.h"

class ConsentManager : public plat::Component {
  PLAT_COMPONENT(ConsentManager)
 public:
  plat::Ref<plat::Text> ageCounter;
  plat::Ref<plat::Button> continueButton;
  plat::Ref<plat::Object> consentDialogue;

  void OnSliderValueChange(float value);
  void OnConsentButtonPressed();
  void OnPrivacyPolicyButtonClicked();
  void OnTermsOfUserButtonClicked();

  int userAge() const { return _userAge; }

 private:
  int _userAge = 0;
};
