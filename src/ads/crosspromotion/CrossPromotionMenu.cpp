#include "ads/crosspromotion/CrossPromotionMenu.h"

#include "ads/crosspromotion/SceneTrail.h"
#include "platform/core/engine.h"

PLAT_REGISTER(CrossPromotionMenu);

// The trail starts with the first menu, so it has seen every later change.
void CrossPromotionMenu::awake() { engine().service<SceneTrail>(); }

void CrossPromotionMenu::start() {
  interstitialPending_ = !interstitialAfter.empty() && engine().service<SceneTrail>().previous() == interstitialAfter;
  interstitialAt_ = engine().time() + interstitialDelay;
  manager->LoadCrossPromotionData();
}

void CrossPromotionMenu::update() {
  CrossPromotionManager& m = *manager;
  if (interstitialPending_ && engine().time() >= interstitialAt_) {
    if (m.IsCrossPromotionInterstitialIsLoaded()) {
      interstitialPending_ = false;
      m.ShowCrossPromotionInterstitialAD();
    } else if (engine().time() >= interstitialAt_ + interstitialPatience) {
      interstitialPending_ = false;
    }
  }
  const bool open = m.interstitialOpen();
  // The interstitial hides the banner; it comes back when the panel goes.
  if (panelWasOpen_ && !open) bannerShown_ = false;
  panelWasOpen_ = open;
  if (!bannerShown_ && !open && m.IsCrossPromotionBannerIsLoaded()) {
    bannerShown_ = true;
    m.ShowCrossPromotionBannerAD();
  }
}
