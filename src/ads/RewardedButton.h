#pragma once
// A lock over an item: pressing it asks for a rewarded advertisement, and the
// reward unlocks the item for good through the stored settings.
#include <string>

#include "platform/base/handle.h"
#include "platform/core/component.h"
#include "platform/ui/ui_controls.h"

class RewardedButton : public plat::Component {
  PLAT_COMPONENT(RewardedButton)
 public:
  PLAT_FIELD(bool, isItemUnlocked) = false;
  PLAT_FIELD(std::string, prefName);

  PLAT_HANDLER(ShowRewardAd)();
  PLAT_HANDLER(UnlockItem)(const std::string& status);

 protected:
  void onEnable() override;

 private:
  plat::Ref<plat::Button> _itemButton;
  bool pressHandlerAdded_ = false;
};
