#include "shell/SettingCustum.h"

#include "audio/AudioManager.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "shell/links.h"

PLAT_REGISTER(SettingCustum);

namespace {
AudioManager& sounds() { return *AudioManager::instance; }
}  // namespace

// Read from the live state every time, so a change made elsewhere (or music
// that never started) shows as it is.
void SettingCustum::onEnable() {
  showRow(0, sounds().sounds.at(0).source->isPlaying());
  showRow(1, engine().service<plat::Audio>().listenerVolume() != 0);
  showRow(2, sounds().canVibrate);
}

void SettingCustum::showRow(size_t row, bool isOn) {
  const SettingBtns& r = settingData.sb.at(row);
  r.on->setActive(isOn);
  r.off->setActive(!isOn);
}

void SettingCustum::SettingBtnClicked() { settingPanel->setActive(!settingPanel->activeInHierarchy()); }

void SettingCustum::music_On_Off(bool status) { sounds().BgController(status); }

void SettingCustum::Sound_On_Off(bool status) { engine().service<plat::Audio>().setListenerVolume(status ? 1.0f : 0.0f); }

// Turning vibration on gives one buzz at once as feedback.
void SettingCustum::Vibrate_On_Off(bool status) {
  sounds().canVibrate = status;
  sounds().MobileVibrate();
}

void SettingCustum::RateUs() { shell_links::openStorePage(engine()); }

void SettingCustum::PrivacyPolicy() { shell_links::openPrivacyPolicy(engine()); }
