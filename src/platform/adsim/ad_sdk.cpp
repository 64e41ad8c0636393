/*
 * Simulates an ad network on game time. Requests queue tasks in AdNetwork; beforeUpdate runs the
 * due ones and then plays the viewer of the full-screen ad, and afterUpdate hands the resulting
 * state to the overlay. The outcome of a load, show, close or initialisation is reported by an
 * event in a later frame than the request, so callers may attach handlers right after asking. One
 * full-screen ad at a time goes from Opening through Open to Closing, while banners keep their
 * state in shared objects of their own. AdSdk, the ads and the banner views mostly forward to
 * AdNetwork.
 */
#include "platform/adsim/ad_sdk.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/adsim/ad_overlay.h"
#include "platform/base/log.h"
#include "platform/core/object.h"
#include "platform/render/renderer.h"
#include "platform/services/device.h"
#include "platform/ui/input.h"

namespace plat {

namespace detail {

void reportAdHandlerFailure(const std::string& event, const char* message) {
  log::error("Exception in a handler of the ad event " + event + ": " + message);
}

AdRect bannerRect(BannerSize size, BannerPosition p);

// Shared by the view and by load tasks still waiting, so it can outlive the view. `destroyed` is
// never set back.
struct BannerState {
  BannerSize size;
  BannerPosition position;
  bool loaded = false;
  bool loading = false;
  bool hidden = false;
  bool destroyed = false;
  AdEvent<> onLoaded;
  AdErrorEvent onLoadFailed;
};

namespace {
// Waits end in the first frame whose clock reaches them (fixed steps add up
// with rounding).
constexpr double kTimeSlack = 1e-6;
}  // namespace

// Everything the SDK keeps: owned by the AdSdk service, reached weakly by
// banner views so that a view kept past the engine does nothing.
struct AdNetwork {
  explicit AdNetwork(Engine& e, AdSdk& s) : engine(e), sdk(s) {}

  // `due` is a game time and `notBefore` a frame number; both must be reached.
  struct Task {
    double due;
    uint64_t notBefore;
    std::function<void()> run;
  };

  // What the full-screen ad on screen is doing.
  struct Showing {
    // Opening and Closing each last until the next frame's tasks run. The ad covers the game from
    // Open on, and in Closing it still does but no longer offers its close control.
    enum class Phase { Opening, Open, Closing };
    FullScreenAd* ad = nullptr;
    Phase phase = Phase::Opening;
    // Copied when the ad is shown, so a profile set meanwhile does not change the ad on screen.
    AdKindProfile kind;
    bool rewarded = false;
    double openedAt = 0;
    bool rewardEarned = false;
    bool closeAvailable = false;
    double closeAvailableAt = 0;
  };

  // Runs f at the start of the first frame after this one at least `delay`
  // seconds of game time from now.
  void later(double delay, std::function<void()> f) {
    // A delay of 0.5 asked in frame 10 at time 2.0 gives due 2.5 and notBefore 11. The frame
    // number keeps a zero delay from running in the frame that asked.
    tasks.push_back({engine.time() + std::max(0.0, delay), engine.frameCount() + 1, std::move(f)});
  }

  // Sorts the waiting tasks into due and kept and stores the kept ones before running anything: a
  // task may call later(), which appends to `tasks` and could move its elements during a loop over
  // it.
  void runDue() {
    // Tasks added while these run wait for a later frame.
    const size_t n = tasks.size();
    std::vector<Task> due;
    std::vector<Task> keep;
    for (size_t i = 0; i < n; ++i) {
      Task& t = tasks[i];
      // With the slack, a clock at 0.4999999 already counts as having reached 0.5.
      if (engine.frameCount() >= t.notBefore && engine.time() + kTimeSlack >= t.due) due.push_back(std::move(t));
      else keep.push_back(std::move(t));
    }
    tasks = std::move(keep);
    // Those due in the same frame come in the order of their times.
    std::stable_sort(due.begin(), due.end(), [](const Task& a, const Task& b) { return a.due < b.due; });
    // The stable sort leaves tasks with equal times in the order they were queued.
    for (Task& t : due) t.run();
  }

  template <class E, class... A>
  static void emit(const E& event, const std::string& name, A&&... args) {
    event.emit(name, std::forward<A>(args)...);
  }
  static std::string eventName(const FullScreenAd& ad, const char* what) {
    return std::string(adFormatName(ad.format())) + " " + what;
  }

  // Initialisation. With the privacy dialog switched on, a viewer who has
  // not answered it yet sees it first; the work starts once they agree.
  void initialize() {
    // A repeated call is answered with success again, so a late caller also gets its event.
    if (init == Init::Done) {
      later(0, [this] { emit(sdk.onInitialized, "initialized", true, std::optional<AdError>{}); });
      return;
    }
    // While the dialog is up or the work is under way, a further call adds nothing; the event of
    // the running attempt answers both.
    if (init != Init::No) return;
    if (config.userPrivacyDialog && !profile.privacyAnswered && !privacyAgreed) {
      // Set at once rather than in the task, so a second call in the same frame does not queue a
      // second dialog.
      init = Init::Asking;
      later(0, [this] {
        privacyShown = true;
        takeForeground();
      });
      return;
    }
    startInit();
  }

  // The outcome is fixed here, before the wait. A failure goes back to No, so initialize() can be
  // called again, and privacyAgreed then skips the dialog if it was answered in this run.
  void startInit() {
    init = Init::Pending;
    const bool fails = profile.initFails;
    const AdError error = profile.initError;
    later(profile.initLatency, [this, fails, error] {
      // The state changes before the event, so a handler can start loading ads straight away.
      init = fails ? Init::No : Init::Done;
      if (fails) emit(sdk.onInitialized, "initialized", false, std::optional<AdError>(error));
      else emit(sdk.onInitialized, "initialized", true, std::optional<AdError>{});
    });
  }

  // False when no dialog is up or it was already agreed to, so a double press starts one
  // initialisation. The dialog stays until the next frame's tasks.
  bool agreePrivacy() {
    if (!privacyShown || privacyClosing) return false;
    privacyClosing = true;
    later(0, [this] {
      privacyShown = privacyClosing = false;
      privacyAgreed = true;
      engine.setAppFocus(true);
      startInit();
    });
    return true;
  }

  // Loading.
  void load(FullScreenAd& ad) {
    // Asking for an ad that is loading or loaded is ignored and brings no extra event.
    if (ad.loading_ || ad.loaded_) return;
    ad.loading_ = true;
    if (init != Init::Done) {
      // Goes through loadFailed like a no-fill, so the rewarded video's automatic retry also picks
      // up loads made before initialisation.
      later(0, [this, &ad] { loadFailed(ad, AdError{ad_error::kNotInitialized, "The SDK is not initialized"}); });
      return;
    }
    const AdKindProfile k = profile.kind(ad.format());
    // The ads are members of this object, as is the task list, so capturing them by reference
    // holds for as long as the task can run.
    later(k.latency, [this, &ad, k] {
      if (!k.fill) {
        loadFailed(ad, k.error);
        return;
      }
      ad.loading_ = false;
      ad.loaded_ = true;
      if (&ad == &rewardedVideo) rewardedVideo.nextRetryDelay_ = 0;
      emit(ad.onLoaded, eventName(ad, "loaded"));
    });
  }

  // The loading flag is cleared before the event so that a handler may call load() at once; a
  // retry that comes due during that load then does nothing.
  void loadFailed(FullScreenAd& ad, const AdError& error) {
    ad.loading_ = false;
    if (&ad == &rewardedVideo && rewardedVideo.autoRetry_) scheduleRetry();
    emit(ad.onLoadFailed, eventName(ad, "load failed"), std::optional<AdError>(error));
  }

  void scheduleRetry() {
    RewardedVideoAd& v = rewardedVideo;
    // With retryDelay 5 and retryDelayMax 60 the waits are 5, 10, 20, 40, 60 and then 60 again,
    // until a successful load sets nextRetryDelay_ back to 0.
    const double delay = v.nextRetryDelay_ > 0 ? v.nextRetryDelay_ : profile.retryDelay;
    v.nextRetryDelay_ = std::min(delay * 2, profile.retryDelayMax);
    // Only the newest retry counts, so explicit loads that fail meanwhile do
    // not multiply them.
    const uint64_t id = ++retryGeneration;
    later(delay, [this, id] {
      if (id == retryGeneration && rewardedVideo.autoRetry_) load(rewardedVideo);
    });
  }

  // Showing.
  void show(FullScreenAd& ad) {
    auto refuse = [this, &ad](AdError e) {
      later(0, [&ad, e] { emit(ad.onOpenFailed, eventName(ad, "open failed"), std::optional<AdError>(e)); });
    };
    // `showing` is set from the show request until the close task has run, so a second request in
    // the same frame is refused too, and that ad stays loaded.
    if (showing) return refuse({ad_error::kAlreadyShowing, "Another ad is on screen"});
    if (!ad.loaded_) return refuse({ad_error::kNotLoaded, "The ad is not loaded"});
    // Cleared before the openFails test: an ad that fails to open is used up and needs a new load.
    ad.loaded_ = false;
    const AdKindProfile k = profile.kind(ad.format());
    if (k.openFails) return refuse(k.openError);
    Showing s;
    s.ad = &ad;
    s.kind = k;
    // Decided by the type and not the format, which is what makes the static_cast to RewardedAd in
    // tick() valid.
    s.rewarded = dynamic_cast<RewardedAd*>(&ad) != nullptr;
    showing = s;
    later(0, [this] { open(); });
  }

  // The countdown starts here, not at the request. An ad without a reward can be closed from its
  // first frame, and the game has lost focus by the time onOpened handlers run.
  void open() {
    if (!showing) return;
    showing->phase = Showing::Phase::Open;
    showing->openedAt = engine.time();
    if (!showing->rewarded) makeClosable();
    FullScreenAd& ad = *showing->ad;
    takeForeground();
    emit(ad.onOpened, eventName(ad, "opened"));
  }

  // On a phone the SDK's own screen takes the foreground: the touch under
  // way is cancelled and the game loses focus.
  void takeForeground() {
    engine.service<Input>().cancelPress();
    engine.setAppFocus(false);
  }

  // The back key while the SDK has the screen goes to it: it closes an ad
  // that offers its close control and is ignored otherwise.
  bool catchBackKey() {
    if (privacyShown) return true;
    if (!showing) return false;
    if (showing->phase == Showing::Phase::Open && showing->closeAvailable) close();
    return true;
  }

  // Needs `showing` to be set. The autoClose wait counts from this moment.
  void makeClosable() {
    showing->closeAvailable = true;
    showing->closeAvailableAt = engine.time();
  }

  // The viewer's side, once a frame.
  void tick() {
    if (!showing || showing->phase != Showing::Phase::Open) return;
    Showing& s = *showing;
    const double watched = engine.time() - s.openedAt;
    if (s.rewarded && !s.rewardEarned) {
      // With length 5 the impatient viewer leaves at 2.5 seconds, with rewardEarned still false.
      if (!s.kind.watchToEnd && watched + kTimeSlack >= s.kind.length / 2) {
        close();
        return;
      }
      if (watched + kTimeSlack >= s.kind.length) {
        // Marked before the event, so the reward comes once. The return leaves closing to a later
        // frame, even with autoClose 0.
        s.rewardEarned = true;
        makeClosable();
        emit(static_cast<RewardedAd&>(*s.ad).onRewardEarned, eventName(*s.ad, "reward earned"));
        return;
      }
    }
    // For a rewarded ad with length 5 and autoClose 2 this closes it 7 seconds after opening; a
    // negative autoClose leaves it open.
    if (showing && showing->closeAvailable && showing->kind.autoClose >= 0 &&
        engine.time() + kTimeSlack >= showing->closeAvailableAt + showing->kind.autoClose)
      close();
  }

  // Does not ask for closeAvailable, so it also ends a rewarded ad early. The phase test makes a
  // second call return false while the first is being carried out.
  bool close() {
    if (!showing || showing->phase != Showing::Phase::Open) return false;
    showing->phase = Showing::Phase::Closing;
    later(0, [this] {
      // The ad is fetched before reset() drops the pointer to it, and `showing` is emptied before
      // the event so that an onClosed handler can show the next ad.
      FullScreenAd& ad = *showing->ad;
      showing.reset();
      engine.setAppFocus(true);
      emit(ad.onClosed, eventName(ad, "closed"));
    });
    return true;
  }

  AdScreen screen() const {
    AdScreen out;
    if (!showing || showing->phase == Showing::Phase::Opening) return out;
    out.covered = true;
    out.format = showing->ad->format();
    out.rewardEarned = showing->rewardEarned;
    out.closeAvailable = showing->closeAvailable && showing->phase == Showing::Phase::Open;
    if (showing->rewarded) out.countdownLength = showing->kind.length;
    // An ad of length 5 opened at time 10 has 3 seconds left at time 12; the clamp keeps a late
    // frame from giving a negative value.
    if (showing->rewarded && !showing->rewardEarned)
      out.countdown = std::max(0.0, showing->kind.length - (engine.time() - showing->openedAt));
    return out;
  }

  // Banners.
  void loadBanner(const std::shared_ptr<BannerState>& b) {
    if (b->destroyed || b->loading || b->loaded) return;
    b->loading = true;
    if (init != Init::Done) {
      later(0, [b] { bannerFailed(*b, {ad_error::kNotInitialized, "The SDK is not initialized"}); });
      return;
    }
    const AdKindProfile k = profile.banner;
    // The task holds the state strongly, so it stays valid after the view is gone; the destroyed
    // test then ends the task without an event.
    later(k.latency, [b, k] {
      if (b->destroyed) return;
      if (!k.fill) return bannerFailed(*b, k.error);
      b->loading = false;
      b->loaded = true;
      emit(b->onLoaded, "banner loaded");
    });
  }
  // Banners have no automatic retry: after a failure the next attempt is up to the caller.
  static void bannerFailed(BannerState& b, const AdError& e) {
    if (b.destroyed) return;
    b.loading = false;
    emit(b.onLoadFailed, "banner load failed", std::optional<AdError>(e));
  }

  Engine& engine;
  AdSdk& sdk;
  AdNetworkProfile profile;
  AdBuildConfig config;
  // Goes from No, by way of Asking if the dialog is needed, to Pending and Done; a failed attempt
  // returns to No.
  enum class Init { No, Asking, Pending, Done } init = Init::No;
  bool privacyShown = false;    // the privacy dialog is on screen
  bool privacyClosing = false;  // agreed; it goes on the next frame
  bool privacyAgreed = false;   // answered during this run

  FullScreenAd interstitial{*this, AdFormat::Interstitial};
  RewardedVideoAd rewardedVideo{*this, AdFormat::RewardedVideo};
  RewardedAd rewardedInterstitial{*this, AdFormat::RewardedInterstitial};
  FullScreenAd appOpen{*this, AdFormat::AppOpen};
  // Weak, so that the network does not keep the state of a dropped view alive.
  std::vector<std::weak_ptr<BannerState>> banners;

  std::vector<Task> tasks;
  std::optional<Showing> showing;
  std::unique_ptr<AdOverlay> overlay;
  uint64_t retryGeneration = 0;
};


AdRect bannerRect(BannerSize size, BannerPosition p) {
  // The design screen is 360 density-independent pixels wide.
  constexpr float kPerDp = static_cast<float>(kDesignWidth) / 360.0f;
  float w = 320 * kPerDp, h = 50 * kPerDp;
  if (size == BannerSize::LargeBanner) h = 100 * kPerDp;
  if (size == BannerSize::Adaptive) {
    w = static_cast<float>(kDesignWidth);
    // 360 / 6.4 is 56.25, rounded to 56, which lies within 50 to 90, so the adaptive strip is 56
    // dp high.
    h = std::clamp(std::round(360.0f / 6.4f), 50.0f, 90.0f) * kPerDp;
  }
  // Starts centred on both axes, and each edge flag then moves one of them. A 320 dp strip at
  // Bottom alone keeps its 20 dp margins left and right.
  AdRect r{(static_cast<float>(kDesignWidth) - w) / 2, (static_cast<float>(kDesignHeight) - h) / 2, w, h};
  if (hasFlag(p, BannerPosition::Left)) r.x = 0;
  if (hasFlag(p, BannerPosition::Right)) r.x = static_cast<float>(kDesignWidth) - w;
  if (hasFlag(p, BannerPosition::Top)) r.y = 0;
  if (hasFlag(p, BannerPosition::Bottom)) r.y = static_cast<float>(kDesignHeight) - h;
  return r;
}

}  // namespace detail

void FullScreenAd::load() { net_.load(*this); }
void FullScreenAd::show() { net_.show(*this); }

BannerView::BannerView(std::weak_ptr<detail::AdNetwork> net, std::shared_ptr<detail::BannerState> state)
    : net_(std::move(net)), state_(std::move(state)) {}

// Marks the state, so a load still waiting does not raise events for a view that no longer exists.
BannerView::~BannerView() { destroy(); }

void BannerView::load() {
  // Does nothing once the network is gone. The other calls need only state_, which the view shares
  // in owning.
  if (auto net = net_.lock()) net->loadBanner(state_);
}
// Changes the flag only: a banner not yet loaded stays invisible, and one hidden while loading is
// still hidden once loaded.
void BannerView::show() { state_->hidden = false; }
void BannerView::hide() { state_->hidden = true; }
void BannerView::destroy() {
  state_->destroyed = true;
  state_->loaded = false;
  state_->loading = false;
}
bool BannerView::isLoaded() const { return state_->loaded; }
bool BannerView::isLoading() const { return state_->loading; }
bool BannerView::isDestroyed() const { return state_->destroyed; }
bool BannerView::isVisible() const { return state_->loaded && !state_->hidden && !state_->destroyed; }
BannerSize BannerView::size() const { return state_->size; }
BannerPosition BannerView::position() const { return state_->position; }
AdEvent<>& BannerView::onLoaded() { return state_->onLoaded; }
AdErrorEvent& BannerView::onLoadFailed() { return state_->onLoadFailed; }

AdRect BannerView::rect() const { return detail::bannerRect(state_->size, state_->position); }

AdSdk::AdSdk(Engine& engine) : net_(std::make_shared<detail::AdNetwork>(engine, *this)) {
  // The network owns the overlay, which gets these actions; a strong pointer in them would form a
  // cycle and the network would never be freed.
  std::weak_ptr<detail::AdNetwork> weak = net_;
  AdOverlay::Actions actions;
  actions.closeAd = [weak] {
    if (auto n = weak.lock()) n->close();
  };
  actions.agreePrivacy = [weak] {
    if (auto n = weak.lock()) n->agreePrivacy();
  };
  actions.openAddress = [&engine](const std::string& url) { engine.service<Device>().openUrl(url); };
  net_->overlay = std::make_unique<AdOverlay>(engine, std::move(actions));
  engine.service<Input>().setBackKeyCatcher([weak] {
    auto n = weak.lock();
    return n && n->catchBackKey();
  });
  const EngineConfig& c = engine.config();
  // A file named in the configuration is reported when it is missing; the default one in the data
  // folder may be absent without a log line.
  net_->profile = c.adNetworkProfile.empty() ? loadAdNetworkProfile(c.dataDir / "ad_network.json")
                                             : loadAdNetworkProfile(c.adNetworkProfile, true);
}

AdSdk::~AdSdk() = default;

AdSdk& AdSdk::current() { return Engine::current().service<AdSdk>(); }

// While an ad or the privacy dialog has the foreground, system focus changes are dropped, so
// returning to the app does not give focus to the game underneath. The task that ends the ad or
// dialog restores it.
void AdSdk::systemFocusChanged(Engine& engine, bool focused) {
  if (const AdSdk* sdk = engine.findService<AdSdk>(); sdk && sdk->holdsForeground()) return;
  engine.setAppFocus(focused);
}

bool AdSdk::holdsForeground() const {
  // Opening is left out because focus is taken only when the ad opens; Closing counts, because
  // focus comes back with the close task.
  return net_->privacyShown || (net_->showing && net_->showing->phase != detail::AdNetwork::Showing::Phase::Opening);
}

void AdSdk::setBuildConfig(AdBuildConfig config) { net_->config = std::move(config); }
const AdBuildConfig& AdSdk::buildConfig() const { return net_->config; }
void AdSdk::initialize() { net_->initialize(); }
bool AdSdk::isInitialized() const { return net_->init == detail::AdNetwork::Init::Done; }
bool AdSdk::isRewardedAdLoaded() const {
  return net_->rewardedVideo.isLoaded() || net_->rewardedInterstitial.isLoaded();
}
FullScreenAd& AdSdk::interstitial() { return net_->interstitial; }
RewardedVideoAd& AdSdk::rewardedVideo() { return net_->rewardedVideo; }
RewardedAd& AdSdk::rewardedInterstitial() { return net_->rewardedInterstitial; }
FullScreenAd& AdSdk::appOpen() { return net_->appOpen; }

std::unique_ptr<BannerView> AdSdk::createBanner(BannerSize size, BannerPosition position) {
  auto state = std::make_shared<detail::BannerState>();
  state->size = size;
  state->position = position;
  // Entries of dropped views are cleared out here only, so readers of the list must still cope
  // with expired ones.
  std::erase_if(net_->banners, [](const auto& w) { return w.expired(); });
  net_->banners.push_back(state);
  return std::make_unique<BannerView>(net_, state);
}

// Loads already waiting and an ad on screen keep the settings they copied; later requests and
// retry delays use the new ones.
void AdSdk::setProfile(AdNetworkProfile profile) { net_->profile = std::move(profile); }
const AdNetworkProfile& AdSdk::profile() const { return net_->profile; }
AdScreen AdSdk::screen() const { return net_->screen(); }
bool AdSdk::closeAd() { return net_->close(); }

std::vector<AdRect> AdSdk::visibleBanners() const {
  std::vector<AdRect> out;
  for (const auto& w : net_->banners)
    if (auto b = w.lock(); b && b->loaded && !b->hidden && !b->destroyed) out.push_back(detail::bannerRect(b->size, b->position));
  return out;
}

// Tasks come first, so an ad opened in this frame is ticked with zero seconds watched, and a close
// decided in tick() is carried out in a later frame.
void AdSdk::beforeUpdate() {
  net_->runDue();
  net_->tick();
}

bool AdSdk::privacyDialogShown() const { return net_->privacyShown; }
// The overlay's own objects are exempt, which leaves the ad's controls usable while the rest
// counts as covered.
bool AdSdk::covers(const Object& obj) const { return holdsForeground() && !net_->overlay->owns(obj); }
bool AdSdk::agreePrivacy() { return net_->agreePrivacy(); }

void AdSdk::afterUpdate() {
  // A null configuration tells the overlay that no privacy dialog is up.
  net_->overlay->sync(screen(), visibleBanners(), net_->privacyShown ? &net_->config : nullptr);
}

}  // namespace plat
