#pragma once
// Where the cross-promotion meets the player: in the main menu. Loading
// starts with the menu; the banner rotates while the menu is up, at the edge
// the network's banner leaves free; the interstitial comes at the end of a
// round, when the player is back from the finished picture (the share
// screen returns straight to the menu, past the loading screen and its
// network interstitial), a moment after the menu appears.
#include <string>

#include "ads/crosspromotion/CrossPromotionManager.h"
#include "platform/base/handle.h"
#include "platform/core/component.h"

class CrossPromotionMenu : public plat::Component {
  PLAT_COMPONENT(CrossPromotionMenu)
 public:
  PLAT_FIELD(plat::Ref<CrossPromotionManager>, manager);
  // The interstitial comes when the menu is entered straight from this scene.
  PLAT_FIELD(std::string, interstitialAfter) = "2.0.Gameplay";
  // Seconds after the menu starts; pictures still loading then get a few
  // seconds more, after which the moment has passed.
  PLAT_FIELD(float, interstitialDelay) = 1.5f;
  PLAT_FIELD(float, interstitialPatience) = 5.0f;

  bool interstitialPending() const { return interstitialPending_; }

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  bool interstitialPending_ = false;
  double interstitialAt_ = 0;
  bool bannerShown_ = false;
  bool panelWasOpen_ = false;
};
