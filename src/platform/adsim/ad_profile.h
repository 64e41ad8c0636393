#pragma once
// How the simulated ad network behaves: per kind of advertisement, how long a
// load takes, whether it fills, whether showing fails, and what the viewer
// does; plus whether initialisation fails. Read from "ad_network.json" in the
// data folder or from the file given with --ad-network; tests set it directly.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// An error the network reports. Its text form is "code: N, message: M".
struct AdError {
  int code = 0;
  std::string message;
  std::string text() const;
  friend bool operator==(const AdError&, const AdError&) = default;
};
// The text form of an error that may be absent (empty when absent).
std::string adErrorText(const std::optional<AdError>& error);

// The codes the network uses for its own refusals; the profile picks the
// codes of no-fill, open and initialisation failures.
namespace ad_error {
inline constexpr int kNotInitialized = 1001;
inline constexpr int kInitFailed = 1002;
inline constexpr int kNoFill = 2001;
inline constexpr int kNotLoaded = 3001;
inline constexpr int kAlreadyShowing = 3002;
inline constexpr int kOpenFailed = 3003;
}  // namespace ad_error

enum class AdFormat { Interstitial, RewardedVideo, RewardedInterstitial, AppOpen, Banner };
const char* adFormatName(AdFormat f);

struct AdKindProfile {
  // Game seconds from a load request to its loaded or load-failed event.
  double latency = 0.5;
  // False: every load fails with `error` (no fill).
  bool fill = true;
  AdError error{ad_error::kNoFill, "No ad available to show (no fill)"};
  // True: showing a loaded ad fails with `openError`; the ad is used up.
  bool openFails = false;
  AdError openError{ad_error::kOpenFailed, "The ad could not be shown"};
  // Rewarded kinds: seconds of the countdown before the reward.
  double length = 5;
  // Rewarded kinds: false makes the viewer close the ad halfway through
  // the countdown, before the reward.
  bool watchToEnd = true;
  // Seconds after its close control appears that the viewer closes the ad by
  // itself; below 0 the ad waits for a press on the close control.
  double autoClose = -1;
};

struct AdNetworkProfile {
  double initLatency = 0.3;
  // The viewer answered the SDK's privacy dialog on an earlier run, so it
  // is not shown again; false shows it at the first initialisation.
  bool privacyAnswered = true;
  bool initFails = false;
  AdError initError{ad_error::kInitFailed, "The ad network could not be reached"};
  // The rewarded video's automatic retry: first delay after a failed load,
  // doubling on each further failure up to retryDelayMax.
  double retryDelay = 5;
  double retryDelayMax = 60;
  AdKindProfile interstitial{.latency = 1.0};
  AdKindProfile rewardedVideo{.latency = 1.0};
  AdKindProfile rewardedInterstitial{.latency = 1.2};
  AdKindProfile appOpen{.latency = 0.8};
  AdKindProfile banner{.latency = 0.5};

  AdKindProfile& kind(AdFormat f);
  const AdKindProfile& kind(AdFormat f) const;
};

// Fills a profile from JSON (see README, "The simulated ad network"): absent
// keys keep their defaults. nullopt, with the reason in `why`, when the text
// is malformed or a value is out of range.
std::optional<AdNetworkProfile> parseAdNetworkProfile(std::string_view json, std::string& why);
// The profile in this file; the defaults (and one log line) when it is
// unreadable or malformed, the defaults alone when it does not exist, unless
// someone named it (`--ad-network FILE`): then its absence is a line too.
AdNetworkProfile loadAdNetworkProfile(const std::filesystem::path& file, bool named = false);

}  // namespace plat
