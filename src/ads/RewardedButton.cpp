#include "ads/RewardedButton.h"

#include "ads/AdsManager.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/services/stored_settings.h"

PLAT_REGISTER(RewardedButton);

void RewardedButton::onEnable() {
  if (isItemUnlocked) {
    object().setActive(false);
    return;
  }
  _itemButton = object().getComponent<plat::Button>();
  // Once per button: enabling it again must not make one press ask twice.
  if (!pressHandlerAdded_ && _itemButton) {
    _itemButton->onClick.addListener([this](const plat::Arg&) { ShowRewardAd(); });
    pressHandlerAdded_ = true;
  }
  if (engine().service<plat::StoredSettings>().getInt(prefName, 0) >= 1) {
    isItemUnlocked = true;
    object().setActive(false);
  }
}

void RewardedButton::ShowRewardAd() {
  // The reward may come after this button is gone (a scene switch while the
  // advertisement is up); the player has earned it all the same.
  plat::Ref<RewardedButton> self = this;
  plat::Engine* eng = &engine();
  std::string key = prefName;
  AdsManager::Instance->ShowRewardAd([self, eng, key](const std::string& status) {
    if (RewardedButton* b = self.tryGet()) b->UnlockItem(status);
    else eng->service<plat::StoredSettings>().setInt(key, 1);
  });
}

void RewardedButton::UnlockItem(const std::string& /*status*/) {
  engine().service<plat::StoredSettings>().setInt(prefName, 1);
  isItemUnlocked = true;
  object().setActive(false);
}
