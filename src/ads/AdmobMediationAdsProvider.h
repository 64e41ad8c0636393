#pragma once
// A second mediation provider that this build never attaches: every
// operation fails at once, so a scene that wires it in by mistake says so.
#include <stdexcept>

#include "ads/IAdsProvider.h"

class NotImplementedError : public std::logic_error {
 public:
  NotImplementedError() : std::logic_error("The method or operation is not implemented.") {}
};

class AdmobMediationAdsProvider : public IAdsProvider {
  PLAT_COMPONENT(AdmobMediationAdsProvider)
 public:
  void Initialize() override;
  bool ShowBannerAd(StringCallback onCompleteCallBack, StringCallback onSkippedCallBack,
                    StringCallback onFailedCallBack) override;
  bool ShowInterstitialAd(StringCallback onCompleteCallBack, StringCallback onSkippedCallBack,
                          StringCallback onFailedCallBack) override;
  bool ShowRewardedAd(StringCallback onCompleteCallBack, StringCallback onSkippedCallBack,
                      StringCallback onFailedCallBack) override;
  void LoadBannerAD() override;
  void LoadInterstitialAD() override;
  void LoadRewardedAD() override;
  void LoadAppOpenAD() override;
  bool CheckRewardIsAvailable() override;
  bool CheckInterstitialIsAvailable() override;
  bool CheckBannerIsAvailable() override;
  void HideBanner() override;
  void ShowHideBanner() override;
  void DestroyBanner() override;
};
