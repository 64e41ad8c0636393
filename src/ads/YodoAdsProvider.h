#pragma once
// The mediation provider: hands the ad network its privacy configuration,
// initialises it, preloads every kind of advertisement, serves the manager's
// requests, reloads after closes and failures, and shows app-open
// advertisements at start and on a return to the game.
#include <memory>
#include <optional>
#include <string>

#include "ads/IAdsProvider.h"
#include "platform/adsim/ad_sdk.h"

class YodoAdsProvider : public IAdsProvider {
  PLAT_COMPONENT(YodoAdsProvider)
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

  void SetYodoADsAccountData();
  void LoadRewardedInterstitialAD();
  PLAT_HANDLER(OnAdUnitClose)();

  // Read by tests and the overlay check.
  bool isInitialized() const { return _isInitialized; }
  bool adUnitShowing() const { return _adUnitShowing; }
  bool checkFirstTimeOpen() const { return _checkFirstTimeOpen; }
  bool isAppOpenAdLoaded() const { return _isAppOpenAdLoaded; }
  const std::string& privacyPolicyLink() const { return _privacyPolicyLink; }
  const plat::BannerView* bannerAdView() const { return _bannerAdView.get(); }

 protected:
  void start() override;
  void onDisable() override;
  void onAppFocus(bool focused) override;

 private:
  plat::AdSdk& sdk() const;
  bool accountIsNone() const;
  void onSdkInitialized(bool success, const std::optional<plat::AdError>& error);
  void onAppOpenAdLoaded();
  void attachInterstitialEvents();
  void attachRewardedVideoEvents();
  void attachRewardedInterstitialEvents();
  void attachAppOpenEvents();
  void rewardEarned();

  StringCallback _onCompleteBannerAdCallBack, _onFailedBannerAdCallBack, _onSkippedBannerAdCallBack;
  StringCallback _onCompleteInterstitialAdCallBack, _onFailedInterstitialAdCallBack,
      _onSkippedInterstitialAdCallBack;
  StringCallback _onCompleteRewardedAdCallBack, _onFailedRewardedAdCallBack, _onSkippedRewardedAdCallBack;
  bool _isAppOpenAdLoaded = false;
  bool _isInitialized = false;
  std::string _privacyPolicyLink;
  std::unique_ptr<plat::BannerView> _bannerAdView;
  // The network's own process-wide objects: they live as long as the engine,
  // which outlives every component.
  plat::FullScreenAd* _appOpenAd = nullptr;
  bool _checkFirstTimeOpen = false;
  bool _adUnitShowing = false;
  plat::RewardedAd* _rewardedInterstitial = nullptr;

  // Attached handlers; each detaches when its holder goes, so no event
  // reaches a provider that is gone.
  plat::AdSubscription initialized_;
  plat::AdSubscription interstitialEvents_[5];
  plat::AdSubscription rewardedVideoEvents_[6];
  plat::AdSubscription rewardedInterstitialEvents_[6];
  plat::AdSubscription appOpenEvents_[5];
  plat::AdSubscription bannerLoaded_, bannerFailed_;
};
