#pragma once
// Texts of the build that a release changes without touching the game's code.
// The application identifier itself stays with the engine's configuration.

namespace build_settings {

// The game's store page is this prefix followed directly by the application identifier.
inline constexpr const char* kStorePagePrefix = "https://store.pomplet.example/apps/details?id=";
// The privacy-policy page opened from the main menu and the settings panel.
inline constexpr const char* kPrivacyPolicyUrl = "https://pomplet.example/privacy-policy";

// Pages the consent dialog links to (the scene tool writes them into the ads manager).
inline constexpr const char* kConsentPrivacyPolicyUrl = "https://pomplet.example/consent/privacy-policy";
inline constexpr const char* kConsentTermsOfUseUrl = "https://pomplet.example/consent/terms-of-use";

// Privacy-policy pages handed to the ad network, one per ad account.
inline constexpr const char* kAdPrivacyPolicyVarnelUrl = "https://varnel.example/privacy-policy";
inline constexpr const char* kAdPrivacyPolicyQuorrinUrl = "https://quorrin.example/privacy-policy";
inline constexpr const char* kAdPrivacyPolicyMellickUrl = "https://mellick.example/privacy-policy";
inline constexpr const char* kAdPrivacyPolicyAccount1Url = "https://account1.pomplet.example/privacy-policy";

// Cross-promotion: the promoted-games data file. A plain path names a file
// under the assets folder (the studio's games shipped with the build); a
// server's address ("https://promo.example/games.json") works the same.
inline constexpr const char* kCrossPromotionDataUrl = "crosspromotion/CrossPromotion.json";
// The account folder of the cross-promotion cache, below "CrossPromotionData" in the data folder.
inline constexpr const char* kCrossPromotionAccountName = "PompletStudio";
// A promoted game's page in the store app: this prefix, then its percent-encoded store identifier.
inline constexpr const char* kStoreAppLinkPrefix = "https://store.pomplet.example/store-app/details?id=";

}  // namespace build_settings
