#pragma once
// The advertising mediation SDK, simulated. It knows nothing of the game and
// behaves like the real kind on a phone:
// - loads take game time (a latency per kind, see ad_profile.h) and complete
//   on a later frame;
// - every notification arrives on the main thread from the frame loop (the
//   start of a frame), never inside the call that caused it;
// - a full-screen advertisement covers every scene while it shows: the app
//   loses focus when it opens and gains it back when it closes, and no press
//   reaches the game in between;
// - messages of the SDK begin with its log tag, kAdLogTag.
//
//   plat::AdSdk& sdk = plat::AdSdk::current();
//   sdk.setBuildConfig({.userPrivacyDialog = true, .privacyPolicyUrl = link});
//   init_ = sdk.onInitialized.subscribe([](bool ok, const std::optional<plat::AdError>& e) { ... });
//   sdk.initialize();
//   closed_ = sdk.interstitial().onClosed.subscribe([] { ... });
//   sdk.interstitial().load();
//   ...
//   if (sdk.interstitial().isLoaded()) sdk.interstitial().show();
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/adsim/ad_event.h"
#include "platform/adsim/ad_profile.h"
#include "platform/base/math.h"
#include "platform/core/engine.h"

namespace plat {

inline constexpr std::string_view kAdLogTag = "[Yodo1Mas] ";

// Handed to the SDK before initialisation.
struct AdBuildConfig {
  bool userPrivacyDialog = false;
  std::string privacyPolicyUrl;
  std::string userAgreementUrl;
};

using AdErrorEvent = AdEvent<const std::optional<AdError>&>;

// A full-screen advertisement: one process-wide object per kind, loading and
// showing one advertisement at a time.
//
// load(): the loaded or loadFailed event follows after the kind's latency.
//   A load while one is under way, or while an ad is loaded and not yet
//   shown, is one request (no second event). Before initialisation has
//   succeeded it fails with ad_error::kNotInitialized.
// show(): hands the loaded ad over (isLoaded() is false from then on), and on
//   the next frame either opens it (app focus lost, then opened) or reports
//   openFailed: nothing loaded (kNotLoaded), another ad on screen
//   (kAlreadyShowing), or the profile's open failure. When the viewer closes
//   it: app focus gained, then closed, on the frame after the close.
class FullScreenAd {
 public:
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;
  virtual ~FullScreenAd() = default;

  AdFormat format() const { return format_; }
  void load();
  void show();
  bool isLoaded() const { return loaded_; }
  // A load request is under way.
  bool isLoading() const { return loading_; }

  AdEvent<> onLoaded;
  AdErrorEvent onLoadFailed;
  AdEvent<> onOpened;
  AdErrorEvent onOpenFailed;
  AdEvent<> onClosed;

 protected:
  FullScreenAd(detail::AdNetwork& net, AdFormat format) : net_(net), format_(format) {}

 private:
  friend struct detail::AdNetwork;
  detail::AdNetwork& net_;  // the owner of this object
  AdFormat format_;
  bool loaded_ = false;
  bool loading_ = false;
};

// Rewarded kinds: the reward is earned when the countdown of the ad on screen
// runs out (rewardEarned comes before closed). Closed early, no reward.
class RewardedAd : public FullScreenAd {
 public:
  AdEvent<> onRewardEarned;

 protected:
  using FullScreenAd::FullScreenAd;
  friend struct detail::AdNetwork;
};

// The rewarded video can retry a failed load by itself after a delay (the
// profile's retryDelay, doubling on each further failure); every failed
// attempt reports loadFailed.
class RewardedVideoAd : public RewardedAd {
 public:
  void setAutoDelayLoad(bool on) { autoRetry_ = on; }
  bool autoDelayLoad() const { return autoRetry_; }

 private:
  using RewardedAd::RewardedAd;
  friend struct detail::AdNetwork;
  bool autoRetry_ = false;
  double nextRetryDelay_ = 0;
};

enum class BannerSize {
  Banner,       // 320 x 50 density-independent pixels
  LargeBanner,  // 320 x 100
  Adaptive,     // the full screen width, height chosen by that width
};

// Where a banner sits: an edge flag combined with a centring flag,
// e.g. BannerPosition::Bottom | BannerPosition::HorizontalCenter.
enum class BannerPosition : unsigned {
  Top = 1,
  Bottom = 2,
  Left = 4,
  Right = 8,
  HorizontalCenter = 16,
  VerticalCenter = 32,
};
constexpr BannerPosition operator|(BannerPosition a, BannerPosition b) {
  return static_cast<BannerPosition>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool hasFlag(BannerPosition p, BannerPosition flag) {
  return (static_cast<unsigned>(p) & static_cast<unsigned>(flag)) != 0;
}

namespace detail {
struct BannerState;
}

// A rectangle in design pixels (720 x 1280, x right, y down from the top-left).
struct AdRect {
  float x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const AdRect&, const AdRect&) = default;
};

// A banner view. It appears by itself once loaded, unless hidden; hide() and
// show() switch it off and on; destroy() (or dropping the view) removes it
// for good. A press on it does not reach the game underneath.
class BannerView {
 public:
  BannerView(std::weak_ptr<detail::AdNetwork> net, std::shared_ptr<detail::BannerState> state);
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;
  ~BannerView();

  void load();
  void show();
  void hide();
  void destroy();
  bool isLoaded() const;
  // A load request is under way.
  bool isLoading() const;
  bool isDestroyed() const;
  // Drawn now: loaded, not hidden, not destroyed.
  bool isVisible() const;
  BannerSize size() const;
  BannerPosition position() const;
  // Where it sits on the screen.
  AdRect rect() const;

  AdEvent<>& onLoaded();
  AdErrorEvent& onLoadFailed();

 private:
  std::weak_ptr<detail::AdNetwork> net_;
  std::shared_ptr<detail::BannerState> state_;
};

// What is on screen, for the overlay and for tests.
struct AdScreen {
  bool covered = false;  // a full-screen ad covers the game
  AdFormat format = AdFormat::Interstitial;
  // Rewarded: seconds left of the countdown (0 once the reward is earned)
  // out of its whole length (0 for the other kinds).
  double countdown = 0;
  double countdownLength = 0;
  bool rewardEarned = false;
  // The close control is there (at once for the other kinds; after the
  // reward for rewarded ones).
  bool closeAvailable = false;
};

class AdSdk : public Service {
 public:
  explicit AdSdk(Engine& engine);
  ~AdSdk() override;
  // The SDK of the running game.
  static AdSdk& current();
  // The app leaving the foreground and coming back (the window hidden and
  // restored, a script's hide and show) comes through here: while the SDK's
  // screen is up it is the SDK's own, and the game, which lost focus when
  // the screen opened, sees nothing until it closes.
  static void systemFocusChanged(Engine& engine, bool focused);

  void setBuildConfig(AdBuildConfig config);
  const AdBuildConfig& buildConfig() const;
  // The initialised notification (success, error when it failed) follows
  // after the profile's initLatency. A call while one is under way is the
  // same request; a call after success is answered with success again.
  // With userPrivacyDialog on, a viewer who has not answered the SDK's
  // privacy dialog before (the profile's privacyAnswered) is shown it first,
  // on the next frame, with links to the two addresses of the build
  // configuration; the app loses focus while it is up, and initialisation
  // starts when they agree.
  void initialize();
  bool isInitialized() const;
  AdEvent<bool, const std::optional<AdError>&> onInitialized;

  // Any rewarded advertisement (video or rewarded interstitial) is loaded.
  bool isRewardedAdLoaded() const;

  FullScreenAd& interstitial();
  RewardedVideoAd& rewardedVideo();
  RewardedAd& rewardedInterstitial();
  FullScreenAd& appOpen();

  std::unique_ptr<BannerView> createBanner(BannerSize size, BannerPosition position);

  // The network's behaviour; a change applies to requests made afterwards.
  void setProfile(AdNetworkProfile profile);
  const AdNetworkProfile& profile() const;

  AdScreen screen() const;
  // The banners on screen now, in the order they were created.
  std::vector<AdRect> visibleBanners() const;
  // What the ad's controls do (the overlay's buttons call these): close the
  // ad on screen, skipping the reward of a rewarded one if it is not earned
  // yet. The close itself happens on the next frame. False when nothing is
  // on screen or it is already closing.
  bool closeAd();
  // Whether the SDK's screen (a full-screen ad or the privacy dialog) lies
  // over this object, so that a tap cannot reach it.
  bool covers(const Object& obj) const;
  // A full-screen ad or the privacy dialog has the screen.
  bool holdsForeground() const;
  // What the privacy dialog's agree control does; false when it is not up.
  bool agreePrivacy();
  bool privacyDialogShown() const;

  void beforeUpdate() override;
  // Puts what the network shows on screen, before the frame is drawn.
  void afterUpdate() override;

 private:
  std::shared_ptr<detail::AdNetwork> net_;
};

}  // namespace plat
