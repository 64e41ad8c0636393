/*
 * Holds the advertising settings a scene can set, the requests the game can make and the tables
 * that let the scene loader read the settings. A setting of an enumeration type is decoded by its
 * Codec at the end of the file, which looks names up in the matching NumberedChoices table.
 * Enumeration, table and Codec therefore belong together, and a new choice needs an entry in both
 * of the first two. The provider reads the settings back through Instance while it starts up and
 * while it runs.
 */
#pragma once
// The one process-wide entry point for advertising. It puts the consent
// dialog in front of the player or starts advertising at once, refuses every
// request while no store account is set, and forwards the rest to the
// attached provider.
#include <string>

#include "ads/IAdsProvider.h"
#include "ads/NumberedEnum.h"
#include "ads/StringCallback.h"
#include "platform/base/handle.h"
#include "platform/core/component.h"

class AdsManager : public plat::Component {
  PLAT_COMPONENT(AdsManager)
 public:
  // Scenes store these numbers, so an existing choice must keep its value. None is the default and
  // makes accountGuard() refuse requests.
  enum class Account : int { GooglePlay = 0, AppStore = 1, Amazon = 2, None = 3 };
  // Enable is 0 here, so the number does not read like a bool.
  enum class SplashSceneSwitcher : int { Enable = 0, Disable = 1 };
  enum class BannerPlacement : int { Top = 0, Bottom = 1 };
  // Counts from 1, so a stored 0 matches none of the choices. Only AutoInitialize makes the
  // provider load a banner once the SDK has started.
  enum class GameBanner : int { AutoInitialize = 1, ManualInitialize = 2, Disable = 3 };
  // None means that no dialog is shown and advertising starts in awake().
  enum class UserConsent : int { ShowConsent = 0, None = 1 };
  // Selects the privacy policy link, and is read only when accountName is GooglePlay. AddManually
  // takes the link from customYodoAdPrivacyPolicy.
  enum class YodoAdsGooglePlayPrivacyPolicyAccount : int { Varnel = 0, Quorrin = 1, Mellick = 2, AddManually = 3 };
  // The same choice for AppStore accounts. Account2 and Account3 give an empty link.
  enum class YodoAdsAppStorePrivacyPolicyAccount : int { Account1 = 0, Account2 = 1, Account3 = 2, AddManually = 3 };

  // The live manager; the first one created wins for the whole process.
  static plat::Ref<AdsManager> Instance;

  PLAT_FIELD(YodoAdsGooglePlayPrivacyPolicyAccount, yodoAdGooglePlayPrivacyPolicyAccount) =
      YodoAdsGooglePlayPrivacyPolicyAccount::Varnel;
  PLAT_FIELD(YodoAdsAppStorePrivacyPolicyAccount, yodoAdAppStorePrivacyPolicyAccount) =
      YodoAdsAppStorePrivacyPolicyAccount::Account1;
  PLAT_FIELD(std::string, customYodoAdPrivacyPolicy);
  // When false, the provider neither loads an app-open advertisement after the SDK has started nor
  // reacts to the app gaining focus.
  PLAT_FIELD(bool, enableYodoAppOpenAD) = true;
  PLAT_FIELD(Account, accountName) = Account::None;
  PLAT_FIELD(GameBanner, gameBanner) = GameBanner::AutoInitialize;
  PLAT_FIELD(BannerPlacement, bannerPlacement) = BannerPlacement::Bottom;
  PLAT_FIELD(SplashSceneSwitcher, splashSceneSwitch) = SplashSceneSwitcher::Disable;
  // Has an effect only when splashSceneSwitch is Enable.
  PLAT_FIELD(int, splashSceneSwitchTime) = 6;  // seconds, 5 to 9
  PLAT_FIELD(UserConsent, userConsent) = UserConsent::None;
  // Set by LoadMainScene(). From then on an app-open advertisement no longer opens by itself when
  // its load finishes.
  PLAT_FIELD(bool, isSceneSwitchedForAppOpen) = false;
  PLAT_FIELD(std::string, consentDialogue);  // name of the dialog's template in the scene
  PLAT_FIELD(std::string, privacyPolicyLink);
  PLAT_FIELD(std::string, termOfUseLink);

  void OnConsentUser(bool consentStatus, int userAge);
  // Stays 0 until OnConsentUser() has accepted an answer, and so also when no dialog is used.
  int GetUserCurrentAge() const { return _userAge; }
  void ShowInterstitial(StringCallback onComplete = {}, StringCallback onSkipped = {}, StringCallback onFailed = {},
                        const std::string& ironSourcePlacementID = {});
  void ShowBanner(StringCallback onComplete = {}, StringCallback onSkipped = {}, StringCallback onFailed = {});
  void ShowRewardAd(StringCallback onComplete = {}, StringCallback onSkipped = {}, StringCallback onFailed = {},
                    const std::string& ironSourcePlacementID = {});
  bool CheckInterstitialIsAvailable();
  bool CheckRewardIsAvailable();
  PLAT_HANDLER(DestroyBanner)();
  PLAT_HANDLER(HideBanner)();
  PLAT_HANDLER(ShowHideBanner)();
  PLAT_HANDLER(ShowBannerAtTop)();
  PLAT_HANDLER(ShowBannerAtBottom)();
  PLAT_HANDLER(LoadMainScene)();

  // The attached provider, or nullptr before advertising has started.
  IAdsProvider* adsProvider() const { return _adsProvider.tryGet(); }

 protected:
  void awake() override;

 private:
  // True when a request may go on; logs the refusal otherwise.
  bool accountGuard() const;
  // Each call adds another provider component to this object.
  void startAdvertising();

  // Empty until startAdvertising() has run, which is how adsProvider() tells that advertising has
  // not started.
  plat::Ref<IAdsProvider> _adsProvider;
  int _userAge = 0;
};

template <>
struct NumberedChoices<AdsManager::Account> {
  // A name is looked up here, so "Amazon" decodes to 2. A number does not pass through the table:
  // 7 is kept as 7 and equals no choice.
  static constexpr NumberedChoice choices[] = {{"GooglePlay", 0}, {"AppStore", 1}, {"Amazon", 2}, {"None", 3}};
};
template <>
struct NumberedChoices<AdsManager::SplashSceneSwitcher> {
  static constexpr NumberedChoice choices[] = {{"Enable", 0}, {"Disable", 1}};
};
template <>
struct NumberedChoices<AdsManager::BannerPlacement> {
  static constexpr NumberedChoice choices[] = {{"Top", 0}, {"Bottom", 1}};
};
template <>
struct NumberedChoices<AdsManager::GameBanner> {
  // Repeats the numbers of the enumeration, not the positions in the list: "Disable" is 3,
  // although it stands at index 2.
  static constexpr NumberedChoice choices[] = {{"AutoInitialize", 1}, {"ManualInitialize", 2}, {"Disable", 3}};
};
template <>
struct NumberedChoices<AdsManager::UserConsent> {
  static constexpr NumberedChoice choices[] = {{"ShowConsent", 0}, {"None", 1}};
};
template <>
struct NumberedChoices<AdsManager::YodoAdsGooglePlayPrivacyPolicyAccount> {
  static constexpr NumberedChoice choices[] = {{"Varnel", 0}, {"Quorrin", 1}, {"Mellick", 2}, {"AddManually", 3}};
};
template <>
struct NumberedChoices<AdsManager::YodoAdsAppStorePrivacyPolicyAccount> {
  static constexpr NumberedChoice choices[] = {{"Account1", 0}, {"Account2", 1}, {"Account3", 2}, {"AddManually", 3}};
};

namespace plat {
// The inherited decode() takes an int or a listed name and throws ValueError for other values. It
// requires int as the underlying type, which is why the enumerations above spell it out.
template <>
struct Codec<AdsManager::Account> : NumberedEnumCodec<AdsManager::Account> {};
template <>
struct Codec<AdsManager::SplashSceneSwitcher> : NumberedEnumCodec<AdsManager::SplashSceneSwitcher> {};
template <>
struct Codec<AdsManager::BannerPlacement> : NumberedEnumCodec<AdsManager::BannerPlacement> {};
template <>
struct Codec<AdsManager::GameBanner> : NumberedEnumCodec<AdsManager::GameBanner> {};
template <>
struct Codec<AdsManager::UserConsent> : NumberedEnumCodec<AdsManager::UserConsent> {};
template <>
struct Codec<AdsManager::YodoAdsGooglePlayPrivacyPolicyAccount>
    : NumberedEnumCodec<AdsManager::YodoAdsGooglePlayPrivacyPolicyAccount> {};
template <>
struct Codec<AdsManager::YodoAdsAppStorePrivacyPolicyAccount>
    : NumberedEnumCodec<AdsManager::YodoAdsAppStorePrivacyPolicyAccount> {};
}  // namespace plat
