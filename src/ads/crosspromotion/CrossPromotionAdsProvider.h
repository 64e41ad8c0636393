/*
 * Offers an ads provider that has no loading of its own and no rewarded ads: those entries are
 * empty or answer false, while the banner and the interstitial are passed to the manager.
 * IsAdProviderInitialized turns true once the manager has run the callback that Initialize gave
 * it.
 */
#pragma once
// The cross-promotion as an ads provider: the manager's banner and
// interstitial behind the interface every provider offers.
#include "ads/IAdsProvider.h"

class CrossPromotionAdsProvider : public IAdsProvider {
  PLAT_COMPONENT(CrossPromotionAdsProvider)
 public:
  void Initialize() override;
  bool ShowBannerAd(StringCallback onCompleteCallBack, StringCallback onSkippedCallBack,
                    StringCallback onFailedCallBack) override;
  // Not offered: the manager's interstitial goes through ShowInterstitial.
  bool ShowInterstitialAd(StringCallback onCompleteCallBack, StringCallback onSkippedCallBack,
                          StringCallback onFailedCallBack) override;
  bool ShowRewardedAd(StringCallback onCompleteCallBack, StringCallback onSkippedCallBack,
                      StringCallback onFailedCallBack) override;
  // The load calls are empty because CrossPromotionManager fetches and caches its own pictures,
  // begun by its LoadCrossPromotionData.
  void LoadBannerAD() override {}
  void LoadInterstitialAD() override {}
  void LoadRewardedAD() override {}
  void LoadAppOpenAD() override {}
  bool CheckRewardIsAvailable() override { return false; }
  bool CheckInterstitialIsAvailable() override;
  bool CheckBannerIsAvailable() override { return false; }
  void HideBanner() override;
  void ShowHideBanner() override;
  void DestroyBanner() override;

  bool IsAdProviderInitialized() const { return _isInitialized; }
  bool ShowInterstitial(StringCallback onCompleteCallBack = {}, StringCallback onSkippedCallBack = {},
                        StringCallback onFailedCallBack = {});

 private:
  // Goes up once and is not lowered again.
  bool _isInitialized = false;
};
