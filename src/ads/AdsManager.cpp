/*
 * Decides when advertising starts and passes requests on to the provider. awake() either opens the
 * consent dialog, whose answer comes back through OnConsentUser(), or goes straight to
 * startAdvertising(), which attaches and initializes the provider. A request first has to pass
 * accountGuard() and then goes to the provider, if there is one.
 */
#include "ads/AdsManager.h"

#include "ads/YodoAdsProvider.h"

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

plat::Ref<AdsManager> AdsManager::Instance;

PLAT_REGISTER(AdsManager);

void AdsManager::awake() {
  if (Instance) {
    // A copy in a later scene: the first manager and its settings stay in force.
    engine().destroy(&object());
    return;
  }
  // Set before anything else starts, because the provider and the consent dialog reach the manager
  // through Instance.
  Instance = this;
  object().dontDestroyOnLoad();
  if (userConsent == UserConsent::ShowConsent) {
    engine().instantiate(consentDialogue);
    return;
  }
  if (userConsent == UserConsent::None) startAdvertising();
}

void AdsManager::startAdvertising() {
  // Scheduled by name, so the string must match the handler. Advertising starts now, not after the
  // delay, and this object outlives the scene switch because awake() marked it to be kept.
  if (splashSceneSwitch == SplashSceneSwitcher::Enable) invoke("LoadMainScene", splashSceneSwitchTime);
  object().addComponent<YodoAdsProvider>();
  _adsProvider = object().getComponent<YodoAdsProvider>();
  // Reads the account and the privacy settings through Instance, so they must be in place by now.
  _adsProvider->Initialize();
}

bool AdsManager::accountGuard() const {
  if (accountName != Account::None) return true;
  plat::log::error("No Account Selected!");
  return false;
}

void AdsManager::OnConsentUser(bool consentStatus, int userAge) {
  // Without consent nothing changes: the age is not stored and no provider is attached.
  if (!consentStatus) return;
  if (!accountGuard()) return;
  _userAge = userAge;
  startAdvertising();
}

// Before advertising has started (the consent dialog is still open) there is
// no provider: checks answer false and the other requests are dropped.

void AdsManager::ShowInterstitial(StringCallback onComplete, StringCallback onSkipped, StringCallback onFailed,
                                  const std::string& /*ironSourcePlacementID*/) {
  if (!accountGuard()) return;
  // A request dropped here or by the guard calls none of its callbacks.
  if (IAdsProvider* p = adsProvider())
    p->ShowInterstitialAd(std::move(onComplete), std::move(onSkipped), std::move(onFailed));
}

void AdsManager::ShowBanner(StringCallback onComplete, StringCallback onSkipped, StringCallback onFailed) {
  if (!accountGuard()) return;
  IAdsProvider* p = adsProvider();
  if (!p) return;
  plat::log::info("AdsManager : Loading Banner Ad... " + p->object().name() + " (" + p->type().name + ")");
  p->ShowBannerAd(std::move(onComplete), std::move(onSkipped), std::move(onFailed));
}

void AdsManager::ShowRewardAd(StringCallback onComplete, StringCallback onSkipped, StringCallback onFailed,
                              const std::string& /*ironSourcePlacementID*/) {
  if (!accountGuard()) return;
  if (IAdsProvider* p = adsProvider())
    p->ShowRewardedAd(std::move(onComplete), std::move(onSkipped), std::move(onFailed));
}

bool AdsManager::CheckInterstitialIsAvailable() {
  if (!accountGuard()) return false;
  IAdsProvider* p = adsProvider();
  // With a provider attached, asking can also start a load: YodoAdsProvider requests one when
  // nothing is ready.
  return p && p->CheckInterstitialIsAvailable();
}

bool AdsManager::CheckRewardIsAvailable() {
  if (!accountGuard()) return false;
  IAdsProvider* p = adsProvider();
  return p && p->CheckRewardIsAvailable();
}

void AdsManager::DestroyBanner() {
  if (!accountGuard()) return;
  IAdsProvider* p = adsProvider();
  if (!p) return;
  plat::log::info("Destroy Banner");
  p->DestroyBanner();
}

void AdsManager::HideBanner() {
  if (!accountGuard()) return;
  if (IAdsProvider* p = adsProvider()) p->HideBanner();
}

void AdsManager::ShowHideBanner() {
  if (!accountGuard()) return;
  if (IAdsProvider* p = adsProvider()) p->ShowHideBanner();
}

void AdsManager::ShowBannerAtTop() {
  DestroyBanner();
  bannerPlacement = BannerPlacement::Top;
  ShowBanner();
}

void AdsManager::ShowBannerAtBottom() {
  DestroyBanner();
  bannerPlacement = BannerPlacement::Bottom;
  ShowBanner();
}

void AdsManager::LoadMainScene() {
  // Scene numbers start at 0, so number 1 exists only when there are at least two scenes. The flag
  // below is set even when no scene is loaded.
  if (engine().sceneCount() >= 2) engine().loadScene(1);
  isSceneSwitchedForAppOpen = true;
}
