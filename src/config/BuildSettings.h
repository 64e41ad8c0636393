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

}  // namespace build_settings
