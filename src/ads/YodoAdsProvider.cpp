/*
 * Runs banner, interstitial, rewarded and app-open advertisements through the ad SDK. Initialize()
 * chooses the privacy link and starts the SDK, whose answer in onSdkInitialized() begins the first
 * loads, while start() subscribes to the interstitial and rewarded events. A show request stores
 * the caller's callbacks and opens an advertisement that is already loaded; for interstitial and
 * rewarded ones, a later SDK event takes the completion callback out and calls it. The shared flag
 * _adUnitShowing keeps onAppFocus() from opening an app-open advertisement over another one.
 */
#include "ads/YodoAdsProvider.h"

#include <utility>

#include "ads/AdsManager.h"
#include "config/BuildSettings.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

PLAT_REGISTER(YodoAdsProvider);

namespace {

using plat::log::info;

const std::string kTag(plat::kAdLogTag);
// Seconds from the closing or reward event until _adUnitShowing is cleared. Until then
// onAppFocus() opens nothing, so focus that returns as an advertisement closes does not bring up
// the next one.
constexpr double kAdUnitCloseDelay = 2;

std::string withError(const char* line, const std::optional<plat::AdError>& error) {
  return line + plat::adErrorText(error);
}

// Needs a live manager. onDisable() can run after the manager is gone and therefore uses tryGet()
// instead.
AdsManager& manager() { return *AdsManager::Instance; }

}  // namespace

plat::AdSdk& YodoAdsProvider::sdk() const { return engine().service<plat::AdSdk>(); }

bool YodoAdsProvider::accountIsNone() const { return manager().accountName == AdsManager::Account::None; }

void YodoAdsProvider::Initialize() {
  // With no account nothing is subscribed and the SDK is not started.
  if (accountIsNone()) return;
  sdk().rewardedVideo().setAutoDelayLoad(true);
  // Fills _privacyPolicyLink, so it has to come before setBuildConfig() below.
  SetYodoADsAccountData();
  // Subscribed before initialize(), so that an answer given during that call is not missed.
  initialized_ = sdk().onInitialized.subscribe(
      [this](bool success, const std::optional<plat::AdError>& error) { onSdkInitialized(success, error); });
  sdk().setBuildConfig({.userPrivacyDialog = true, .privacyPolicyUrl = _privacyPolicyLink, .userAgreementUrl = ""});
  // _isInitialized becomes true only after a successful start, so calling Initialize() again after
  // a failure tries the SDK once more.
  if (!_isInitialized) sdk().initialize();
}

// Goes by the store first and then by that store's own setting. A case not listed, such as
// Account::Amazon or a stored number outside the choices, leaves the link as it was.
void YodoAdsProvider::SetYodoADsAccountData() {
  using GooglePlayRow = AdsManager::YodoAdsGooglePlayPrivacyPolicyAccount;
  using AppStoreRow = AdsManager::YodoAdsAppStorePrivacyPolicyAccount;
  const AdsManager& m = manager();
  if (m.accountName == AdsManager::Account::GooglePlay) {
    switch (m.yodoAdGooglePlayPrivacyPolicyAccount) {
      case GooglePlayRow::Varnel: _privacyPolicyLink = build_settings::kAdPrivacyPolicyVarnelUrl; break;
      case GooglePlayRow::Quorrin: _privacyPolicyLink = build_settings::kAdPrivacyPolicyQuorrinUrl; break;
      case GooglePlayRow::Mellick: _privacyPolicyLink = build_settings::kAdPrivacyPolicyMellickUrl; break;
      case GooglePlayRow::AddManually: _privacyPolicyLink = m.customYodoAdPrivacyPolicy; break;
    }
  } else if (m.accountName == AdsManager::Account::AppStore) {
    switch (m.yodoAdAppStorePrivacyPolicyAccount) {
      case AppStoreRow::Account1: _privacyPolicyLink = build_settings::kAdPrivacyPolicyAccount1Url; break;
      // Both rows clear the link, so none is left from an earlier call.
      case AppStoreRow::Account2:
      case AppStoreRow::Account3: _privacyPolicyLink.clear(); break;
      case AppStoreRow::AddManually: _privacyPolicyLink = m.customYodoAdPrivacyPolicy; break;
    }
  }
}

void YodoAdsProvider::onSdkInitialized(bool success, const std::optional<plat::AdError>& error) {
  info(kTag + " NoCode OnSdkInitializedEvent, success:" + (success ? "True" : "False") +
       ", error: " + plat::adErrorText(error));
  // After a failure no load is requested, and _isInitialized is left alone.
  if (!success) {
    info("Failed to Initialize  Yodo AD");
    return;
  }
  LoadRewardedAD();
  info(kTag + " NoCode The initialization has succeeded");
  // With the other settings no banner view is created here, and ShowBannerAd() returns false until
  // LoadBannerAD() has made one.
  if (manager().gameBanner == AdsManager::GameBanner::AutoInitialize) LoadBannerAD();
  LoadInterstitialAD();
  LoadRewardedInterstitialAD();
  _isInitialized = true;
  // This first load also attaches the app-open handlers, and they may show the advertisement as
  // soon as it arrives.
  if (manager().enableYodoAppOpenAD) LoadAppOpenAD();
}

// Banner and app-open events are not subscribed here but in their own load methods.
void YodoAdsProvider::start() {
  if (accountIsNone()) return;
  attachInterstitialEvents();
  attachRewardedVideoEvents();
  _rewardedInterstitial = &sdk().rewardedInterstitial();
  attachRewardedInterstitialEvents();
}

void YodoAdsProvider::onDisable() {
  // Also at the end of the process, when the manager may already be gone.
  if (const AdsManager* m = AdsManager::Instance.tryGet(); m && m->accountName == AdsManager::Account::None) return;
  for (auto& s : interstitialEvents_) s.reset();
}

// Banner.

void YodoAdsProvider::LoadBannerAD() {
  // Only one banner view is held at a time, so the old one is destroyed before it is replaced.
  if (_bannerAdView) {
    _bannerAdView->destroy();
    _bannerAdView.reset();
  }
  using plat::BannerPosition;
  // The placement is read only when a view is created, so a later change of bannerPlacement does
  // not move an existing banner. Any value other than Top gives the bottom edge.
  const BannerPosition edge =
      manager().bannerPlacement == AdsManager::BannerPlacement::Top ? BannerPosition::Top : BannerPosition::Bottom;
  _bannerAdView = sdk().createBanner(plat::BannerSize::Adaptive, edge | BannerPosition::HorizontalCenter);
  bannerLoaded_ = _bannerAdView->onLoaded().subscribe([] { info("Banner Ad Loaded"); });
  bannerFailed_ = _bannerAdView->onLoadFailed().subscribe([](const std::optional<plat::AdError>& e) {
    info(withError("[Yodo1 Mas] OnBannerAdFailedToLoadEvent event received with error: ", e));
  });
  // Comes after the subscriptions, so that no result of this load is missed.
  _bannerAdView->load();
}

bool YodoAdsProvider::ShowBannerAd(StringCallback c, StringCallback s, StringCallback f) {
  if (!_bannerAdView) return false;
  _onCompleteBannerAdCallBack = std::move(c);
  _onSkippedBannerAdCallBack = std::move(s);
  _onFailedBannerAdCallBack = std::move(f);
  _bannerAdView->show();
  return true;
}

// True as soon as a view exists, even if its advertisement has not finished loading.
bool YodoAdsProvider::CheckBannerIsAvailable() { return _bannerAdView != nullptr; }

void YodoAdsProvider::HideBanner() {
  if (accountIsNone()) {
    info("No Account Selected!");
    return;
  }
  info("Hiding...");
  if (_bannerAdView) _bannerAdView->hide();
}

// Shows an existing banner again, for instance after HideBanner(). It does not toggle.
void YodoAdsProvider::ShowHideBanner() {
  if (_bannerAdView) _bannerAdView->show();
}

void YodoAdsProvider::DestroyBanner() {
  if (accountIsNone()) {
    info("No Account Selected!");
    return;
  }
  if (!_bannerAdView) return;
  bannerLoaded_.reset();
  _bannerAdView->destroy();
  _bannerAdView.reset();
  info("Banner AD Destroyed successfully!");
}

// Interstitial.

void YodoAdsProvider::LoadInterstitialAD() { sdk().interstitial().load(); }

bool YodoAdsProvider::ShowInterstitialAd(StringCallback c, StringCallback s, StringCallback f) {
  // Checked before the callbacks are stored, so a refused request does not replace those of an
  // earlier one.
  if (!sdk().interstitial().isLoaded()) {
    info(kTag + " NoCode Interstitial ad has not been cached.");
    return false;
  }
  _onCompleteInterstitialAdCallBack = std::move(c);
  _onSkippedInterstitialAdCallBack = std::move(s);
  _onFailedInterstitialAdCallBack = std::move(f);
  // Set before show(), so the flag already holds if focus changes while the advertisement opens.
  _adUnitShowing = true;
  sdk().interstitial().show();
  return true;
}

bool YodoAdsProvider::CheckInterstitialIsAvailable() {
  if (sdk().interstitial().isLoaded()) {
    info("[Yodo1 Mas] Yodo Interstitial is Loaded");
    return true;
  }
  info("[Yodo1 Mas] Yodo Interstitial is not Loaded");
  // A miss requests a load, so asking again later can succeed.
  LoadInterstitialAD();
  return false;
}

// Closing and a failed opening both request the next load. A failed load is only logged, and the
// next attempt then comes from another call, such as CheckInterstitialIsAvailable().
void YodoAdsProvider::attachInterstitialEvents() {
  plat::FullScreenAd& ad = sdk().interstitial();
  interstitialEvents_[0] = ad.onLoaded.subscribe([] { info("[Yodo1 Mas] OnInterstitialAdLoadedEvent event received"); });
  interstitialEvents_[1] = ad.onLoadFailed.subscribe([](const std::optional<plat::AdError>& e) {
    info(withError("[Yodo1 Mas] OnInterstitialAdLoadFailedEvent event received with error: ", e));
  });
  interstitialEvents_[2] = ad.onOpened.subscribe([] { info("[Yodo1 Mas] OnInterstitialAdOpenedEvent event received"); });
  interstitialEvents_[3] = ad.onOpenFailed.subscribe([this](const std::optional<plat::AdError>& e) {
    info(withError("[Yodo1 Mas] OnInterstitialAdOpenFailedEvent event received with error: ", e));
    LoadInterstitialAD();
  });
  interstitialEvents_[4] = ad.onClosed.subscribe([this] {
    info("[Yodo1 Mas] OnInterstitialAdClosedEvent event received");
    // Taken out first: the callback may ask for the next interstitial.
    StringCallback complete = std::exchange(_onCompleteInterstitialAdCallBack, {});
    // Cleared before the callback runs. Clearing afterwards would wipe the callbacks of a new
    // request made inside it.
    _onSkippedInterstitialAdCallBack = {};
    _onFailedInterstitialAdCallBack = {};
    callIfPresent(complete, "Interstitial Shown");
    invoke("OnAdUnitClose", kAdUnitCloseDelay);
    LoadInterstitialAD();
  });
}

// Rewarded advertisements.

void YodoAdsProvider::LoadRewardedAD() { sdk().rewardedVideo().load(); }

void YodoAdsProvider::LoadRewardedInterstitialAD() { sdk().rewardedInterstitial().load(); }

// Prefers the rewarded interstitial and falls back to the rewarded video. When neither can open it
// returns false and calls no callback.
bool YodoAdsProvider::ShowRewardedAd(StringCallback c, StringCallback s, StringCallback f) {
  if (!sdk().rewardedInterstitial().isLoaded() && !sdk().isRewardedAdLoaded()) return false;
  _onCompleteRewardedAdCallBack = std::move(c);
  _onSkippedRewardedAdCallBack = std::move(s);
  _onFailedRewardedAdCallBack = std::move(f);
  if (_rewardedInterstitial && _rewardedInterstitial->isLoaded()) {
    _adUnitShowing = true;
    _rewardedInterstitial->show();
    return true;
  }
  if (sdk().rewardedVideo().isLoaded()) {
    _adUnitShowing = true;
    sdk().rewardedVideo().show();
    return true;
  }
  info(kTag + "NoCode Reward video ad has not been cached.");
  return false;
}

bool YodoAdsProvider::CheckRewardIsAvailable() {
  // Either kind is enough, but a miss requests only the rewarded video.
  if ((_rewardedInterstitial && _rewardedInterstitial->isLoaded()) || sdk().rewardedVideo().isLoaded()) return true;
  LoadRewardedAD();
  return false;
}

// Shared by both rewarded kinds. The request is completed by the reward event, not by closing, so
// a player who closes the advertisement without earning the reward triggers no completion
// callback.
void YodoAdsProvider::rewardEarned() {
  // Taken out first: the callback may ask for the next rewarded advertisement.
  StringCallback complete = std::exchange(_onCompleteRewardedAdCallBack, {});
  _onSkippedRewardedAdCallBack = {};
  _onFailedRewardedAdCallBack = {};
  callIfPresent(complete, "Reward received");
  invoke("OnAdUnitClose", kAdUnitCloseDelay);
}

void YodoAdsProvider::attachRewardedVideoEvents() {
  plat::RewardedVideoAd& ad = sdk().rewardedVideo();
  rewardedVideoEvents_[0] = ad.onLoaded.subscribe([] { info("[Yodo1 Mas] OnRewardAdLoadedEvent event received"); });
  rewardedVideoEvents_[1] = ad.onLoadFailed.subscribe([](const std::optional<plat::AdError>& e) {
    info(withError("[Yodo1 Mas] OnRewardAdLoadFailedEvent event received with error: ", e));
  });
  rewardedVideoEvents_[2] = ad.onOpened.subscribe([] { info("[Yodo1 Mas] OnRewardAdOpenedEvent event received"); });
  rewardedVideoEvents_[3] = ad.onOpenFailed.subscribe([this](const std::optional<plat::AdError>& e) {
    info(withError("[Yodo1 Mas] OnRewardAdOpenFailedEvent event received with error: ", e));
    LoadRewardedAD();
  });
  rewardedVideoEvents_[4] = ad.onClosed.subscribe([this] {
    info("[Yodo1 Mas] OnRewardAdClosedEvent event received");
    LoadRewardedAD();
  });
  rewardedVideoEvents_[5] = ad.onRewardEarned.subscribe([this] {
    info("[Yodo1 Mas] OnRewardAdEarnedEvent event received");
    rewardEarned();
  });
}

void YodoAdsProvider::attachRewardedInterstitialEvents() {
  // start() sets this pointer just before the call; it must not be null here.
  plat::RewardedAd& ad = *_rewardedInterstitial;
  rewardedInterstitialEvents_[0] =
      ad.onLoaded.subscribe([] { info("[Yodo1 Mas] OnRewardedInterstitialAdLoadedEvent event received"); });
  rewardedInterstitialEvents_[1] = ad.onLoadFailed.subscribe([this](const std::optional<plat::AdError>& e) {
    info(withError("[Yodo1 Mas] OnRewardedInterstitialAdLoadFailedEvent event received with error: ", e));
    LoadRewardedInterstitialAD();
  });
  rewardedInterstitialEvents_[2] =
      ad.onOpened.subscribe([] { info("[Yodo1 Mas] OnRewardedInterstitialAdOpenedEvent event received"); });
  rewardedInterstitialEvents_[3] = ad.onOpenFailed.subscribe([](const std::optional<plat::AdError>& e) {
    info(withError("[Yodo1 Mas] OnRewardedInterstitialAdOpenFailedEvent event received with error: ", e));
  });
  rewardedInterstitialEvents_[4] = ad.onClosed.subscribe([this] {
    info("[Yodo1 Mas] OnRewardedInterstitialAdClosedEvent event received");
    LoadRewardedInterstitialAD();
  });
  rewardedInterstitialEvents_[5] = ad.onRewardEarned.subscribe([this] {
    info("[Yodo1 Mas] OnRewardedInterstitialAdEarnedEvent event received");
    rewardEarned();
  });
}

// App-open advertisements.

void YodoAdsProvider::LoadAppOpenAD() {
  info("My Log: Loading App Open Ad...");
  // The pointer is null only before the first call, so the handlers are attached once, although
  // closing an advertisement or gaining focus can call this method again.
  const bool first = _appOpenAd == nullptr;
  _appOpenAd = &sdk().appOpen();
  if (first) attachAppOpenEvents();
  _appOpenAd->load();
}

void YodoAdsProvider::attachAppOpenEvents() {
  plat::FullScreenAd& ad = *_appOpenAd;
  appOpenEvents_[0] = ad.onLoaded.subscribe([this] { onAppOpenAdLoaded(); });
  appOpenEvents_[1] = ad.onLoadFailed.subscribe([](const std::optional<plat::AdError>& e) {
    info(withError("[Yodo1 Mas] OnAppOpenAdLoadFailedEvent event received with error: ", e));
  });
  appOpenEvents_[2] = ad.onOpened.subscribe([] { info("[Yodo1 Mas] OnAppOpenAdOpenedEvent event received"); });
  appOpenEvents_[3] = ad.onOpenFailed.subscribe([](const std::optional<plat::AdError>& e) {
    info(withError("[Yodo1 Mas] OnAppOpenAdOpenFailedEvent event received with error: ", e));
  });
  appOpenEvents_[4] = ad.onClosed.subscribe([this] {
    info("[Yodo1 Mas] OnAppOpenAdClosedEvent event received");
    // Has the next one loading for a later focus change.
    LoadAppOpenAD();
    invoke("OnAdUnitClose", kAdUnitCloseDelay);
  });
}

// Opens the first app-open advertisement as soon as it has loaded, at most once for this provider.
// If LoadMainScene() has already run, the load is only noted and the advertisement waits for
// onAppFocus().
void YodoAdsProvider::onAppOpenAdLoaded() {
  _isAppOpenAdLoaded = true;
  if (_checkFirstTimeOpen || manager().isSceneSwitchedForAppOpen) return;
  // Also turns off onAppFocus(), which returns early once this is set.
  _checkFirstTimeOpen = true;
  _adUnitShowing = true;
  info("[Yodo1 Mas] OnAppOpenAdLoadedEvent event received");
  info("My Log: Show App Open Ad on Start...");
  _appOpenAd->show();
}

// Opens an app-open advertisement when the app gains focus. It does nothing if the setting is off,
// focus was lost, the start-up advertisement has been shown or another one is still marked as
// showing.
void YodoAdsProvider::onAppFocus(bool focused) {
  if (!manager().enableYodoAppOpenAD || !focused || _checkFirstTimeOpen || _adUnitShowing) return;
  // Nothing is ready, so this focus change only requests a load. The result opens at a later focus
  // change, or on arrival if no scene switch was recorded.
  if (!_isAppOpenAdLoaded || !_appOpenAd) {
    LoadAppOpenAD();
    return;
  }
  info("My Log: Show App Open Ad with application focus : True");
  // Showing uses up the loaded advertisement; the next loaded event sets the flag again.
  _isAppOpenAdLoaded = false;
  _adUnitShowing = true;
  _appOpenAd->show();
}

// Called by name through invoke(), so renaming it means changing those strings too.
void YodoAdsProvider::OnAdUnitClose() { _adUnitShowing = false; }
