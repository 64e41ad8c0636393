/*
 * Forwards ad requests to the shared CrossPromotionManager, which holds the pictures, timers and
 * callbacks; Initialize hands it a callback that marks this provider ready.
 */
#include "ads/crosspromotion/CrossPromotionAdsProvider.h"

#include "ads/AdmobMediationAdsProvider.h"
#include "ads/crosspromotion/CrossPromotionManager.h"
#include "platform/base/log.h"

PLAT_REGISTER(CrossPromotionAdsProvider);

void CrossPromotionAdsProvider::Initialize() {
  // Without a live manager this is a missing-object error for the caller.
  CrossPromotionManager& manager = *CrossPromotionManager::Instance;
  // The manager keeps the callback until both picture lists have been gone through, perhaps after
  // many retries, so it must cope with this provider being gone by then. If the lists are already
  // done, it runs before Initialize returns.
  plat::Ref<CrossPromotionAdsProvider> self = this;
  manager.Initialize([self] {
    if (CrossPromotionAdsProvider* p = self.tryGet()) {
      p->_isInitialized = true;
      plat::log::info("CrossPromotion Initialized...");
    }
  });
}

bool CrossPromotionAdsProvider::ShowBannerAd(StringCallback, StringCallback, StringCallback) {
  plat::log::info("Banner");
  CrossPromotionManager::Instance->ShowCrossPromotionBannerAD();
  // True means the request was passed on; the manager shows nothing until its banner pictures are
  // ready.
  return true;
}

bool CrossPromotionAdsProvider::ShowInterstitialAd(StringCallback, StringCallback, StringCallback) {
  throw NotImplementedError();
}

bool CrossPromotionAdsProvider::ShowRewardedAd(StringCallback, StringCallback, StringCallback) { return false; }

bool CrossPromotionAdsProvider::CheckInterstitialIsAvailable() {
  return CrossPromotionManager::Instance->IsCrossPromotionInterstitialIsLoaded();
}

void CrossPromotionAdsProvider::HideBanner() { CrossPromotionManager::Instance->HideCrossPromotionBanner(); }
void CrossPromotionAdsProvider::ShowHideBanner() { throw NotImplementedError(); }
// Hiding stops the refresh timer but keeps the loaded pictures, so a later ShowBannerAd can start
// again.
void CrossPromotionAdsProvider::DestroyBanner() { CrossPromotionManager::Instance->HideCrossPromotionBanner(); }

bool CrossPromotionAdsProvider::ShowInterstitial(StringCallback onCompleteCallBack, StringCallback onSkippedCallBack,
                                                 StringCallback onFailedCallBack) {
  CrossPromotionManager& manager = *CrossPromotionManager::Instance;
  // The manager's show call returns nothing, so readiness is tested here to give the caller a
  // result.
  if (!manager.IsCrossPromotionInterstitialIsLoaded()) return false;
  manager.ShowCrossPromotionInterstitialAD(std::move(onCompleteCallBack), std::move(onSkippedCallBack),
                                           std::move(onFailedCallBack));
  return true;
}
