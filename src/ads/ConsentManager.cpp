/*
 * Turns the age slider into a label and a whole number of years, and hands that number to
 * AdsManager when the player agrees. The links come from the manager too, so it must exist before
 * a button is pressed.
 */
#include "ads/ConsentManager.h"

#include <charconv>
#include <cmath>
#include <string>

#include "ads/AdsManager.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/services/device.h"

PLAT_REGISTER(ConsentManager);

namespace {
// Shortest form that reads back as the same value: 7 for 7.0, 7.9 for 7.9.
std::string generalNumber(float value) {
  char buf[32];
  // to_chars writes no terminating zero, so the string is built up to the returned end.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}
}  // namespace

void ConsentManager::OnSliderValueChange(float value) {
  ageCounter->setText(generalNumber(value) + " Year(s) old");
  // The fraction is dropped: 7.9 is shown as "7.9 Year(s) old" but kept as 7.
  _userAge = static_cast<int>(std::trunc(value));
  continueButton->setInteractable(value > 0);
}

void ConsentManager::OnConsentButtonPressed() {
  AdsManager::Instance->OnConsentUser(true, _userAge);
  consentDialogue->setActive(false);
}

void ConsentManager::OnPrivacyPolicyButtonClicked() {
  engine().service<plat::Device>().openUrl(AdsManager::Instance->privacyPolicyLink);
}

void ConsentManager::OnTermsOfUserButtonClicked() {
  engine().service<plat::Device>().openUrl(AdsManager::Instance->termOfUseLink);
}
