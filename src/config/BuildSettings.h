#pragma once
// Texts of the build that a release changes without touching the game's code.
// The application identifier itself stays with the engine's configuration.

namespace build_settings {

// The game's store page is this prefix followed directly by the application identifier.
inline constexpr const char* kStorePagePrefix = "https://store.pomplet.example/apps/details?id=";
// The privacy-policy page opened from the main menu and the settings panel.
inline constexpr const char* kPrivacyPolicyUrl = "https://pomplet.example/privacy-policy";

}  // namespace build_settings
