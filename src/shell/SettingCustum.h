#pragma once
// The main menu's settings panel: music, sound and vibration rows that show
// the live state each time the panel opens, and the links to the store page
// and the privacy policy. It keeps no state of its own.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/value_codec.h"

// One row: which of its two looks is shown.
struct SettingBtns {
  std::string objName;  // a name for the row in the scene data only
  plat::Ref<plat::Object> on;
  plat::Ref<plat::Object> off;
};

// The rows by fixed index: 0 music, 1 sound, 2 vibration; later rows are ignored.
struct SettingData {
  std::vector<SettingBtns> sb;
};

class SettingCustum : public plat::Component {
  PLAT_COMPONENT(SettingCustum)
 public:
  PLAT_FIELD(plat::Ref<plat::Object>, settingPanel);
  PLAT_FIELD(SettingData, settingData);

  PLAT_HANDLER(SettingBtnClicked)();
  PLAT_HANDLER(music_On_Off)(bool status);
  PLAT_HANDLER(Sound_On_Off)(bool status);
  PLAT_HANDLER(Vibrate_On_Off)(bool status);
  PLAT_HANDLER(RateUs)();
  PLAT_HANDLER(PrivacyPolicy)();

 protected:
  void onEnable() override;

 private:
  void showRow(size_t row, bool isOn);
};

namespace plat {
template <>
struct RecordDescription<SettingBtns> {
  template <class B>
  static void describe(B& b) {
    b.field("objName", &SettingBtns::objName).field("on", &SettingBtns::on).field("off", &SettingBtns::off);
  }
};
template <>
struct RecordDescription<SettingData> {
  template <class B>
  static void describe(B& b) {
    b.field("sb", &SettingData::sb);
  }
};
}  // namespace plat
