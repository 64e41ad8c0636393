/*
 * Runs the ads manager and its mediation provider against a simulated ad network and checks their
 * log lines, callbacks and requests for further advertisements. A test starts the scene with
 * settings as text and, where needed, an AdNetworkProfile that sets delay, fill or failure for
 * each kind of advertisement. It then calls the manager or provider, lets frames run, and reads
 * the captured log and the network's state. Much of it turns on the showing mark, which is set
 * when a full-screen advertisement is asked for, cleared two seconds after certain events, and
 * keeps app-open advertisements away while set.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ads_fixture.h"
#include "config/BuildSettings.h"

using namespace plat;
using testing_support::AdsTest;
using testing_support::kGooglePlay;
using testing_support::kNoAppOpen;

namespace {

const double kFrame = 1.0 / 60.0;

class MediationProvider : public AdsTest {};

TEST_F(MediationProvider, InitialisesWithThePrivacyConfigurationThenPreloadsEveryKind) {
  start(kNoAppOpen);
  ASSERT_NE(provider, nullptr);
  EXPECT_TRUE(am->adsProvider() == provider);
  EXPECT_TRUE(sdk().rewardedVideo().autoDelayLoad());
  EXPECT_TRUE(sdk().buildConfig().userPrivacyDialog);
  EXPECT_EQ(sdk().buildConfig().privacyPolicyUrl, build_settings::kAdPrivacyPolicyVarnelUrl);
  EXPECT_EQ(sdk().buildConfig().userAgreementUrl, "");
  runUntil([&] { return provider->isInitialized(); }, 2, "initialisation");
  // Nothing may be logged before the answer of the initialisation, hence the look at the very
  // first line.
  EXPECT_EQ(cap.texts().front(), "[Yodo1Mas]  NoCode OnSdkInitializedEvent, success:True, error: ");
  EXPECT_TRUE(cap.contains("[Yodo1Mas]  NoCode The initialization has succeeded"));
  // All these loads are already under way when the initialisation is reported, without any call
  // from the game.
  EXPECT_TRUE(sdk().rewardedVideo().isLoading());
  EXPECT_TRUE(sdk().interstitial().isLoading());
  EXPECT_TRUE(sdk().rewardedInterstitial().isLoading());
  EXPECT_FALSE(sdk().appOpen().isLoading()) << "app-open advertisements are off";
  ASSERT_TRUE(provider->CheckBannerIsAvailable());
  EXPECT_EQ(provider->bannerAdView()->size(), BannerSize::Adaptive);
  EXPECT_EQ(provider->bannerAdView()->position(), BannerPosition::Bottom | BannerPosition::HorizontalCenter);

  testing_support::runSeconds(e, 1.5);
  // Fixes the order too: banner, video, interstitial, then rewarded interstitial.
  EXPECT_EQ(saidOf({"Banner Ad Loaded", "[Yodo1 Mas] OnRewardAdLoadedEvent event received",
                    "[Yodo1 Mas] OnInterstitialAdLoadedEvent event received",
                    "[Yodo1 Mas] OnRewardedInterstitialAdLoadedEvent event received"}),
            (std::vector<std::string>{"Banner Ad Loaded", "[Yodo1 Mas] OnRewardAdLoadedEvent event received",
                                      "[Yodo1 Mas] OnInterstitialAdLoadedEvent event received",
                                      "[Yodo1 Mas] OnRewardedInterstitialAdLoadedEvent event received"}));
  // A loaded banner shows by itself; nothing here asked for it.
  EXPECT_TRUE(provider->bannerAdView()->isVisible());
  EXPECT_TRUE(cap.errors().empty());
}

// Account, its privacy row, and the address handed to the network.
struct PrivacyRow {
  const char* settings;
  std::string expected;
};

void PrintTo(const PrivacyRow& r, std::ostream* os) { *os << r.settings; }

class PrivacyAddress : public AdsTest, public ::testing::WithParamInterface<PrivacyRow> {};

TEST_P(PrivacyAddress, FollowsTheAccountAndItsRow) {
  // Every row also sets a custom address, so a row that expects an empty one proves that the
  // custom address is used only where the row selects it.
  start(std::string(GetParam().settings) + "\nenableYodoAppOpenAD = false\ncustomYodoAdPrivacyPolicy = \"https://own.example\"");
  EXPECT_EQ(provider->privacyPolicyLink(), GetParam().expected);
  EXPECT_EQ(sdk().buildConfig().privacyPolicyUrl, GetParam().expected);
}

// Account 0 goes by the Google Play row and account 1 by the App Store row. Value 3 picks the
// custom address for both, a row without an address gives an empty one, as 7 does for account 0,
// and account 2 gives an empty one even with 3.
INSTANTIATE_TEST_SUITE_P(
    Rows, PrivacyAddress,
    ::testing::Values(
        PrivacyRow{"accountName = 0", build_settings::kAdPrivacyPolicyVarnelUrl},
        PrivacyRow{"accountName = 0\nyodoAdGooglePlayPrivacyPolicyAccount = 1", build_settings::kAdPrivacyPolicyQuorrinUrl},
        PrivacyRow{"accountName = 0\nyodoAdGooglePlayPrivacyPolicyAccount = 2", build_settings::kAdPrivacyPolicyMellickUrl},
        PrivacyRow{"accountName = 0\nyodoAdGooglePlayPrivacyPolicyAccount = 3", "https://own.example"},
        PrivacyRow{"accountName = 0\nyodoAdGooglePlayPrivacyPolicyAccount = 7", ""},
        PrivacyRow{"accountName = 1", build_settings::kAdPrivacyPolicyAccount1Url},
        PrivacyRow{"accountName = 1\nyodoAdAppStorePrivacyPolicyAccount = 1", ""},
        PrivacyRow{"accountName = 1\nyodoAdAppStorePrivacyPolicyAccount = 2", ""},
        PrivacyRow{"accountName = 1\nyodoAdAppStorePrivacyPolicyAccount = 3", "https://own.example"},
        PrivacyRow{"accountName = 2\nyodoAdGooglePlayPrivacyPolicyAccount = 3", ""}));

TEST_F(MediationProvider, AFailedInitialisationIsLoggedAndNothingIsLoadedOrTriedAgain) {
  AdNetworkProfile p;
  p.initFails = true;
  start(kGooglePlay, p);
  // Five seconds leave room for a retry, which would add lines to the exact list compared next.
  testing_support::runSeconds(e, 5);
  EXPECT_EQ(cap.texts(), (std::vector<std::string>{
                             "[Yodo1Mas]  NoCode OnSdkInitializedEvent, success:False, error: code: 1002, message: "
                             "The ad network could not be reached",
                             "Failed to Initialize  Yodo AD"}));
  EXPECT_FALSE(provider->isInitialized());
  EXPECT_FALSE(sdk().isInitialized());
  EXPECT_FALSE(provider->CheckBannerIsAvailable());
  cap.clear();
  am->ShowInterstitial();
  // The callback fails the test if it is called: without a network no reward may be granted.
  am->ShowRewardAd([](const std::string&) { ADD_FAILURE(); });
  am->ShowBanner();
  EXPECT_FALSE(am->CheckRewardIsAvailable());
  // Three show calls and one check leave only two lines, because the rewarded calls say nothing
  // when no advertisement can come.
  EXPECT_EQ(cap.texts(), (std::vector<std::string>{"[Yodo1Mas]  NoCode Interstitial ad has not been cached.",
                                                   "AdsManager : Loading Banner Ad... AdsManager (YodoAdsProvider)"}));
  testing_support::runSeconds(e, 1);
  EXPECT_FALSE(covered());
}

TEST_F(MediationProvider, WithAccountNoneTheProviderIsAttachedButTouchesNothing) {
  start("accountName = \"None\"");
  ASSERT_NE(provider, nullptr);
  testing_support::runSeconds(e, 2);
  EXPECT_FALSE(sdk().isInitialized());
  // No handlers on the network's events means that nothing it does later could reach the provider.
  EXPECT_EQ(sdk().onInitialized.handlerCount(), 0u);
  EXPECT_EQ(sdk().interstitial().onClosed.handlerCount(), 0u);
  EXPECT_EQ(sdk().rewardedVideo().onRewardEarned.handlerCount(), 0u);
  EXPECT_TRUE(cap.lines().empty());
  provider->HideBanner();
  provider->DestroyBanner();
  // One line for each of the two calls, and none from the two seconds before them.
  ASSERT_EQ(cap.lines().size(), 2u);
  for (const auto& l : cap.lines()) {
    EXPECT_EQ(l.text, "No Account Selected!");
    EXPECT_EQ(l.level, log::Level::Info) << "the provider says it at information level";
  }

  // The focus rule does not look at the account: it asks a network that was never started.
  cap.clear();
  focusRoundTrip();
  testing_support::runSeconds(e, 0.2);
  // Losing and regaining the focus still asks for a load, and the network refuses it because it
  // was never initialised.
  EXPECT_EQ(cap.texts(), (std::vector<std::string>{
                             "My Log: Loading App Open Ad...",
                             "[Yodo1 Mas] OnAppOpenAdLoadFailedEvent event received with error: code: 1001, message: "
                             "The SDK is not initialized"}));
}

TEST_F(MediationProvider, EventHandlersAttachOnTheFirstFrameAndInterstitialOnesLeaveOnDisable) {
  start(kNoAppOpen);
  // Right after the start no frame has run yet, so the handlers are still missing.
  EXPECT_EQ(sdk().interstitial().onClosed.handlerCount(), 0u);
  e.frame(kFrame);
  EXPECT_EQ(sdk().interstitial().onClosed.handlerCount(), 1u);
  EXPECT_EQ(sdk().rewardedVideo().onRewardEarned.handlerCount(), 1u);
  EXPECT_EQ(sdk().rewardedInterstitial().onRewardEarned.handlerCount(), 1u);
  EXPECT_EQ(sdk().appOpen().onLoaded.handlerCount(), 0u) << "app-open handlers wait for the first app-open load";
  // Disabling takes off only the interstitial handlers. The rewarded ones stay attached, so a
  // reward can still arrive while the provider is disabled.
  provider->setEnabled(false);
  EXPECT_EQ(sdk().interstitial().onClosed.handlerCount(), 0u);
  EXPECT_EQ(sdk().interstitial().onLoaded.handlerCount(), 0u);
  EXPECT_EQ(sdk().rewardedVideo().onRewardEarned.handlerCount(), 1u);
  EXPECT_EQ(sdk().rewardedInterstitial().onClosed.handlerCount(), 1u);
}

// Banners.

TEST_F(MediationProvider, LoadingABannerAgainReplacesTheOldViewFirst) {
  start(kNoAppOpen);
  runUntil([&] { return cap.contains("Banner Ad Loaded"); }, 2, "the first banner");
  // Two loads in a row: the second replaces a view that is still loading. With the banner from the
  // start that makes three loads but only two loaded lines.
  provider->LoadBannerAD();
  provider->LoadBannerAD();
  testing_support::runSeconds(e, 1);
  EXPECT_EQ(said("Banner Ad Loaded"), 2u) << "the view replaced while loading never reports";
  EXPECT_TRUE(provider->bannerAdView()->isVisible());
}

TEST_F(MediationProvider, BannerAtTopRemovesTheBannerAndTopAppliesToTheNextOneLoaded) {
  start(kNoAppOpen);
  runUntil([&] { return cap.contains("Banner Ad Loaded"); }, 2, "the banner");
  cap.clear();
  // Removes the banner, changes the placement, then asks for a banner to be shown. The show loads
  // nothing, so the log ends with its line and no view exists until LoadBannerAD is called.
  am->ShowBannerAtTop();
  EXPECT_EQ(cap.texts(), (std::vector<std::string>{"Destroy Banner", "Banner AD Destroyed successfully!",
                                                   "AdsManager : Loading Banner Ad... AdsManager (YodoAdsProvider)"}));
  EXPECT_FALSE(provider->CheckBannerIsAvailable()) << "the show after the removal finds no banner";
  EXPECT_EQ(am->bannerPlacement, AdsManager::BannerPlacement::Top);
  provider->LoadBannerAD();
  // The view takes its position from the placement at the time it is loaded.
  EXPECT_EQ(provider->bannerAdView()->position(), BannerPosition::Top | BannerPosition::HorizontalCenter);
  testing_support::runSeconds(e, 1);
  EXPECT_EQ(provider->bannerAdView()->rect().y, 0);
}

TEST_F(MediationProvider, ALoadedBannerHidesShowsAgainAndMovesToTheBottomEdge) {
  start(std::string(kNoAppOpen) + "\nbannerPlacement = \"Top\"");
  ASSERT_TRUE(runUntil([&] { return cap.contains("Banner Ad Loaded"); }, 2, "the banner"));
  const AdRect top = provider->bannerAdView()->rect();
  ASSERT_EQ(top.y, 0);
  // Compares the whole list of visible banners, so a second one left on the screen would be
  // noticed.
  ASSERT_EQ(sdk().visibleBanners(), std::vector<AdRect>{top});

  cap.clear();
  am->HideBanner();
  EXPECT_EQ(cap.texts(), std::vector<std::string>{"Hiding..."});
  // Hiding keeps the view and its loaded banner, which is why the next call can show it again at
  // the same place without a load.
  EXPECT_FALSE(provider->bannerAdView()->isVisible());
  EXPECT_TRUE(sdk().visibleBanners().empty());
  am->ShowHideBanner();
  EXPECT_TRUE(provider->bannerAdView()->isVisible());
  EXPECT_EQ(sdk().visibleBanners(), std::vector<AdRect>{top});

  cap.clear();
  am->ShowBannerAtBottom();
  EXPECT_EQ(cap.texts(), (std::vector<std::string>{"Destroy Banner", "Banner AD Destroyed successfully!",
                                                   "AdsManager : Loading Banner Ad... AdsManager (YodoAdsProvider)"}));
  // The old banner leaves the screen during the call itself, so the two edges are never covered
  // together.
  EXPECT_TRUE(sdk().visibleBanners().empty()) << "the top banner is gone";
  EXPECT_EQ(am->bannerPlacement, AdsManager::BannerPlacement::Bottom);
  provider->LoadBannerAD();
  EXPECT_EQ(provider->bannerAdView()->position(), BannerPosition::Bottom | BannerPosition::HorizontalCenter);
  ASSERT_TRUE(runUntil([&] { return provider->bannerAdView()->isVisible(); }, 2, "the bottom banner"));
  const AdRect bottom = provider->bannerAdView()->rect();
  // Position plus height must give 1280, the lower edge of the screen here; a banner 100 high, for
  // example, would have to start at 1180.
  EXPECT_EQ(bottom.y + bottom.h, 1280) << "on the lower edge";
  EXPECT_EQ(sdk().visibleBanners(), std::vector<AdRect>{bottom});
}

class BannerMode : public AdsTest, public ::testing::WithParamInterface<const char*> {};

// Three of the four requests stay silent; the one line expected comes from HideBanner, which logs
// before it matters whether there is a view.
TEST_P(BannerMode, WithoutAutomaticBannerThereIsNoViewAndBannerRequestsDoNothing) {
  start(std::string(kNoAppOpen) + "\ngameBanner = " + GetParam());
  testing_support::runSeconds(e, 1.5);
  EXPECT_FALSE(provider->CheckBannerIsAvailable());
  cap.clear();
  EXPECT_FALSE(provider->ShowBannerAd({}, {}, {}));
  provider->ShowHideBanner();
  provider->DestroyBanner();
  provider->HideBanner();
  EXPECT_EQ(cap.texts(), std::vector<std::string>{"Hiding..."});
}

// Manual, disabled, and a stored 0 that names no choice.
INSTANTIATE_TEST_SUITE_P(Modes, BannerMode, ::testing::Values("2", "3", "0"));

TEST_F(MediationProvider, ABannerWithoutFillIsLoggedWithItsErrorAndNotRequestedAgain) {
  AdNetworkProfile p;
  p.banner.fill = false;
  start(kNoAppOpen, p);
  // Five seconds are far more than a load takes, so a repeated request would show up as a second
  // line.
  testing_support::runSeconds(e, 5);
  EXPECT_EQ(said("[Yodo1 Mas] OnBannerAdFailedToLoadEvent event received with error: code: 2001, message: No ad "
                 "available to show (no fill)"),
            1u);
  EXPECT_TRUE(provider->CheckBannerIsAvailable()) << "the view stays, unloaded";
}

// Interstitials.

TEST_F(MediationProvider, TheNotLoadedInterstitialCheckRequestsALoadOnEveryCall) {
  AdNetworkProfile p;
  p.interstitial.fill = false;
  // Without latency a load fails by the next frame, so each check below can be matched with
  // exactly one failure.
  p.interstitial.latency = 0;
  start(kNoAppOpen, p);
  runUntil([&] { return provider->isInitialized(); }, 2, "initialisation");
  // Delivers the failure of the load that the initialisation itself started, the first of the four
  // counted at the end.
  e.frame(kFrame);
  const std::string failed =
      "[Yodo1 Mas] OnInterstitialAdLoadFailedEvent event received with error: code: 2001, message: No ad available "
      "to show (no fill)";
  ASSERT_EQ(said(failed), 1u) << "the load of the initialisation";
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(am->CheckInterstitialIsAvailable());
    e.frame(kFrame);
  }
  EXPECT_EQ(said("[Yodo1 Mas] Yodo Interstitial is not Loaded"), 3u);
  // One failure from the initialisation and one for each of the three checks: the check is not a
  // plain question, it starts a load whenever nothing is loaded.
  EXPECT_EQ(said(failed), 4u);
}

TEST_F(MediationProvider, AShownInterstitialCallsCompleteOnCloseClearsTheCallbacksAndLoadsTheNext) {
  start(kNoAppOpen);
  runUntil([&] { return sdk().interstitial().isLoaded(); }, 3, "an interstitial");
  EXPECT_TRUE(am->CheckInterstitialIsAvailable());
  EXPECT_TRUE(cap.contains("[Yodo1 Mas] Yodo Interstitial is Loaded"));
  std::vector<std::string> got;
  // Each callback writes its own word in front of the text, so the list shows which of the three
  // ran, in what order and how often.
  am->ShowInterstitial([&](const std::string& s) { got.push_back("complete " + s); },
                       [&](const std::string& s) { got.push_back("skipped " + s); },
                       [&](const std::string& s) { got.push_back("failed " + s); }, "placement");
  EXPECT_TRUE(provider->adUnitShowing());
  waitForAd(AdFormat::Interstitial);
  EXPECT_TRUE(cap.contains("[Yodo1 Mas] OnInterstitialAdOpenedEvent event received"));
  closeAd();
  EXPECT_TRUE(cap.contains("[Yodo1 Mas] OnInterstitialAdClosedEvent event received"));
  // Only the complete callback runs, and not before the close.
  EXPECT_EQ(got, std::vector<std::string>{"complete Interstitial Shown"});
  EXPECT_TRUE(sdk().interstitial().isLoading()) << "the next one is requested";

  // A second one without callbacks: nothing stale is called.
  runUntil([&] { return sdk().interstitial().isLoaded(); }, 3, "the next interstitial");
  // If the first call's callbacks were still held, this close would add a second entry to the
  // list.
  am->ShowInterstitial();
  waitForAd(AdFormat::Interstitial);
  closeAd();
  EXPECT_EQ(got.size(), 1u);
  EXPECT_TRUE(sdk().interstitial().isLoading());
}

TEST_F(MediationProvider, AnInterstitialThatFailsToOpenIsRequestedAgainAndItsCallbacksAreNotCalled) {
  AdNetworkProfile p;
  p.interstitial.openFails = true;
  start(kNoAppOpen, p);
  runUntil([&] { return sdk().interstitial().isLoaded(); }, 3, "an interstitial");
  // Only the complete callback is given; an interstitial that was never seen must not report
  // itself as shown.
  am->ShowInterstitial([](const std::string&) { ADD_FAILURE(); });
  runUntil([&] { return sdk().interstitial().isLoading(); }, 1, "the new request");
  EXPECT_TRUE(cap.contains(
      "[Yodo1 Mas] OnInterstitialAdOpenFailedEvent event received with error: code: 3003, message: The ad could not "
      "be shown"));
  EXPECT_TRUE(provider->adUnitShowing()) << "a failed open leaves the mark set";
}

// The ad-unit-showing mark.

TEST_F(MediationProvider, TheShowingMarkClearsTwoSecondsAfterTheClose) {
  start(kNoAppOpen);
  runUntil([&] { return sdk().interstitial().isLoaded(); }, 3, "an interstitial");
  EXPECT_FALSE(provider->adUnitShowing());
  am->ShowInterstitial();
  waitForAd(AdFormat::Interstitial);
  // Three seconds on the screen are longer than the two-second delay, so the mark would be gone by
  // now if the time ran from the opening.
  testing_support::runSeconds(e, 3);
  EXPECT_TRUE(provider->adUnitShowing()) << "still on screen";
  ASSERT_TRUE(sdk().closeAd());
  // Waits for the provider to hear of the close, because the two seconds are counted from that
  // event. The checks at 1.9 and 2.1 s then lie just before and just after the moment.
  runUntil([&] { return cap.contains("[Yodo1 Mas] OnInterstitialAdClosedEvent event received"); }, 1, "the close");
  testing_support::runSeconds(e, 1.9);
  EXPECT_TRUE(provider->adUnitShowing());
  testing_support::runSeconds(e, 0.2);
  EXPECT_FALSE(provider->adUnitShowing());
}

// Rewarded advertisements.

TEST_F(MediationProvider, WithBothRewardedKindsLoadedTheRewardedInterstitialIsShown) {
  // Both kinds have to be loaded before the show, or the choice between them would not be tested.
  start(kNoAppOpen);
  runUntil([&] { return sdk().rewardedVideo().isLoaded() && sdk().rewardedInterstitial().isLoaded(); }, 3,
           "both rewarded kinds");
  EXPECT_TRUE(am->CheckRewardIsAvailable());
  std::vector<std::string> got;
  am->ShowRewardAd([&](const std::string& s) { got.push_back(s); });
  EXPECT_TRUE(provider->adUnitShowing());
  waitForAd(AdFormat::RewardedInterstitial);
  EXPECT_TRUE(sdk().rewardedVideo().isLoaded()) << "the video stays for next time";
  runUntil([&] { return sdk().screen().rewardEarned; }, 10, "the reward");
  // The network marks the reward as earned first; the callback follows with the next frame at the
  // latest.
  e.frame(kFrame);
  EXPECT_EQ(got, std::vector<std::string>{"Reward received"});
  EXPECT_TRUE(cap.contains("[Yodo1 Mas] OnRewardedInterstitialAdEarnedEvent event received"));
  closeAd();
  EXPECT_TRUE(cap.contains("[Yodo1 Mas] OnRewardedInterstitialAdClosedEvent event received"));
  EXPECT_TRUE(sdk().rewardedInterstitial().isLoading());
  // The reward is paid out when it is earned; the close that follows must not pay it a second
  // time.
  EXPECT_EQ(got.size(), 1u);
}

TEST_F(MediationProvider, ARewardedVideoClosedBeforeTheRewardCallsNothingRequestsAnotherAndKeepsTheMark) {
  AdNetworkProfile p;
  // Without fill and with a latency of 30 s the rewarded interstitial is out of the way for the
  // whole test, so the provider falls back on the video.
  p.rewardedInterstitial.fill = false;
  p.rewardedInterstitial.latency = 30;
  start(kNoAppOpen, p);
  runUntil([&] { return sdk().rewardedVideo().isLoaded(); }, 3, "a rewarded video");
  am->ShowRewardAd([](const std::string&) { ADD_FAILURE() << "no reward was earned"; });
  waitForAd(AdFormat::RewardedVideo);
  // One second is too short to earn the reward, which makes this an early close.
  testing_support::runSeconds(e, 1);
  closeAd();
  EXPECT_TRUE(cap.contains("[Yodo1 Mas] OnRewardAdClosedEvent event received"));
  EXPECT_FALSE(cap.contains("[Yodo1 Mas] OnRewardAdEarnedEvent event received"));
  EXPECT_TRUE(sdk().rewardedVideo().isLoading());
  // Waits well past the two seconds after which other closes clear the mark: an early close of the
  // video starts no such delay.
  testing_support::runSeconds(e, 5);
  EXPECT_TRUE(provider->adUnitShowing()) << "only a close or reward event clears it";
}

TEST_F(MediationProvider, NoRewardedAdReadyAnswersFalseAndTheCheckRequestsAVideo) {
  AdNetworkProfile p;
  // With 30 s of latency both kinds are still loading whenever the test asks for them.
  p.rewardedVideo.latency = 30;
  p.rewardedInterstitial.latency = 30;
  start(kNoAppOpen, p);
  runUntil([&] { return provider->isInitialized(); }, 2, "initialisation");
  cap.clear();
  EXPECT_FALSE(provider->ShowRewardedAd([](const std::string&) { ADD_FAILURE(); }, {}, {}));
  EXPECT_TRUE(cap.lines().empty()) << "nothing is logged";
  EXPECT_FALSE(am->CheckRewardIsAvailable());
  EXPECT_TRUE(sdk().rewardedVideo().isLoading());
  // A refused show must not set the mark, or app-open advertisements would be kept away with
  // nothing on the screen.
  EXPECT_FALSE(provider->adUnitShowing());
}

// Every event the provider handles: the line it logs and whether it asks the
// network for the next advertisement of that kind, seen on the frame the
// event comes.
enum class Step { Loaded, LoadFailed, Opened, OpenFailed, Closed, RewardEarned };

struct EventRow {
  const char* name;
  AdFormat format;
  Step step;
  std::string line;
  bool asksAgain;
};

void PrintTo(const EventRow& r, std::ostream* os) { *os << r.name; }

class ProviderEvent : public AdsTest, public ::testing::WithParamInterface<EventRow> {
 protected:
  // Not meant for banners, which have a view instead of a full-screen advertisement: the default
  // case would hand back the interstitial.
  FullScreenAd& fullScreen(AdFormat f) {
    switch (f) {
      case AdFormat::RewardedVideo: return sdk().rewardedVideo();
      case AdFormat::RewardedInterstitial: return sdk().rewardedInterstitial();
      case AdFormat::AppOpen: return sdk().appOpen();
      default: return sdk().interstitial();
    }
  }
  // Deals with the banner first, since fullScreen cannot; a banner without a view counts as not
  // loading.
  bool requestUnderWay(AdFormat f) {
    if (f == AdFormat::Banner) return provider->bannerAdView() && provider->bannerAdView()->isLoading();
    return fullScreen(f).isLoading();
  }
};

TEST_P(ProviderEvent, LogsItsLineAndAsksForTheNextAdOnlyWhereItShould) {
  const EventRow& r = GetParam();
  AdNetworkProfile p;
  // A failure is set only for the kind under test, so the other kinds load and open as usual
  // beside it.
  if (r.step == Step::LoadFailed) p.kind(r.format).fill = false;
  if (r.step == Step::OpenFailed) p.kind(r.format).openFails = true;
  // The video is shown only while no rewarded interstitial is ready.
  if (r.format == AdFormat::RewardedVideo) p.rewardedInterstitial.latency = 30;
  // App-open advertisements show themselves at start; the others are asked for.
  const bool appOpen = r.format == AdFormat::AppOpen;
  // App-open rows need settings with that kind switched on; for the others it stays off, so no
  // advertisement at start gets in front of the one tested.
  start(appOpen ? kGooglePlay : kNoAppOpen, p);
  ASSERT_NE(provider, nullptr);
  // Loaded and LoadFailed come from the loads the initialisation starts. The other steps need an
  // advertisement on the screen, or at least an attempt to open one.
  const bool shown = r.step != Step::Loaded && r.step != Step::LoadFailed;
  if (shown && !appOpen) {
    FullScreenAd& ad = fullScreen(r.format);
    ASSERT_TRUE(runUntil([&] { return ad.isLoaded(); }, 3, "the advertisement"));
    if (r.format == AdFormat::Interstitial) am->ShowInterstitial();
    else am->ShowRewardAd();
  }
  // Only the closing step ends the advertisement. For RewardEarned it stays open, and the wait
  // below is long enough for the reward to come.
  if (r.step == Step::Closed) {
    ASSERT_TRUE(waitForAd(r.format));
    ASSERT_TRUE(sdk().closeAd());
  }
  // Stops as soon as the line appears, so the request is looked for right at the event. Later the
  // answer could differ: the network loads a failed video again by itself, which would look like a
  // request from the provider.
  ASSERT_TRUE(runUntil([&] { return said(r.line) > 0; }, 10, r.name));
  EXPECT_EQ(said(r.line), 1u);
  EXPECT_EQ(requestUnderWay(r.format), r.asksAgain) << (r.asksAgain ? "no new request" : "an unwanted request");
  EXPECT_TRUE(cap.errors().empty());
}

const char* const kNoFill = "code: 2001, message: No ad available to show (no fill)";
const char* const kCannotShow = "code: 3003, message: The ad could not be shown";

// Builds the provider's usual line: OnRewardAdLoadedEvent gives "[Yodo1 Mas] OnRewardAdLoadedEvent
// event received", and the second form adds " with error: " and the error text.
std::string mas(const std::string& event) { return "[Yodo1 Mas] " + event + " event received"; }
std::string mas(const std::string& event, const char* error) { return mas(event) + " with error: " + error; }

// Every close of a full-screen kind asks for the next advertisement. After a failed load only the
// rewarded interstitial does so, and after a failed opening only the interstitial and the video.
INSTANTIATE_TEST_SUITE_P(
    Rows, ProviderEvent,
    ::testing::Values(
        EventRow{"InterstitialLoaded", AdFormat::Interstitial, Step::Loaded, mas("OnInterstitialAdLoadedEvent"), false},
        EventRow{"InterstitialLoadFailed", AdFormat::Interstitial, Step::LoadFailed,
                 mas("OnInterstitialAdLoadFailedEvent", kNoFill), false},
        EventRow{"InterstitialOpened", AdFormat::Interstitial, Step::Opened, mas("OnInterstitialAdOpenedEvent"), false},
        EventRow{"InterstitialOpenFailed", AdFormat::Interstitial, Step::OpenFailed,
                 mas("OnInterstitialAdOpenFailedEvent", kCannotShow), true},
        EventRow{"InterstitialClosed", AdFormat::Interstitial, Step::Closed, mas("OnInterstitialAdClosedEvent"), true},
        EventRow{"VideoLoaded", AdFormat::RewardedVideo, Step::Loaded, mas("OnRewardAdLoadedEvent"), false},
        // The network retries a failed video by itself, later.
        EventRow{"VideoLoadFailed", AdFormat::RewardedVideo, Step::LoadFailed,
                 mas("OnRewardAdLoadFailedEvent", kNoFill), false},
        EventRow{"VideoOpened", AdFormat::RewardedVideo, Step::Opened, mas("OnRewardAdOpenedEvent"), false},
        EventRow{"VideoOpenFailed", AdFormat::RewardedVideo, Step::OpenFailed,
                 mas("OnRewardAdOpenFailedEvent", kCannotShow), true},
        EventRow{"VideoClosed", AdFormat::RewardedVideo, Step::Closed, mas("OnRewardAdClosedEvent"), true},
        EventRow{"VideoRewardEarned", AdFormat::RewardedVideo, Step::RewardEarned, mas("OnRewardAdEarnedEvent"),
                 false},
        EventRow{"RewardedInterstitialLoaded", AdFormat::RewardedInterstitial, Step::Loaded,
                 mas("OnRewardedInterstitialAdLoadedEvent"), false},
        EventRow{"RewardedInterstitialLoadFailed", AdFormat::RewardedInterstitial, Step::LoadFailed,
                 mas("OnRewardedInterstitialAdLoadFailedEvent", kNoFill), true},
        EventRow{"RewardedInterstitialOpened", AdFormat::RewardedInterstitial, Step::Opened,
                 mas("OnRewardedInterstitialAdOpenedEvent"), false},
        EventRow{"RewardedInterstitialOpenFailed", AdFormat::RewardedInterstitial, Step::OpenFailed,
                 mas("OnRewardedInterstitialAdOpenFailedEvent", kCannotShow), false},
        EventRow{"RewardedInterstitialClosed", AdFormat::RewardedInterstitial, Step::Closed,
                 mas("OnRewardedInterstitialAdClosedEvent"), true},
        EventRow{"RewardedInterstitialRewardEarned", AdFormat::RewardedInterstitial, Step::RewardEarned,
                 mas("OnRewardedInterstitialAdEarnedEvent"), false},
        // Said only when the first one shows at start.
        EventRow{"AppOpenLoaded", AdFormat::AppOpen, Step::Loaded, mas("OnAppOpenAdLoadedEvent"), false},
        EventRow{"AppOpenLoadFailed", AdFormat::AppOpen, Step::LoadFailed, mas("OnAppOpenAdLoadFailedEvent", kNoFill),
                 false},
        EventRow{"AppOpenOpened", AdFormat::AppOpen, Step::Opened, mas("OnAppOpenAdOpenedEvent"), false},
        EventRow{"AppOpenOpenFailed", AdFormat::AppOpen, Step::OpenFailed,
                 mas("OnAppOpenAdOpenFailedEvent", kCannotShow), false},
        EventRow{"AppOpenClosed", AdFormat::AppOpen, Step::Closed, mas("OnAppOpenAdClosedEvent"), true},
        EventRow{"BannerLoaded", AdFormat::Banner, Step::Loaded, "Banner Ad Loaded", false},
        EventRow{"BannerLoadFailed", AdFormat::Banner, Step::LoadFailed,
                 mas("OnBannerAdFailedToLoadEvent", kNoFill), false}),
    [](const auto& info) { return std::string(info.param.name); });

// App-open advertisements and the focus rule.

TEST_F(MediationProvider, TheFirstAppOpenAdThatLoadsIsShownAtStartAndNeverAgain) {
  start(kGooglePlay);
  waitForAd(AdFormat::AppOpen);
  // The load is asked for first, then reported, then shown, then opened; this is the order of the
  // whole first show.
  EXPECT_EQ(saidOf({"My Log: Loading App Open Ad...", "[Yodo1 Mas] OnAppOpenAdLoadedEvent event received",
                    "My Log: Show App Open Ad on Start...", "[Yodo1 Mas] OnAppOpenAdOpenedEvent event received"}),
            (std::vector<std::string>{"My Log: Loading App Open Ad...",
                                      "[Yodo1 Mas] OnAppOpenAdLoadedEvent event received",
                                      "My Log: Show App Open Ad on Start...",
                                      "[Yodo1 Mas] OnAppOpenAdOpenedEvent event received"}));
  EXPECT_TRUE(provider->checkFirstTimeOpen());
  closeAd();
  EXPECT_TRUE(cap.contains("[Yodo1 Mas] OnAppOpenAdClosedEvent event received"));
  EXPECT_EQ(said("My Log: Loading App Open Ad..."), 2u) << "the close asks for the next one";
  // Both conditions have to hold, or the focus changes below would show nothing for lack of an
  // advertisement or because of the mark, and prove nothing about the rule.
  runUntil([&] { return provider->isAppOpenAdLoaded() && !provider->adUnitShowing(); }, 5, "the next app-open ad");
  // An advertisement is ready and the mark is clear, yet nothing shows: isSceneSwitchedForAppOpen
  // was never set in this test.
  for (int i = 0; i < 3; ++i) {
    focusRoundTrip();
    testing_support::runSeconds(e, 1);
  }
  EXPECT_FALSE(covered());
  EXPECT_EQ(said("My Log: Show App Open Ad with application focus : True"), 0u);
  // Two loads were asked for and both completed, but the loaded line is written only with the show
  // at start.
  EXPECT_EQ(said("[Yodo1 Mas] OnAppOpenAdLoadedEvent event received"), 1u);
}

TEST_F(MediationProvider, AfterTheSplashSwitchEachFocusRegainShowsALoadedAppOpenAd) {
  start(kGooglePlay);
  // Set before the first advertisement has loaded, which is what stops the show at start; set
  // after it, one would already be on the screen.
  am->isSceneSwitchedForAppOpen = true;
  runUntil([&] { return provider->isAppOpenAdLoaded(); }, 3, "an app-open ad");
  testing_support::runSeconds(e, 0.5);
  EXPECT_FALSE(covered()) << "nothing at start once the switch has come";
  EXPECT_FALSE(cap.contains("[Yodo1 Mas] OnAppOpenAdLoadedEvent event received"));

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    focusRoundTrip();
    EXPECT_TRUE(provider->adUnitShowing());
    // Showing uses the loaded advertisement up, so the next round has to wait for a new one.
    EXPECT_FALSE(provider->isAppOpenAdLoaded());
    waitForAd(AdFormat::AppOpen);
    closeAd();
    // Waits for the mark as well as for the load, because a focus regained within two seconds of
    // the close would show nothing.
    runUntil([&] { return provider->isAppOpenAdLoaded() && !provider->adUnitShowing(); }, 5, "the next one");
  }
  // Each round has two focus gains, the one from the test and the one when the advertisement
  // closes. Two rounds must therefore give 2 lines, not 4.
  EXPECT_EQ(said("My Log: Show App Open Ad with application focus : True"), 2u)
      << "the focus the ad itself gives back shows nothing";
  EXPECT_FALSE(provider->checkFirstTimeOpen());
}

TEST_F(MediationProvider, FocusRegainsBeforeTheFirstLoadCompletesRequestOnlyLoadsAndAttachOnce) {
  AdNetworkProfile p;
  // Three seconds of latency keep the first load under way through both focus changes.
  p.appOpen.latency = 3;
  start(kGooglePlay, p);
  am->isSceneSwitchedForAppOpen = true;
  runUntil([&] { return provider->isInitialized(); }, 2, "initialisation");
  focusRoundTrip();
  focusRoundTrip();
  // One load from the initialisation and one for each of the two focus changes.
  EXPECT_EQ(said("My Log: Loading App Open Ad..."), 3u);
  // Each of the three loads passes the place where the handlers are attached; attached more than
  // once, a single event would be handled several times.
  EXPECT_EQ(sdk().appOpen().onLoaded.handlerCount(), 1u);
  EXPECT_EQ(sdk().appOpen().onClosed.handlerCount(), 1u);
  runUntil([&] { return provider->isAppOpenAdLoaded(); }, 5, "the app-open ad");
  // The load completes while the game already has the focus, and only regaining it shows an
  // advertisement, so the screen stays free.
  testing_support::runSeconds(e, 0.5);
  EXPECT_FALSE(covered());
}

TEST_F(MediationProvider, ARewardedAdClosedEarlyKeepsAppOpenAdsAwayUntilALaterClose) {
  AdNetworkProfile p;
  p.rewardedInterstitial.fill = false;
  // Keeps the rewarded interstitial from loading, so the video is the one shown and closed early.
  p.rewardedInterstitial.latency = 30;
  start(kGooglePlay, p);
  am->isSceneSwitchedForAppOpen = true;
  runUntil([&] { return provider->isAppOpenAdLoaded() && sdk().rewardedVideo().isLoaded(); }, 3, "the ads");
  am->ShowRewardAd();
  waitForAd(AdFormat::RewardedVideo);
  closeAd();
  // Three seconds are past the usual two-second delay; the app-open advertisement is loaded and
  // the focus returns, so only the mark can hold it back.
  testing_support::runSeconds(e, 3);
  focusRoundTrip();
  testing_support::runSeconds(e, 0.5);
  EXPECT_FALSE(covered());
  EXPECT_EQ(said("My Log: Show App Open Ad with application focus : True"), 0u);

  // An interstitial's close clears the mark two seconds later.
  runUntil([&] { return sdk().interstitial().isLoaded(); }, 3, "an interstitial");
  am->ShowInterstitial();
  waitForAd(AdFormat::Interstitial);
  closeAd();
  // 2.1 s is just past the delay begun by the interstitial's close, which clears the mark
  // whichever advertisement had set it.
  testing_support::runSeconds(e, 2.1);
  focusRoundTrip();
  waitForAd(AdFormat::AppOpen);
}

class RewardThenAppOpen : public AdsTest, public ::testing::WithParamInterface<AdFormat> {};

TEST_P(RewardThenAppOpen, TheRewardClearsTheShowingMarkTwoSecondsLaterSoAppOpenAdsComeBack) {
  // Only the kind under test comes in time.
  const bool video = GetParam() == AdFormat::RewardedVideo;
  AdNetworkProfile p;
  // Holds back the other rewarded kind for 30 s, so isRewardedAdLoaded can only mean the kind
  // under test and the manager has no choice to make.
  p.kind(video ? AdFormat::RewardedInterstitial : AdFormat::RewardedVideo).latency = 30;
  start(kGooglePlay, p);
  am->isSceneSwitchedForAppOpen = true;
  ASSERT_TRUE(runUntil([&] { return provider->isAppOpenAdLoaded() && sdk().isRewardedAdLoaded(); }, 3, "the ads"));
  am->ShowRewardAd();
  ASSERT_TRUE(waitForAd(GetParam()));
  // Closing before this point would be the early close, after which the video leaves the mark set.
  ASSERT_TRUE(runUntil([&] { return sdk().screen().rewardEarned; }, 10, "the reward"));
  closeAd();
  EXPECT_TRUE(provider->adUnitShowing()) << "the mark stays for two seconds";
  testing_support::runSeconds(e, 2.1);
  EXPECT_FALSE(provider->adUnitShowing());
  focusRoundTrip();
  EXPECT_TRUE(waitForAd(AdFormat::AppOpen));
  // Exactly one show for the focus change made here; the focus coming back from the rewarded
  // advertisement's close must not have shown one.
  EXPECT_EQ(said("My Log: Show App Open Ad with application focus : True"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RewardThenAppOpen,
                         ::testing::Values(AdFormat::RewardedVideo, AdFormat::RewardedInterstitial),
                         [](const auto& info) { return std::string(adFormatName(info.param)); });

TEST_F(MediationProvider, WithAppOpenOffFocusChangesDoNothing) {
  start(kNoAppOpen);
  // Sets the flag that allows shows on focus, so that the setting alone is left to explain why
  // nothing happens.
  am->isSceneSwitchedForAppOpen = true;
  testing_support::runSeconds(e, 2);
  focusRoundTrip();
  EXPECT_EQ(said("My Log: Loading App Open Ad..."), 0u);
  EXPECT_EQ(sdk().appOpen().onLoaded.handlerCount(), 0u);
}

TEST_F(MediationProvider, ASecondManagerAttachesNoSecondProvider) {
  start(kNoAppOpen);
  // The second scene brings its own manager while the first one lives on through the switch, as
  // the checks on it below need.
  ASSERT_TRUE(e.loadSceneFromText("[node name=\"AdsManager\"]\n[component type=\"AdsManager\"]\n" +
                                      std::string(kNoAppOpen),
                                  "again.scene", "Again"));
  testing_support::runSeconds(e, 2);
  EXPECT_EQ(am->object().getComponents<YodoAdsProvider>().size(), 1u);
  // Counted over both scenes: a second provider would have initialised the network again and
  // doubled the handlers, and each close would then be handled twice.
  EXPECT_EQ(said("[Yodo1Mas]  NoCode OnSdkInitializedEvent, success:True, error: "), 1u);
  EXPECT_EQ(sdk().interstitial().onClosed.handlerCount(), 1u);
}

}  // namespace
