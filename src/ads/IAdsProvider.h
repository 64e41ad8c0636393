#pragma once
// What every ads provider offers the ads manager. A provider is a component
// on the manager's own object, so the manager holds it by a checked reference.
#include "ads/StringCallback.h"
#include "platform/core/component.h"

class IAdsProvider : public plat::Component {
 public:
  virtual void Initialize() = 0;
  // True when something was shown.
  virtual bool ShowBannerAd(StringCallback onCompleteCallBack, StringCallback onSkippedCallBack,
                            StringCallback onFailedCallBack) = 0;
  virtual bool ShowInterstitialAd(StringCallback onCompleteCallBack, StringCallback onSkippedCallBack,
                                  StringCallback onFailedCallBack) = 0;
  virtual bool ShowRewardedAd(StringCallback onCompleteCallBack, StringCallback onSkippedCallBack,
                              StringCallback onFailedCallBack) = 0;
  virtual void LoadBannerAD() = 0;
  virtual void LoadInterstitialAD() = 0;
  virtual void LoadRewardedAD() = 0;
  virtual void LoadAppOpenAD() = 0;
  virtual bool CheckRewardIsAvailable() = 0;
  virtual bool CheckInterstitialIsAvailable() = 0;
  virtual bool CheckBannerIsAvailable() = 0;
  virtual void HideBanner() = 0;
  virtual void ShowHideBanner() = 0;
  virtual void DestroyBanner() = 0;
};
