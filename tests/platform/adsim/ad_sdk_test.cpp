/*
 * Checks the simulated ad SDK by stepping a real engine frame by frame and comparing what the SDK
 * reports with what its network profile asks for. Most tests set a profile, initialise, load an ad
 * and show it, and the shared fixture turns each event into a line of a journal. Events are
 * expected on a later frame than the call that causes them, so tests check that nothing has come
 * yet, run frames, then check the journal, the screen state and the app's focus. The later tests
 * need no fixture and cover the profile itself: parsing, ranges, refusals, defaults and where its
 * file is read from.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/adsim/ad_sdk.h"
#include "platform/base/log.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "test_support.h"

using namespace plat;
using testing_support::runFrames;
using testing_support::runSeconds;
using testing_support::TempDir;

namespace {

// One frame at 60 frames a second. Timing checks below use it as their unit of slack, since an
// event can only be seen on a frame boundary.
constexpr double kStep = 1.0 / 60.0;

// What the game's focus handlers see.
class FocusSpy : public Component {
  PLAT_COMPONENT(FocusSpy)
 public:
  std::vector<bool> seen;

 protected:
  // Keeps every focus change in order, so an ad that opened and closed leaves exactly false, true.
  // A missing, doubled or swapped change shows up in one comparison.
  void onAppFocus(bool focused) override { seen.push_back(focused); }
};
PLAT_REGISTER(FocusSpy, b) { (void)b; }

// An engine with the SDK, a journal of every notification with the frame it
// came in, and a focus spy.
class AdSdkTest : public ::testing::Test {
 protected:
  AdSdkTest() : engine(testing_support::configIn(dir)), sdk(engine.service<AdSdk>()) {
    spy = &engine.createObject("Spy").addComponent<FocusSpy>();
  }

  // Fills two lists in step: frames[i] is the frame in which journal[i] arrived. A test that
  // clears the journal and then reads frames has to clear both, or the indexes no longer match.
  void record(const std::string& what) {
    journal.push_back(what);
    frames.push_back(engine.frameCount());
  }
  // Subscribes to every event of one ad and writes each as the tag plus a fixed phrase, which the
  // tests compare word for word. The tag is captured by value because the handlers outlive this
  // call. Watching after a load instead of before it keeps the loaded line out of the journal.
  void watch(FullScreenAd& ad, const std::string& tag) {
    subs.push_back(ad.onLoaded.subscribe([this, tag] { record(tag + " loaded"); }));
    subs.push_back(ad.onLoadFailed.subscribe(
        [this, tag](const std::optional<AdError>& e) { record(tag + " load failed " + adErrorText(e)); }));
    subs.push_back(ad.onOpened.subscribe([this, tag] { record(tag + " opened"); }));
    subs.push_back(ad.onOpenFailed.subscribe(
        [this, tag](const std::optional<AdError>& e) { record(tag + " open failed " + adErrorText(e)); }));
    subs.push_back(ad.onClosed.subscribe([this, tag] { record(tag + " closed"); }));
    // The reward event belongs to the rewarded kinds only, so the cast picks them out, and other
    // ads get the common events alone.
    if (auto* r = dynamic_cast<RewardedAd*>(&ad))
      subs.push_back(r->onRewardEarned.subscribe([this, tag] { record(tag + " reward"); }));
  }
  // Runs two frames past the profile's latency so rounding cannot leave the report just ahead. A
  // test that wants its own profile has to set it before calling this. The ASSERT here leaves only
  // this helper: the test body goes on after a failure.
  void initialized() {
    sdk.initialize();
    runSeconds(engine, sdk.profile().initLatency + 2 * kStep);
    ASSERT_TRUE(sdk.isInitialized());
  }
  // Runs frames until the journal grows or the limit passes; false on the limit.
  bool runUntilJournalHas(size_t n, int maxFrames = 1200) {
    // The limit of 1200 frames is 20 s of engine time. The size asked for is the journal's total,
    // not the number of new entries, so a journal that already has n lines returns true without
    // running a frame.
    for (int i = 0; i < maxFrames && journal.size() < n; ++i) engine.frame(kStep);
    return journal.size() >= n;
  }
  // Waits on the ad's own state and not on the journal, so it also works for ads nobody watches. A
  // watched ad still adds its loaded line, which is why several tests clear the journal right
  // after this.
  void loaded(FullScreenAd& ad) {
    ad.load();
    for (int i = 0; i < 1200 && !ad.isLoaded(); ++i) engine.frame(kStep);
    ASSERT_TRUE(ad.isLoaded());
  }

  // Declaration order matters from here on. The folder comes before the engine that is configured
  // with it, and the service reference after the engine it is taken from. The subscriptions come
  // last, so they are destroyed first, while the engine and the journal they write to still exist.
  TempDir dir;
  Engine engine;
  AdSdk& sdk;
  FocusSpy* spy = nullptr;
  std::vector<std::string> journal;
  std::vector<uint64_t> frames;
  std::vector<AdSubscription> subs;
};

TEST_F(AdSdkTest, InitialisationReportsOnALaterFrameAfterItsLatency) {
  AdNetworkProfile p;
  p.initLatency = 0.5;
  sdk.setProfile(p);
  subs.push_back(sdk.onInitialized.subscribe([this](bool ok, const std::optional<AdError>& e) {
    // Success carries no error, so the line is a bare "ok". The next test always adds a space and
    // the error text, which is empty on success, and therefore expects "ok " with the space.
    record(std::string(ok ? "ok" : "failed") + (e ? " " + e->text() : ""));
  }));
  sdk.initialize();
  sdk.initialize();  // the same request
  EXPECT_TRUE(journal.empty());
  // Half a second is 30 steps of 1/60. Stopping two steps short and then running three passes the
  // moment by one step, which pins the report down without depending on the last digit of the sum.
  runSeconds(engine, 0.5 - 2 * kStep);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(sdk.isInitialized());
  runFrames(engine, 3);
  EXPECT_EQ(journal, (std::vector<std::string>{"ok"}));
  EXPECT_TRUE(sdk.isInitialized());

  // Asked again after success: success again, later.
  sdk.initialize();
  // Even when the SDK is already initialised the answer does not come from inside the call.
  // Callers can rely on subscribing and asking in the same frame.
  EXPECT_EQ(journal.size(), 1u);
  runFrames(engine, 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"ok", "ok"}));
}

TEST_F(AdSdkTest, FailedInitialisationCarriesTheProfilesErrorAndCanBeTriedAgain) {
  AdNetworkProfile p;
  p.initFails = true;
  p.initError = {77, "offline"};
  sdk.setProfile(p);
  subs.push_back(sdk.onInitialized.subscribe([this](bool ok, const std::optional<AdError>& e) {
    record(std::string(ok ? "ok" : "failed") + " " + adErrorText(e));
  }));
  sdk.initialize();
  ASSERT_TRUE(runUntilJournalHas(1));
  EXPECT_EQ(journal[0], "failed code: 77, message: offline");
  EXPECT_FALSE(sdk.isInitialized());

  // Nothing loads from an SDK that is not initialised.
  watch(sdk.interstitial(), "i");
  sdk.interstitial().load();
  ASSERT_TRUE(runUntilJournalHas(2));
  EXPECT_EQ(journal[1], "i load failed code: 1001, message: The SDK is not initialized");

  // The failure is not final: with a profile that succeeds, the same SDK object initialises on the
  // second request. The journal then holds three lines, the load failure being the second.
  p.initFails = false;
  sdk.setProfile(p);
  sdk.initialize();
  ASSERT_TRUE(runUntilJournalHas(3));
  EXPECT_EQ(journal[2], "ok ");
}

// One ad format with the load latency its profile is given. PrintTo makes the test framework print
// the case's name instead of the raw bytes of the struct.
struct LatencyCase {
  const char* name;
  AdFormat format;
  double latency;
  friend void PrintTo(const LatencyCase& c, std::ostream* os) { *os << c.name; }
};

class AdLoadLatency : public AdSdkTest, public ::testing::WithParamInterface<LatencyCase> {
 protected:
  // Maps the case's format to the SDK's ad object, so one test body serves all four kinds through
  // their common base. Any format not named here falls to the interstitial, so a new kind needs
  // its own line or it would test the wrong ad.
  FullScreenAd& ad() {
    switch (GetParam().format) {
      case AdFormat::RewardedVideo: return sdk.rewardedVideo();
      case AdFormat::RewardedInterstitial: return sdk.rewardedInterstitial();
      case AdFormat::AppOpen: return sdk.appOpen();
      default: return sdk.interstitial();
    }
  }
};

TEST_P(AdLoadLatency, LoadedComesOnceAtTheFirstFrameAfterTheLatency) {
  AdNetworkProfile p;
  p.kind(GetParam().format).latency = GetParam().latency;
  sdk.setProfile(p);
  initialized();
  watch(ad(), "ad");
  const double asked = engine.time();
  const uint64_t askedFrame = engine.frameCount();
  ad().load();
  ad().load();  // one request while loading
  EXPECT_TRUE(ad().isLoading());
  EXPECT_TRUE(journal.empty());
  ASSERT_TRUE(runUntilJournalHas(1));
  EXPECT_EQ(journal, (std::vector<std::string>{"ad loaded"}));
  // Strictly later, even with the latency of 0 that the app open case uses: a load is answered on
  // a following frame and not within the call.
  EXPECT_GT(frames[0], askedFrame);
  // The report has to fall between the latency and one frame after it. For 0.25 s that is from
  // 0.25 to about 0.267 s. The 1e-6 absorbs the rounding of many added steps.
  EXPECT_GE(engine.time() - asked, GetParam().latency - 1e-6);
  EXPECT_LT(engine.time() - asked, GetParam().latency + kStep + 1e-6);
  EXPECT_TRUE(ad().isLoaded());
  // The question about a loaded rewarded ad must be true for both rewarded kinds and false for the
  // interstitial. The fixture is new for each case, so no other ad can be loaded and blur the
  // answer.
  if (GetParam().format != AdFormat::AppOpen) {
    EXPECT_EQ(sdk.isRewardedAdLoaded(), dynamic_cast<RewardedAd*>(&ad()) != nullptr);
  }

  // Loaded and not shown: a further load is no new request.
  ad().load();
  // Waits longer than one more latency, so a second request, had one been started, would have had
  // time to add its line.
  runSeconds(engine, GetParam().latency + 0.1);
  EXPECT_EQ(journal.size(), 1u);
}

// The zero latency is the edge case: it shows that the rule of a later frame does not come from
// the wait alone. The lambda gives each case a readable suffix in the test's name.
INSTANTIATE_TEST_SUITE_P(Kinds, AdLoadLatency,
                         ::testing::Values(LatencyCase{"Interstitial", AdFormat::Interstitial, 1.0},
                                           LatencyCase{"RewardedVideo", AdFormat::RewardedVideo, 0.25},
                                           LatencyCase{"RewardedInterstitial", AdFormat::RewardedInterstitial, 2.0},
                                           LatencyCase{"AppOpen", AdFormat::AppOpen, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdSdkTest, NoFillReportsTheProfilesErrorAndLeavesNothingLoaded) {
  AdNetworkProfile p;
  p.interstitial.fill = false;
  p.interstitial.error = {204, "nothing today"};
  sdk.setProfile(p);
  initialized();
  watch(sdk.interstitial(), "i");
  sdk.interstitial().load();
  ASSERT_TRUE(runUntilJournalHas(1));
  EXPECT_EQ(journal[0], "i load failed code: 204, message: nothing today");
  EXPECT_FALSE(sdk.interstitial().isLoaded());
  EXPECT_FALSE(sdk.interstitial().isLoading());
  // Only the rewarded video retries by itself.
  runSeconds(engine, 30);
  EXPECT_EQ(journal.size(), 1u);
}

TEST_F(AdSdkTest, AShownInterstitialOpensOnTheNextFrameBlursTheAppAndClosesOnTheFrameAfterTheClose) {
  initialized();
  watch(sdk.interstitial(), "i");
  loaded(sdk.interstitial());
  journal.clear();
  // Cleared along with the journal because frames[0] is read below and must be the opening, not
  // the earlier load.
  frames.clear();

  const uint64_t shownAt = engine.frameCount();
  sdk.interstitial().show();
  EXPECT_FALSE(sdk.interstitial().isLoaded());  // handed over
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(sdk.screen().covered);
  EXPECT_TRUE(spy->seen.empty());
  runFrames(engine, 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"i opened"}));
  EXPECT_EQ(frames[0], shownAt + 1);
  EXPECT_EQ(spy->seen, (std::vector<bool>{false}));
  EXPECT_TRUE(sdk.screen().covered);
  EXPECT_EQ(sdk.screen().format, AdFormat::Interstitial);
  // An interstitial can be closed from its first frame. The rewarded test further down expects the
  // opposite until the countdown ends.
  EXPECT_TRUE(sdk.screen().closeAvailable);

  // It stays until the viewer closes it.
  runSeconds(engine, 20);
  EXPECT_TRUE(sdk.screen().covered);
  EXPECT_EQ(journal.size(), 1u);

  // A close is accepted once: the first call returns true, and the journal changes only on the
  // next frame. A second call in between returns false, and so does one when nothing is on screen,
  // as the last line of the test checks.
  ASSERT_TRUE(sdk.closeAd());
  EXPECT_FALSE(sdk.closeAd());  // already closing
  EXPECT_EQ(journal.size(), 1u);
  runFrames(engine, 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"i opened", "i closed"}));
  EXPECT_EQ(spy->seen, (std::vector<bool>{false, true}));
  EXPECT_FALSE(sdk.screen().covered);
  EXPECT_FALSE(sdk.closeAd());
}

TEST_F(AdSdkTest, FocusIsGainedBeforeTheClosedHandlerRuns) {
  initialized();
  loaded(sdk.appOpen());
  std::vector<bool> focusAtClose;
  // Copies the focus history at the moment the handler runs. If the closed event came first the
  // copy would be just false, so the final true proves the order within the one frame that reports
  // both.
  subs.push_back(sdk.appOpen().onClosed.subscribe([&] { focusAtClose = spy->seen; }));
  sdk.appOpen().show();
  runFrames(engine, 1);
  sdk.closeAd();
  runFrames(engine, 1);
  EXPECT_EQ(focusAtClose, (std::vector<bool>{false, true}));
}

// Three ways for a show to fail, set by the flags: nothing loaded, a failure the profile asks for,
// and a screen already taken. The error is the full text expected after the "open failed" phrase.
struct OpenFailCase {
  const char* name;
  bool load;           // load before showing
  bool profileFails;   // the profile's open failure
  bool otherOnScreen;  // another ad is showing
  std::string error;
  friend void PrintTo(const OpenFailCase& c, std::ostream* os) { *os << c.name; }
};

class AdOpenFailure : public AdSdkTest, public ::testing::WithParamInterface<OpenFailCase> {};

TEST_P(AdOpenFailure, ShowThatCannotOpenReportsOpenFailedNextFrameWithoutFocusChange) {
  AdNetworkProfile p;
  p.interstitial.openFails = GetParam().profileFails;
  p.interstitial.openError = {42, "renderer crashed"};
  sdk.setProfile(p);
  initialized();
  if (GetParam().otherOnScreen) {
    loaded(sdk.appOpen());
    sdk.appOpen().show();
    runFrames(engine, 1);
    // Drops the focus loss caused by the other ad, so the check for an empty list speaks only
    // about the refused show.
    spy->seen.clear();
  }
  // In the case with another ad on screen this load runs while that ad covers the app, so it also
  // shows that loading goes on behind it.
  if (GetParam().load) loaded(sdk.interstitial());
  watch(sdk.interstitial(), "i");
  sdk.interstitial().show();
  EXPECT_TRUE(journal.empty());
  runFrames(engine, 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"i open failed " + GetParam().error}));
  EXPECT_TRUE(spy->seen.empty());
  EXPECT_EQ(sdk.screen().covered, GetParam().otherOnScreen);
  if (GetParam().otherOnScreen) {
    EXPECT_EQ(sdk.screen().format, AdFormat::AppOpen);
    // A refused show leaves the loaded ad for later.
    EXPECT_TRUE(sdk.interstitial().isLoaded());
  } else {
    // A show that the profile makes fail uses up the loaded ad, so a new load is needed. In the
    // case where nothing was loaded this simply stays false.
    EXPECT_FALSE(sdk.interstitial().isLoaded());
  }
}

// The code 42 and its message come from the profile set in the test. The other two errors come
// from the SDK, so the test also fixes their codes and wording.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdOpenFailure,
    ::testing::Values(OpenFailCase{"NothingLoaded", false, false, false, "code: 3001, message: The ad is not loaded"},
                      OpenFailCase{"ProfileFails", true, true, false, "code: 42, message: renderer crashed"},
                      OpenFailCase{"AnotherOnScreen", true, false, true,
                                   "code: 3002, message: Another ad is on screen"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdSdkTest, ARewardedAdCountsDownThenRewardsThenOffersTheClose) {
  AdNetworkProfile p;
  p.rewardedInterstitial.length = 3;
  sdk.setProfile(p);
  initialized();
  watch(sdk.rewardedInterstitial(), "r");
  loaded(sdk.rewardedInterstitial());
  journal.clear();
  sdk.rewardedInterstitial().show();
  runFrames(engine, 1);
  const double opened = engine.time();
  AdScreen s = sdk.screen();
  EXPECT_TRUE(s.covered);
  // The countdown starts at the full length on the frame that reports the opening, so no time is
  // lost between show and open.
  EXPECT_NEAR(s.countdown, 3, 1e-6);
  EXPECT_FALSE(s.closeAvailable);
  runSeconds(engine, 1.5);
  // Halfway through 3 s the countdown should read 1.5, give or take one frame. Time is measured
  // from the opening, which is why the moment was stored only after the frame that reported it.
  EXPECT_NEAR(sdk.screen().countdown, 1.5, kStep);
  EXPECT_FALSE(sdk.screen().closeAvailable);
  EXPECT_EQ(journal, (std::vector<std::string>{"r opened"}));

  ASSERT_TRUE(runUntilJournalHas(2));
  EXPECT_EQ(journal[1], "r reward");
  EXPECT_NEAR(engine.time() - opened, 3, kStep + 1e-6);
  // The screen state is read again because s is a copy from the opening frame. Reward, close
  // control and a countdown of exactly 0 must all be there on the frame that reports the reward.
  s = sdk.screen();
  EXPECT_TRUE(s.rewardEarned);
  EXPECT_TRUE(s.closeAvailable);
  EXPECT_EQ(s.countdown, 0);
  runSeconds(engine, 5);
  EXPECT_EQ(journal.size(), 2u);  // waits for the viewer
  sdk.closeAd();
  runFrames(engine, 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"r opened", "r reward", "r closed"}));
  EXPECT_EQ(spy->seen, (std::vector<bool>{false, true}));
}

TEST_F(AdSdkTest, ARewardedAdClosedBeforeTheEndGivesNoReward) {
  initialized();
  watch(sdk.rewardedVideo(), "v");
  loaded(sdk.rewardedVideo());
  journal.clear();
  sdk.rewardedVideo().show();
  runSeconds(engine, 2);
  ASSERT_TRUE(sdk.closeAd());  // the skip control
  // Runs on after the close so that a reward still timed from the opening would have a chance to
  // appear in the journal.
  runSeconds(engine, 10);
  EXPECT_EQ(journal, (std::vector<std::string>{"v opened", "v closed"}));
}

TEST_F(AdSdkTest, AViewerWhoDoesNotWatchToTheEndClosesHalfwayWithoutTheReward) {
  AdNetworkProfile p;
  p.rewardedVideo.length = 4;
  // With this off the simulated viewer leaves at half the length: 4 s gives a close at 2 s without
  // any call to closeAd. The reward would be due at 4 s, and the 5 s run afterwards goes past that
  // point.
  p.rewardedVideo.watchToEnd = false;
  sdk.setProfile(p);
  initialized();
  watch(sdk.rewardedVideo(), "v");
  loaded(sdk.rewardedVideo());
  journal.clear();
  sdk.rewardedVideo().show();
  runFrames(engine, 1);
  const double opened = engine.time();
  ASSERT_TRUE(runUntilJournalHas(2));
  EXPECT_EQ(journal, (std::vector<std::string>{"v opened", "v closed"}));
  EXPECT_NEAR(engine.time() - opened, 2, 2 * kStep + 1e-6);
  runSeconds(engine, 5);
  EXPECT_EQ(journal.size(), 2u);
}

TEST_F(AdSdkTest, AutoCloseClosesThatLongAfterTheCloseControlAppears) {
  AdNetworkProfile p;
  p.rewardedVideo.length = 2;
  // The wait is counted from the moment the ad may be closed, not from its opening. The rewarded
  // ad is closable after its 2 s, so it closes at 2 + 1 = 3 s. The interstitial is closable at
  // once, so it closes after 0.5 s.
  p.rewardedVideo.autoClose = 1;
  p.interstitial.autoClose = 0.5;
  sdk.setProfile(p);
  initialized();
  watch(sdk.rewardedVideo(), "v");
  watch(sdk.interstitial(), "i");
  loaded(sdk.rewardedVideo());
  loaded(sdk.interstitial());
  journal.clear();
  sdk.rewardedVideo().show();
  runFrames(engine, 1);
  const double opened = engine.time();
  ASSERT_TRUE(runUntilJournalHas(3));
  EXPECT_EQ(journal, (std::vector<std::string>{"v opened", "v reward", "v closed"}));
  EXPECT_NEAR(engine.time() - opened, 3, 2 * kStep + 1e-6);

  sdk.interstitial().show();
  runFrames(engine, 1);
  const double iOpened = engine.time();
  // Three lines come from the rewarded ad, then the interstitial's opened at index 3 and closed at
  // index 4. The interstitial was loaded beforehand and its loaded line cleared, so it adds no
  // other.
  ASSERT_TRUE(runUntilJournalHas(5));
  EXPECT_EQ(journal[4], "i closed");
  EXPECT_NEAR(engine.time() - iOpened, 0.5, 2 * kStep + 1e-6);
}

TEST_F(AdSdkTest, TheRewardedVideoRetriesAFailedLoadAfterADoublingDelay) {
  AdNetworkProfile p;
  p.rewardedVideo.fill = false;
  p.rewardedVideo.latency = 0.5;
  p.retryDelay = 2;
  p.retryDelayMax = 5;
  sdk.setProfile(p);
  initialized();
  std::vector<double> failedAt;
  const double start = engine.time();
  subs.push_back(sdk.rewardedVideo().onLoadFailed.subscribe(
      [&](const std::optional<AdError>&) { failedAt.push_back(engine.time() - start); }));
  sdk.rewardedVideo().setAutoDelayLoad(true);
  sdk.rewardedVideo().load();
  runSeconds(engine, 13.5);
  // Fails at 0.5; retries after 2, 4, 5 (capped) seconds, each taking 0.5.
  ASSERT_EQ(failedAt.size(), 4u);
  // Each time is the previous failure plus the delay plus 0.5 s of loading: 0.5, then 0.5 + 2 +
  // 0.5 = 3.0, then 3.0 + 4 + 0.5 = 7.5. The next delay would be 8 but is held to 5, giving 7.5 +
  // 5 + 0.5 = 13.0.
  const double expected[] = {0.5, 3.0, 7.5, 13.0};
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(failedAt[i], expected[i], 2 * kStep) << i;

  // Once it fills, the next retry loads it and retrying stops.
  p.rewardedVideo.fill = true;
  sdk.setProfile(p);
  // The last failure was at 13.0, so the next retry starts at about 18.0 and ends at 18.5. The run
  // reaches 19.5, which covers it. The failure count staying at 4 shows the new profile applied to
  // that retry.
  runSeconds(engine, 6);
  EXPECT_TRUE(sdk.rewardedVideo().isLoaded());
  EXPECT_EQ(failedAt.size(), 4u);
}

// Automatic retry is left at its default, which is off: one load gives one failure however long
// the engine runs.
TEST_F(AdSdkTest, WithoutAutomaticRetryAFailedRewardedVideoStaysFailed) {
  AdNetworkProfile p;
  p.rewardedVideo.fill = false;
  sdk.setProfile(p);
  initialized();
  int failures = 0;
  subs.push_back(sdk.rewardedVideo().onLoadFailed.subscribe([&](const std::optional<AdError>&) { ++failures; }));
  sdk.rewardedVideo().load();
  runSeconds(engine, 30);
  EXPECT_EQ(failures, 1);
}

TEST_F(AdSdkTest, ExplicitLoadsBetweenRetriesDoNotMultiplyThem) {
  AdNetworkProfile p;
  p.rewardedVideo.fill = false;
  p.rewardedVideo.latency = 0.1;
  p.retryDelay = 3;
  // A cap equal to the delay switches the doubling off, so every wait is 3 s and the failures can
  // be counted by simple arithmetic.
  p.retryDelayMax = 3;
  sdk.setProfile(p);
  initialized();
  int failures = 0;
  subs.push_back(sdk.rewardedVideo().onLoadFailed.subscribe([&](const std::optional<AdError>&) { ++failures; }));
  sdk.rewardedVideo().setAutoDelayLoad(true);
  // The loads start at 0, 0.5, 1.0 and 1.5 s and each fails 0.1 s later, before the next begins. A
  // load called while another is running would count as the same request and give fewer than four
  // failures.
  for (int i = 0; i < 4; ++i) {
    sdk.rewardedVideo().load();
    runSeconds(engine, 0.5);
  }
  EXPECT_EQ(failures, 4);
  // Four failed loads, one pending retry: one more failure every 3 s.
  runSeconds(engine, 6.2);
  // One retry takes 3 s of waiting and 0.1 s of loading, so 6.2 s holds two of them: 4 + 2 = 6. If
  // each of the four failures had kept its own retry, there would be 4 + 8 = 12.
  EXPECT_EQ(failures, 6);
}

TEST_F(AdSdkTest, HandlersDetachWithTheirSubscriptionAndAThrowingOneIsLogged) {
  initialized();
  log::Capture logged;
  int a = 0, b = 0;
  // The throwing handler is subscribed first on purpose: the second one still has to run, and the
  // exception ends up in the log with the name of the event instead of leaving the engine's frame.
  AdSubscription first = sdk.interstitial().onLoaded.subscribe([&] {
    ++a;
    throw std::runtime_error("boom");
  });
  AdSubscription second = sdk.interstitial().onLoaded.subscribe([&] { ++b; });
  EXPECT_EQ(sdk.interstitial().onLoaded.handlerCount(), 2u);
  loaded(sdk.interstitial());
  runFrames(engine, 1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_TRUE(logged.contains("Exception in a handler of the ad event interstitial loaded: boom"));

  second.reset();
  EXPECT_FALSE(second.attached());
  EXPECT_EQ(sdk.interstitial().onLoaded.handlerCount(), 1u);
  {
    // Moving hands the attachment over without detaching, so the count stays at 1 inside the
    // block. It drops to 0 when the moved-to object leaves the block, although the variable first
    // still exists.
    AdSubscription moved = std::move(first);
    EXPECT_EQ(sdk.interstitial().onLoaded.handlerCount(), 1u);
  }
  EXPECT_EQ(sdk.interstitial().onLoaded.handlerCount(), 0u);
}

TEST_F(AdSdkTest, AHandlerDetachingAnotherDuringTheCallKeepsItFromRunning) {
  initialized();
  int second = 0;
  // Declared before the handler that resets it, because that lambda refers to it, and filled in
  // only afterwards. The first subscribed handler runs first and detaches the second while the
  // same event is being delivered, and the second must then be skipped.
  AdSubscription b;
  AdSubscription a = sdk.interstitial().onLoaded.subscribe([&] { b.reset(); });
  b = sdk.interstitial().onLoaded.subscribe([&] { ++second; });
  loaded(sdk.interstitial());
  EXPECT_EQ(second, 0);
}

TEST_F(AdSdkTest, SubscriptionsKeptPastTheEngineDetachSafely) {
  // These outlive the block below, and with it the engine and its SDK. A separate engine is used
  // because the fixture's own one lives until the test is over.
  AdSubscription kept, keptBanner;
  std::unique_ptr<BannerView> view;
  int calls = 0;
  {
    TempDir other;
    Engine e(testing_support::configIn(other));
    AdSdk& s = e.service<AdSdk>();
    kept = s.appOpen().onClosed.subscribe([&] { ++calls; });
    view = s.createBanner(BannerSize::Adaptive, BannerPosition::Bottom | BannerPosition::HorizontalCenter);
    keptBanner = view->onLoaded().subscribe([&] { ++calls; });
  }
  // A subscription goes on calling itself attached after its SDK is gone, until it is reset. The
  // banner view keeps its own events, so its handler count can still be read and goes down on
  // detaching.
  EXPECT_TRUE(kept.attached());
  EXPECT_EQ(view->onLoaded().handlerCount(), 1u);
  // A view without its network starts nothing.
  view->load();
  EXPECT_FALSE(view->isLoading());
  EXPECT_FALSE(view->isLoaded());
  EXPECT_FALSE(view->isVisible());
  keptBanner.reset();
  EXPECT_EQ(view->onLoaded().handlerCount(), 0u);
  view.reset();
  kept.reset();
  EXPECT_FALSE(kept.attached());
  EXPECT_EQ(calls, 0);
}

// A banner size and position with the rectangle expected from them, given as left, top, width and
// height.
struct BannerCase {
  const char* name;
  BannerSize size;
  BannerPosition position;
  AdRect rect;
  friend void PrintTo(const BannerCase& c, std::ostream* os) { *os << c.name; }
};

class BannerPlacement : public AdSdkTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerPlacement, SitsAtItsEdge) {
  // Neither initialisation nor a load comes first: the rectangle follows from size and position
  // alone.
  auto view = sdk.createBanner(GetParam().size, GetParam().position);
  EXPECT_EQ(view->rect(), GetParam().rect);
}

// The numbers describe an area 720 wide and 1280 high with the origin at the top left. At the
// bottom, 1168 + 112 and 1180 + 100 both end at 1280. A centred width of 640 leaves (720 - 640) /
// 2 = 40 on each side.
INSTANTIATE_TEST_SUITE_P(
    Cases, BannerPlacement,
    ::testing::Values(
        BannerCase{"AdaptiveBottom", BannerSize::Adaptive, BannerPosition::Bottom | BannerPosition::HorizontalCenter,
                   {0, 1168, 720, 112}},
        BannerCase{"AdaptiveTop", BannerSize::Adaptive, BannerPosition::Top | BannerPosition::HorizontalCenter,
                   {0, 0, 720, 112}},
        BannerCase{"SmallBottomCentre", BannerSize::Banner, BannerPosition::Bottom | BannerPosition::HorizontalCenter,
                   {40, 1180, 640, 100}},
        BannerCase{"LargeTopLeft", BannerSize::LargeBanner, BannerPosition::Top | BannerPosition::Left,
                   {0, 0, 640, 200}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdSdkTest, ABannerLoadsAfterItsLatencyAndShowsUnlessHidden) {
  AdNetworkProfile p;
  p.banner.latency = 0.4;
  sdk.setProfile(p);
  initialized();
  auto view = sdk.createBanner(BannerSize::Adaptive, BannerPosition::Bottom | BannerPosition::HorizontalCenter);
  int loadedCount = 0;
  AdSubscription s = view->onLoaded().subscribe([&] { ++loadedCount; });
  view->load();
  EXPECT_EQ(loadedCount, 0);
  // The latency is 24 steps of 1/60. The run stops two steps short, where the banner is still
  // loading, and the three frames after it pass the moment by one.
  runSeconds(engine, 0.4 - 2 * kStep);
  EXPECT_TRUE(view->isLoading());
  EXPECT_FALSE(view->isLoaded());
  EXPECT_FALSE(view->isVisible());
  runFrames(engine, 3);
  EXPECT_EQ(loadedCount, 1);
  EXPECT_FALSE(view->isLoading());
  EXPECT_TRUE(view->isVisible());
  view->hide();
  EXPECT_FALSE(view->isVisible());
  view->show();
  EXPECT_TRUE(view->isVisible());
  // Destroying is final. The show and load that follow have no effect, and the run of 1 s is
  // longer than the 0.4 s latency, so a second load would have been counted.
  view->destroy();
  EXPECT_TRUE(view->isDestroyed());
  EXPECT_FALSE(view->isVisible());
  view->show();
  view->load();
  runSeconds(engine, 1);
  EXPECT_FALSE(view->isVisible());
  EXPECT_EQ(loadedCount, 1);
}

TEST_F(AdSdkTest, ABannerHiddenBeforeItLoadsStaysHidden) {
  initialized();
  auto view = sdk.createBanner(BannerSize::Adaptive, BannerPosition::Top | BannerPosition::HorizontalCenter);
  // Hiding is remembered from before the load, so a banner can be loaded and still not visible.
  // Showing depends on both: loaded, and not hidden.
  view->hide();
  view->load();
  runSeconds(engine, 2);
  EXPECT_TRUE(view->isLoaded());
  EXPECT_FALSE(view->isVisible());
}

TEST_F(AdSdkTest, ABannerDestroyedWhileLoadingReportsNothing) {
  initialized();
  auto view = sdk.createBanner(BannerSize::Adaptive, BannerPosition::Top | BannerPosition::HorizontalCenter);
  // Both outcomes feed one counter, so neither a late success nor a late failure can slip through
  // after the destroy.
  int events = 0;
  AdSubscription a = view->onLoaded().subscribe([&] { ++events; });
  AdSubscription b = view->onLoadFailed().subscribe([&](const std::optional<AdError>&) { ++events; });
  view->load();
  view->destroy();
  runSeconds(engine, 2);
  EXPECT_EQ(events, 0);
}

TEST_F(AdSdkTest, ABannerWithoutFillReportsTheError) {
  AdNetworkProfile p;
  p.banner.fill = false;
  p.banner.error = {9, "no banner"};
  sdk.setProfile(p);
  initialized();
  auto view = sdk.createBanner(BannerSize::Adaptive, BannerPosition::Bottom | BannerPosition::HorizontalCenter);
  // Declared before the subscription that writes to it, so at the end of the test the handler is
  // detached before the string goes away.
  std::string error;
  AdSubscription s = view->onLoadFailed().subscribe([&](const std::optional<AdError>& e) { error = adErrorText(e); });
  view->load();
  runSeconds(engine, 2);
  EXPECT_EQ(error, "code: 9, message: no banner");
  EXPECT_FALSE(view->isVisible());
}

TEST(AdError, TextFormHasCodeAndMessageAndIsEmptyWhenAbsent) {
  // The extra parentheses are needed: without them the macro would take the comma inside the
  // braces as the end of its first argument.
  EXPECT_EQ((AdError{-5, "x y"}).text(), "code: -5, message: x y");
  EXPECT_EQ(adErrorText(std::nullopt), "");
}

TEST(AdNetworkProfile, ReadsEveryKeyAndKeepsDefaultsForAbsentOnes) {
  std::string why;
  auto p = parseAdNetworkProfile(R"({
    "initLatency": 1.5, "initFails": true, "initError": {"code": 3, "message": "down"},
    "retryDelay": 1, "retryDelayMax": 8,
    "interstitial": {"latency": 0, "fill": false, "error": {"code": 4, "message": "empty"}},
    "rewardedVideo": {"length": 7, "watchToEnd": false, "openFails": true, "openError": {"code": 5}},
    "appOpen": {"autoClose": 2},
    "banner": {"latency": 3}
  })",
                                 why);
  ASSERT_TRUE(p) << why;
  EXPECT_EQ(p->initLatency, 1.5);
  EXPECT_TRUE(p->initFails);
  EXPECT_EQ(p->initError, (AdError{3, "down"}));
  EXPECT_EQ(p->retryDelay, 1);
  EXPECT_EQ(p->retryDelayMax, 8);
  EXPECT_EQ(p->interstitial.latency, 0);
  EXPECT_FALSE(p->interstitial.fill);
  EXPECT_EQ(p->interstitial.error, (AdError{4, "empty"}));
  EXPECT_EQ(p->rewardedVideo.length, 7);
  EXPECT_FALSE(p->rewardedVideo.watchToEnd);
  EXPECT_TRUE(p->rewardedVideo.openFails);
  EXPECT_EQ(p->rewardedVideo.openError.code, 5);
  // The profile gave this error a code and no message, so the message stays the default one.
  // Defaults apply to each field and not only to whole blocks.
  EXPECT_EQ(p->rewardedVideo.openError.message, AdKindProfile{}.openError.message);
  EXPECT_EQ(p->appOpen.autoClose, 2);
  EXPECT_EQ(p->banner.latency, 3);
  // Untouched kinds keep theirs.
  EXPECT_TRUE(p->rewardedInterstitial.fill);
  EXPECT_EQ(p->rewardedInterstitial.latency, AdNetworkProfile{}.rewardedInterstitial.latency);
}

TEST(AdNetworkProfile, TheDefaultFillsEverythingAfterAShortLatency) {
  const AdNetworkProfile p;
  EXPECT_FALSE(p.initFails);
  for (AdFormat f : {AdFormat::Interstitial, AdFormat::RewardedVideo, AdFormat::RewardedInterstitial,
                     AdFormat::AppOpen, AdFormat::Banner}) {
    EXPECT_TRUE(p.kind(f).fill) << adFormatName(f);
    EXPECT_FALSE(p.kind(f).openFails) << adFormatName(f);
    EXPECT_TRUE(p.kind(f).watchToEnd) << adFormatName(f);
    // Every default latency lies above 0 and at most 2 s. The banner tests that use the default
    // profile and run for 2 s lean on this upper bound.
    EXPECT_GT(p.kind(f).latency, 0) << adFormatName(f);
    EXPECT_LE(p.kind(f).latency, 2) << adFormatName(f);
  }
}

// A profile that must be refused, with a part of the message expected. Only a fragment is
// compared, so the text around it may change, but the named key or path has to stay.
struct BadProfile {
  const char* name;
  const char* json;
  const char* why;
  friend void PrintTo(const BadProfile& c, std::ostream* os) { *os << c.name; }
};

class AdNetworkProfileRefused : public ::testing::TestWithParam<BadProfile> {};

TEST_P(AdNetworkProfileRefused, SaysWhy) {
  std::string why;
  EXPECT_FALSE(parseAdNetworkProfile(GetParam().json, why));
  EXPECT_NE(why.find(GetParam().why), std::string::npos) << why;
}

// Unknown keys are refused rather than ignored, so a misspelling cannot quietly leave a default in
// place. The last case breaks a rule between two fields: a delay of 9 is valid on its own but not
// with a cap of 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdNetworkProfileRefused,
    ::testing::Values(BadProfile{"Malformed", "{", "malformed JSON"},
                      BadProfile{"NotAnObject", "[1]", "expected an object"},
                      BadProfile{"MisspeltKey", R"({"interstitial": {"latancy": 1}})", "unknown key \"latancy\""},
                      BadProfile{"UnknownKind", R"({"video": {}})", "unknown key \"video\""},
                      BadProfile{"NegativeLatency", R"({"banner": {"latency": -1}})", "profile.banner: latency"},
                      BadProfile{"TextForNumber", R"({"initLatency": "1"})", "initLatency must be a number"},
                      BadProfile{"FlagAsNumber", R"({"initFails": 1})", "initFails must be true or false"},
                      BadProfile{"FractionalCode", R"({"initError": {"code": 1.5}})", "code must be a whole"},
                      BadProfile{"RewardOnlyKeyOnInterstitial", R"({"interstitial": {"length": 3}})",
                                 "unknown key \"length\""},
                      BadProfile{"ZeroRetryDelay", R"({"retryDelay": 0})", "retryDelay must be above 0"},
                      BadProfile{"RetryCapBelowDelay", R"({"retryDelay": 9, "retryDelayMax": 2})",
                                 "retryDelayMax"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every value that times the network is held to an hour, and every error
// code to what the code can hold: beyond them a hand-written profile is a
// slip, and a huge length overflowed the countdown's whole seconds.
TEST(AdNetworkProfile, ATimeOrCodeOutOfRangeIsRefusedNamingTheField) {
  // A key and the block it sits in. The kind may be a path with dots, such as interstitial.error,
  // for a block within a block.
  struct Field {
    const char* kind;  // "" for the network's own keys
    const char* key;
  };
  const Field seconds[] = {{"", "initLatency"},        {"", "retryDelay"},
                           {"", "retryDelayMax"},      {"interstitial", "latency"},
                           {"banner", "latency"},      {"appOpen", "autoClose"},
                           {"rewardedVideo", "length"}, {"rewardedInterstitial", "length"},
                           {"rewardedVideo", "autoClose"}};
  const Field codes[] = {{"initError", "code"}, {"interstitial.error", "code"}, {"rewardedVideo.openError", "code"}};
  // Puts the inner object inside the blocks of a dotted path, working from the last name to the
  // first. For interstitial.error it first builds {"error": inner} and then puts that under
  // "interstitial". An empty path returns the inner text unchanged, and the test for it also keeps
  // end - 1 from wrapping below zero.
  auto wrap = [](const std::string& kind, const std::string& inner) {
    std::string out = inner;
    for (size_t end = kind.size(); end != std::string::npos && !kind.empty();) {
      const size_t dot = kind.rfind('.', end - 1);
      const size_t from = dot == std::string::npos ? 0 : dot + 1;
      out = "{\"" + kind.substr(from, end - from) + "\": " + out + "}";
      end = dot;
    }
    return out;
  };
  // Takes the number as text, so a value too large for any C++ integer reaches the parser exactly
  // as written. A refusal has to name the key followed by "must", which ties the message to the
  // field and not just to the block.
  auto check = [&](const Field& f, const std::string& value, bool accepted) {
    const std::string json = wrap(f.kind, "{\"" + std::string(f.key) + "\": " + value + "}");
    std::string why;
    const auto p = parseAdNetworkProfile(json, why);
    EXPECT_EQ(p.has_value(), accepted) << json << " " << why;
    if (!accepted) {
      EXPECT_NE(why.find(std::string(f.key) + " must"), std::string::npos) << json << " " << why;
    }
  };
  // Each field is tried alone with the others at their defaults. So 60 for retryDelayMax is
  // accepted only as long as the default retryDelay is not above it.
  for (const Field& f : seconds) {
    for (const char* bad : {"3600.5", "2147483648", "1e300", "99999999999"}) check(f, bad, false);
    // Not above the default retryDelayMax, which retryDelay must not pass.
    check(f, "60", true);
  }
  for (const Field& f : codes) {
    // The first and third values are one step outside the 32-bit range at each end.
    // 18446744073709551615 is 2^64 - 1, which would turn into the allowed code -1 if it were cut
    // down to 32 bits before the check.
    for (const char* bad : {"2147483648", "99999999999", "-2147483649", "18446744073709551615", "-99999999999"})
      check(f, bad, false);
    for (const char* good : {"2147483647", "-2147483648", "0", "-1"}) check(f, good, true);
  }
  std::string why;
  // The limits themselves are accepted: exactly 3600 s, the largest 32-bit code, and a retry delay
  // equal to its cap.
  const auto p = parseAdNetworkProfile(R"({"initError": {"code": 2147483647}, "retryDelay": 3600, "retryDelayMax": 3600,
                                               "rewardedVideo": {"length": 3600}})",
                                        why);
  ASSERT_TRUE(p) << why;
  EXPECT_EQ(p->retryDelay, 3600);
  EXPECT_EQ(p->initError.code, 2147483647);
  EXPECT_EQ(p->rewardedVideo.length, 3600);
}

TEST(AdNetworkProfile, TheSdkReadsTheDataFoldersFileAndFallsBackWithOneLineOnABrokenOne) {
  TempDir dir;
  dir.write("data/ad_network.json", R"({"interstitial": {"fill": false}})");
  {
    Engine e(testing_support::configIn(dir));
    EXPECT_FALSE(e.service<AdSdk>().profile().interstitial.fill);
  }
  dir.write("elsewhere.json", R"({"banner": {"fill": false}})");
  {
    EngineConfig c = testing_support::configIn(dir);
    c.adNetworkProfile = dir.path() / "elsewhere.json";
    Engine e(c);
    // The data folder's file is still there and still says false, so true here shows that a named
    // file replaces it and is not merged with it.
    EXPECT_TRUE(e.service<AdSdk>().profile().interstitial.fill);
    EXPECT_FALSE(e.service<AdSdk>().profile().banner.fill);
  }
  dir.write("data/ad_network.json", R"({"interstitial": {"fill": "no"}})");
  // Starts only now, so the single error counted below belongs to the last engine and not to the
  // two before it.
  log::Capture logged;
  Engine e(testing_support::configIn(dir));
  EXPECT_TRUE(e.service<AdSdk>().profile().interstitial.fill);
  ASSERT_EQ(logged.errors().size(), 1u);
  EXPECT_NE(logged.errors()[0].find("fill must be true or false"), std::string::npos) << logged.errors()[0];
}

// Describes which profile files exist and which one the engine is told to use. A named file
// without a text is the missing one: the engine is given its path but the file is not written.
struct ProfileFileCase {
  const char* name;
  const char* dataFile;  // data/ad_network.json; nullptr: none
  const char* named;     // --ad-network FILE, under the folder; nullptr: none given
  const char* namedText; // its text; nullptr: it does not exist
  const char* says;      // the one error line, whole ($ is the folder); nullptr: no line
};

class ProfileFile : public ::testing::TestWithParam<ProfileFileCase> {};

TEST_P(ProfileFile, AFileThatCannotServeGivesTheDefaultsAndSaysWhichOnce) {
  const ProfileFileCase& p = GetParam();
  TempDir dir;
  if (p.dataFile) dir.write("data/ad_network.json", p.dataFile);
  EngineConfig c = testing_support::configIn(dir);
  if (p.named) c.adNetworkProfile = dir.path() / p.named;
  if (p.namedText) dir.write(p.named, p.namedText);
  log::Capture logged;
  Engine e(c);
  EXPECT_TRUE(e.service<AdSdk>().profile().interstitial.fill) << "the defaults";
  std::vector<std::string> says;
  if (p.says) {
    std::string line = p.says;
    // Puts the temporary folder's path in place of the first $. Every expected line has to contain
    // one, because replace throws when find comes back with npos.
    line.replace(line.find('$'), 1, dir.path().string());
    says.push_back(line);
  }
  // Compares the whole list, so a case without an expected line also proves that nothing was
  // logged, and a case with one proves it was logged once.
  EXPECT_EQ(logged.errors(), says);
}

// Having no file at all is normal and stays silent, while a named file that is missing is
// reported. In the third case the data folder's file would turn fill off, so the expected true
// shows it is not used as a stand-by for the named one.
INSTANTIATE_TEST_SUITE_P(
    AdNetworkProfile, ProfileFile,
    ::testing::Values(
        ProfileFileCase{"NoneAnywhere", nullptr, nullptr, nullptr, nullptr},
        ProfileFileCase{"NamedAndMissing", nullptr, "gone.json", nullptr,
                        "Ad network profile $/gone.json not found, every ad fills"},
        ProfileFileCase{"NamedAndMissingTheDataFolderOneIsNotTaken", R"({"interstitial": {"fill": false}})",
                        "gone.json", nullptr, "Ad network profile $/gone.json not found, every ad fills"},
        ProfileFileCase{"NamedAndBroken", nullptr, "broken.json", R"({"interstitial": {"fill": "no"}})",
                        "Ad network profile $/broken.json refused (profile.interstitial: fill must be true or false), "
                        "every ad fills"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Parses the example straight out of the README, so a change to the keys or to the example that
// breaks the match fails here. If the README cannot be opened the text is empty and the first
// ASSERT stops the test.
TEST(AdNetworkProfile, TheReadmesExampleIsAProfile) {
  std::ifstream in(std::filesystem::path(POMPLET_TEST_DIR) / ".." / "README.md");
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  const size_t section = text.find("## The simulated ad network");
  ASSERT_NE(section, std::string::npos);
  // The search starts at the section's heading, so a JSON block earlier in the README is not taken
  // by mistake.
  const size_t start = text.find("```json\n", section);
  ASSERT_NE(start, std::string::npos);
  const size_t end = text.find("```", start + 8);
  std::string why;
  // The opening fence with its line break is 8 characters long, so the example starts at start + 8
  // and runs up to the closing fence.
  const auto p = parseAdNetworkProfile(text.substr(start + 8, end - start - 8), why);
  ASSERT_TRUE(p) << why;
  // These two values are those written in the README's example, so editing them there means
  // editing them here.
  EXPECT_EQ(p->interstitial.autoClose, -1);
  EXPECT_EQ(p->rewardedVideo.length, 5);
}

}  // namespace
