// What the simulated ad network puts on screen: the full-screen ad above every
// scene, its named controls, the banner strip, and presses kept from the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/adsim/ad_sdk.h"
#include "platform/base/log.h"
#include "platform/core/object.h"
#include "platform/play/script.h"
#include "platform/services/device.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_controls.h"
#include "platform/ui/ui_graphics.h"
#include "render_fixture.h"

using namespace testing_support;
using plat::AdFormat;
using plat::AdSdk;
using plat::BannerPosition;
using plat::BannerSize;
using plat::FullScreenAd;

namespace {

// Sits in the game scene and writes down what reaches the game: the number of each button pressed
// and each focus change, in order. Tests compare whole lists, so an extra or repeated event fails
// them too.
class AdOverlayProbe : public plat::Component {
  PLAT_COMPONENT(AdOverlayProbe)
 public:
  void clicked(int which) { clicks.push_back(which); }
  std::vector<int> clicks;
  std::vector<bool> focus;

 protected:
  void onAppFocus(bool f) override { focus.push_back(f); }
};

}  // namespace

PLAT_REGISTER(AdOverlayProbe, b) { b.method("clicked", &AdOverlayProbe::clicked); }

namespace {

// Design pixels, with y running down from 0 to 1280. kMiddle lies on the upper edge of the Play
// button, kWorld on the ball in the upper half, and kBottomEdge where a bottom banner goes.
constexpr plat::Vec2 kMiddle{360, 640}, kWorld{360, 300}, kBottomEdge{360, 1230};
constexpr double kStep = 1.0 / 60.0;

// A game screen: a world button at the top half and a UI button covering the
// lower half, under a camera clearing to dark grey.
const std::string kGameScene = std::string(kCameraNode) + R"(
[node name="Probe"]
[component type="AdOverlayProbe"]
[node name="Ball"]
position = (0, 2.7, 0)
[component type="SpriteRenderer"]
sprite = res("red.svg")
[component type="BoxCollider2D"]
size = (2, 2)
[component type="SpriteButton"]
onClick = [call("Probe", "AdOverlayProbe.clicked", 2)]
[node name="Canvas"]
[component type="Canvas"]
sortOrder = 100
[node name="Play" parent="Canvas"]
[component type="RectTransform"]
anchorMin = (0, 0)
anchorMax = (1, 0.5)
sizeDelta = (0, 0)
[component type="Image"]
color = "#0000ff"
[component type="Button"]
onClick = [call("Probe", "AdOverlayProbe.clicked", 1)]
)";

class AdOverlayTest : public RenderTest {
 protected:
  // A derived fixture passes false when it has to set up the SDK before initialize() runs.
  explicit AdOverlayTest(bool initialise = true) {
    load(kGameScene);
    // Belongs to the scene just loaded; a test that loads another one has to look the probe up
    // again.
    probe = engine.require("Probe").getComponent<AdOverlayProbe>();
    if (!initialise) return;
    sdk().initialize();
    runSeconds(engine, 1);
  }
  AdSdk& sdk() { return engine.service<AdSdk>(); }
  plat::Input& input() { return engine.service<plat::Input>(); }
  void open(FullScreenAd& ad) {
    ad.load();
    // Waits at most 600 frames of 1/60 s, which is 10 seconds, so a load that never ends fails
    // instead of hanging. The asserts here leave only open(), not the test that called it.
    for (int i = 0; i < 600 && !ad.isLoaded(); ++i) engine.frame(kStep);
    ASSERT_TRUE(ad.isLoaded());
    ad.show();
    runFrames(engine, 1);
    ASSERT_TRUE(sdk().screen().covered);
  }
  // The centre of a named object of the ad, in design pixels; a failure when
  // a press there would not reach it.
  plat::Vec2 centreOf(const std::string& name) {
    plat::Object& o = engine.require(name);
    const auto hit = engine.service<plat::Ui>().locate(o, {0, 0});
    if (!hit) {
      // A fatal assert needs a void function, so this records the failure and returns a point off
      // the screen.
      ADD_FAILURE() << name << " is not on a canvas";
      return {-1, -1};
    }
    const plat::Vec2 mid = (hit->box.min + hit->box.max) * 0.5f;
    const plat::Vec3 c = hit->box.toCanvas.transformPoint({mid.x, mid.y, 0});
    // The canvas counts y upwards and presses count it downwards: a centre at canvas y 1230 is
    // pressed at 50.
    const plat::Vec2 design{c.x, 1280 - c.y};
    // Tests press by position, so an object lying over the control would take the press; this
    // check reports it by name.
    EXPECT_EQ(input().targetAt(design).object(), &o) << name << " does not take a press at its centre";
    return design;
  }

  AdOverlayProbe* probe = nullptr;
};

TEST_F(AdOverlayTest, AFullScreenAdKeepsEveryPressFromTheGameUntilItCloses) {
  input().pressAt(kMiddle);
  input().pressAt(kWorld);
  // Shows first that both buttons answer at these points; otherwise the empty list below would
  // prove nothing.
  EXPECT_EQ(probe->clicks, (std::vector<int>{1, 2}));

  open(sdk().interstitial());
  probe->clicks.clear();
  for (plat::Vec2 p : {kMiddle, kWorld, kBottomEdge, plat::Vec2{5, 5}}) input().pressAt(p);
  runFrames(engine, 2);
  EXPECT_TRUE(probe->clicks.empty());
  EXPECT_TRUE(sdk().screen().covered);

  input().pressAt(centreOf("AdCloseButton"));
  EXPECT_TRUE(sdk().screen().covered);  // closes on the next frame
  runFrames(engine, 1);
  EXPECT_FALSE(sdk().screen().covered);
  EXPECT_EQ(engine.find("AdCloseButton"), nullptr);
  input().pressAt(kMiddle);
  EXPECT_EQ(probe->clicks, (std::vector<int>{1}));
}

TEST_F(AdOverlayTest, TheGamesFocusHandlersSeeTheAdOpenAndClose) {
  open(sdk().appOpen());
  EXPECT_EQ(probe->focus, (std::vector<bool>{false}));
  input().pressAt(centreOf("AdCloseButton"));
  runFrames(engine, 1);
  EXPECT_EQ(probe->focus, (std::vector<bool>{false, true}));
}

TEST_F(AdOverlayTest, TheWindowGoingAndComingBackWhileAnAdIsUpIsTheAds) {
  auto play = [&](const char* text) {
    return plat::playScript(engine, plat::parseScript(text, "focus.txt"), "focus.txt", kStep, [&] {
      engine.frame(kStep);
      return true;
    });
  };
  open(sdk().interstitial());
  ASSERT_EQ(play("hide\nshow\n"), 0);
  // Still only the loss from the ad opening: hide and show under it add nothing.
  EXPECT_EQ(probe->focus, (std::vector<bool>{false}));
  sdk().closeAd();
  runFrames(engine, 1);
  ASSERT_EQ(play("hide\nshow\n"), 0);
  // The close adds the first true, and the second hide and show add the last false and true.
  EXPECT_EQ(probe->focus, (std::vector<bool>{false, true, false, true}));
}

TEST_F(AdOverlayTest, TheAdCoversTheGameOnScreenAndGoesWithTheClose) {
  const plat::Picture before = frame();
  ASSERT_EQ(pixel(before, 360, 900), (Rgb{0, 0, 255}));
  ASSERT_EQ(pixel(before, 20, 20), kBackground);
  open(sdk().interstitial());
  const plat::Picture covered = frame();
  for (auto [x, y] : {std::pair{360, 900}, std::pair{20, 20}, std::pair{700, 1270}}) {
    EXPECT_NE(pixel(covered, x, y), pixel(before, x, y)) << x << "," << y;
  }
  sdk().closeAd();
  runFrames(engine, 1);
  const plat::Picture after = frame();
  EXPECT_EQ(pixel(after, 360, 900), (Rgb{0, 0, 255}));
  EXPECT_EQ(pixel(after, 20, 20), kBackground);
}

TEST_F(AdOverlayTest, ARewardedAdOffersSkipAndACountdownThenTheClose) {
  plat::AdNetworkProfile p;
  // Set before open() loads the ad, and short so that the whole countdown fits in the test.
  p.rewardedVideo.length = 3;
  sdk().setProfile(p);
  bool rewarded = false;
  plat::AdSubscription s = sdk().rewardedVideo().onRewardEarned.subscribe([&] { rewarded = true; });
  open(sdk().rewardedVideo());
  EXPECT_EQ(engine.find("AdCloseButton"), nullptr);
  ASSERT_NE(engine.find("AdSkipButton"), nullptr);
  auto* seconds = engine.require("AdCountdownSeconds").getComponent<plat::Text>();
  ASSERT_NE(seconds, nullptr);
  EXPECT_EQ(seconds->text(), "3");
  runSeconds(engine, 1.2);
  // About 1.8 of 3 seconds are left and the text rounds up, so it reads 2. The ring takes the
  // exact share, 0.6, and the 0.02 allows for 0.06 s, a few frames.
  EXPECT_EQ(seconds->text(), "2");
  auto* ring = engine.require("AdCountdownRing").getComponent<plat::Image>();
  EXPECT_NEAR(ring->fillAmount(), 1.8 / 3, 0.02);

  runSeconds(engine, 2);
  EXPECT_TRUE(rewarded);
  EXPECT_EQ(engine.find("AdSkipButton"), nullptr);
  EXPECT_EQ(engine.find("AdCountdown"), nullptr);
  ASSERT_NE(engine.find("AdCloseButton"), nullptr);
  EXPECT_TRUE(sdk().screen().covered);
}

TEST_F(AdOverlayTest, SkipClosesARewardedAdWithoutTheReward) {
  bool rewarded = false, closed = false;
  plat::AdSubscription r = sdk().rewardedInterstitial().onRewardEarned.subscribe([&] { rewarded = true; });
  plat::AdSubscription c = sdk().rewardedInterstitial().onClosed.subscribe([&] { closed = true; });
  open(sdk().rewardedInterstitial());
  input().pressAt(centreOf("AdSkipButton"));
  // Runs on well after the skip, so that a reward paid late would still be seen.
  runSeconds(engine, 10);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(rewarded);
  EXPECT_FALSE(sdk().screen().covered);
}

TEST_F(AdOverlayTest, AScriptTapsTheAdsControlsByNameButNotTheGameUnderIt) {
  open(sdk().interstitial());
  plat::log::Capture logged;
  // The tap on the close takes effect a frame later, so the wait has to come before the second tap
  // on Play.
  const auto commands = plat::parseScript("tap Play\ntap AdCloseButton\nwait 0.1\ntap Play\n", "ad.txt");
  const int code = plat::playScript(engine, commands, "ad.txt", kStep, [&] {
    engine.frame(kStep);
    return true;
  });
  // A tap blocked by the ad is logged with its line and does not make the script fail.
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(sdk().screen().covered);
  EXPECT_TRUE(logged.contains("ad.txt:1: \"Play\" is under an advertisement"));
  EXPECT_EQ(probe->clicks, (std::vector<int>{1}));  // the second tap only
}

TEST_F(AdOverlayTest, TheAdStaysAboveANewlyLoadedScene) {
  open(sdk().interstitial());
  load(kGameScene);
  runFrames(engine, 1);
  EXPECT_TRUE(sdk().screen().covered);
  ASSERT_NE(engine.find("AdCloseButton"), nullptr);
  auto* game = engine.require("Probe").getComponent<AdOverlayProbe>();
  input().pressAt(kMiddle);
  EXPECT_TRUE(game->clicks.empty());
  EXPECT_NE(pixel(frame(), 360, 900), (Rgb{0, 0, 255}));
}

TEST_F(AdOverlayTest, ABannerStripSitsAtItsEdgeAndHoldsThePressesOnIt) {
  auto view = sdk().createBanner(BannerSize::Adaptive, BannerPosition::Bottom | BannerPosition::HorizontalCenter);
  view->load();
  EXPECT_EQ(engine.find("AdBanner"), nullptr);
  runSeconds(engine, 1);
  ASSERT_TRUE(view->isVisible());
  ASSERT_NE(engine.find("AdBanner"), nullptr);
  // The strip's top edge is at 1280 - 112 = 1168, so 1230 is on it and 1150 is above it.
  const plat::Picture shown = frame();
  EXPECT_NE(pixel(shown, 360, 1230), (Rgb{0, 0, 255}));  // the strip, 112 px high
  EXPECT_EQ(pixel(shown, 360, 1150), (Rgb{0, 0, 255}));  // the game just above it
  input().pressAt(kBottomEdge);
  EXPECT_TRUE(probe->clicks.empty());
  input().pressAt({360, 1150});
  EXPECT_EQ(probe->clicks, (std::vector<int>{1}));

  view->hide();
  runFrames(engine, 1);
  EXPECT_EQ(engine.find("AdBanner"), nullptr);
  EXPECT_EQ(pixel(frame(), 360, 1230), (Rgb{0, 0, 255}));
  // No second load() is needed: hiding keeps the loaded banner.
  view->show();
  runFrames(engine, 1);
  EXPECT_NE(engine.find("AdBanner"), nullptr);
  view.reset();  // dropping the view removes it
  runFrames(engine, 1);
  EXPECT_EQ(engine.find("AdBanner"), nullptr);
}

TEST_F(AdOverlayTest, ABannerThatLoadsWhileAFullScreenAdShowsStaysBelowIt) {
  open(sdk().interstitial());
  const plat::Picture covered = frame();
  auto view = sdk().createBanner(BannerSize::Adaptive, BannerPosition::Top | BannerPosition::HorizontalCenter);
  view->load();
  runSeconds(engine, 1);
  ASSERT_TRUE(view->isVisible());
  const plat::Picture withBanner = frame();
  // All three points lie in the top 112 rows, where the banner would show if it were drawn above
  // the ad.
  for (auto [x, y] : {std::pair{300, 56}, std::pair{40, 100}, std::pair{680, 60}}) {
    EXPECT_EQ(pixel(withBanner, x, y), pixel(covered, x, y)) << x << "," << y;
  }
  EXPECT_EQ(input().targetAt(centreOf("AdCloseButton")).object(), engine.find("AdCloseButton"));
  sdk().closeAd();
  runFrames(engine, 1);
  EXPECT_NE(pixel(frame(), 300, 56), kBackground);  // the banner, uncovered
}

TEST_F(AdOverlayTest, TheBackKeyGoesToTheAdAndClosesItOnlyWhenItOffersTheClose) {
  input().keyDown(plat::Key::Escape);
  runFrames(engine, 1);
  EXPECT_TRUE(input().backKeyDown());  // the game's, with no ad up

  plat::AdNetworkProfile p;
  p.rewardedVideo.length = 2;
  sdk().setProfile(p);
  open(sdk().rewardedVideo());
  input().keyDown(plat::Key::Escape);
  runFrames(engine, 1);
  EXPECT_FALSE(input().backKeyDown());
  EXPECT_TRUE(sdk().screen().covered);  // still counting down

  // Together with the frames already run this passes the 2 seconds, after which the ad offers its
  // close.
  runSeconds(engine, 2.1);
  ASSERT_TRUE(sdk().screen().closeAvailable);
  input().keyDown(plat::Key::Escape);
  runFrames(engine, 1);
  // The frame that closes the ad still keeps the key, so one press cannot both close the ad and
  // act as back in the game.
  EXPECT_FALSE(input().backKeyDown());
  EXPECT_FALSE(sdk().screen().covered);
}

TEST_F(AdOverlayTest, ATouchUnderWayWhenTheAdOpensIsCancelled) {
  load(std::string(kCameraNode) + R"(
[node name="Canvas"]
[component type="Canvas"]
[node name="Volume" parent="Canvas"]
[component type="RectTransform"]
sizeDelta = (400, 40)
[component type="Image"]
[component type="Slider"]
minValue = 0
maxValue = 10
wholeNumbers = true
value = 2
)");
  auto& slider = engine.require("Volume").require<plat::Slider>();
  // Loaded ahead, so that show() can come while the finger is already down.
  sdk().interstitial().load();
  runSeconds(engine, 2);
  // The slider is 400 wide around 360 and so starts at 160; 0.3 of the way is x = 280, which gives
  // 3 on the scale of 0 to 10.
  input().pointerDown({160 + 0.3f * 400, 640});
  ASSERT_EQ(slider.value(), 3);
  sdk().interstitial().show();
  runFrames(engine, 1);
  ASSERT_TRUE(sdk().screen().covered);
  EXPECT_FALSE(input().pointerHeld());
  // At 0.9 of the way, a drag still under way would set 9.
  input().pointerMove({160 + 0.9f * 400, 640});
  input().pointerUp({160 + 0.9f * 400, 640});
  EXPECT_EQ(slider.value(), 3);
}

struct PrivacyCase {
  const char* name;
  bool dialogOn;
  bool answeredBefore;
  // The expected result: true only when the dialog is on and no answer was given before.
  bool asks;
  friend void PrintTo(const PrivacyCase& c, std::ostream* os) { *os << c.name; }
};

class AdPrivacyDialog : public AdOverlayTest, public ::testing::WithParamInterface<PrivacyCase> {
 protected:
  // The profile and the build config have to be in place before initialize(), so the base is told
  // not to call it. GetParam() already works here because the test framework sets the parameter
  // before it builds the fixture.
  AdPrivacyDialog() : AdOverlayTest(false) {
    plat::AdNetworkProfile p;
    p.privacyAnswered = GetParam().answeredBefore;
    p.initLatency = 0.5;
    sdk().setProfile(p);
    sdk().setBuildConfig({.userPrivacyDialog = GetParam().dialogOn,
                          .privacyPolicyUrl = "https://example.com/privacy",
                          .userAgreementUrl = ""});
    subs = sdk().onInitialized.subscribe([this](bool ok, const std::optional<plat::AdError>&) {
      initialisedAt = engine.time();
      EXPECT_TRUE(ok);
    });
  }
  plat::AdSubscription subs;
  // Negative until the SDK reports that it has started, so the sign tells whether that has
  // happened.
  double initialisedAt = -1;
};

TEST_P(AdPrivacyDialog, AsksOnlyWhenSwitchedOnAndNotAnsweredBefore) {
  sdk().initialize();
  // initialize() does not open the dialog itself; it appears in the next frame.
  EXPECT_FALSE(sdk().privacyDialogShown());
  runFrames(engine, 1);
  EXPECT_EQ(sdk().privacyDialogShown(), GetParam().asks);
  EXPECT_EQ(engine.find("AdPrivacyAgree") != nullptr, GetParam().asks);
  if (!GetParam().asks) {
    runSeconds(engine, 0.6);
    EXPECT_GT(initialisedAt, 0);
    // Without a dialog, starting up does not take the focus from the game.
    EXPECT_TRUE(probe->focus.empty());
    return;
  }
  EXPECT_EQ(probe->focus, (std::vector<bool>{false}));
  // It waits for the answer, and the game gets no press meanwhile.
  runSeconds(engine, 3);
  // Three seconds are six times the 0.5 s latency, so it is the unanswered dialog that holds the
  // start back.
  EXPECT_LT(initialisedAt, 0);
  sdk().initialize();  // the same request
  input().pressAt({360, 1200});
  input().pressAt(kWorld);
  EXPECT_TRUE(probe->clicks.empty());

  // The privacy address has a link, the empty agreement address none.
  input().pressAt(centreOf("AdPrivacyPolicyLink"));
  EXPECT_EQ(engine.service<plat::Device>().openedUrls(), (std::vector<std::string>{"https://example.com/privacy"}));
  EXPECT_EQ(engine.find("AdUserAgreementLink"), nullptr);
  // Opening the policy is not an answer, so the dialog stays.
  EXPECT_TRUE(sdk().privacyDialogShown());

  input().pressAt(centreOf("AdPrivacyAgree"));
  runFrames(engine, 1);
  const double agreedAt = engine.time();
  EXPECT_FALSE(sdk().privacyDialogShown());
  EXPECT_EQ(engine.find("AdPrivacyAgree"), nullptr);
  EXPECT_EQ(probe->focus, (std::vector<bool>{false, true}));
  runSeconds(engine, 0.6);
  // The latency counts from the answer, not from initialize(); two frames of 1/60 s are allowed
  // for the stepping.
  EXPECT_NEAR(initialisedAt - agreedAt, 0.5, 2.0 / 60);
  input().pressAt(kMiddle);
  EXPECT_EQ(probe->clicks, (std::vector<int>{1}));
}

INSTANTIATE_TEST_SUITE_P(Cases, AdPrivacyDialog,
                         ::testing::Values(PrivacyCase{"OnNotAnswered", true, false, true},
                                           PrivacyCase{"OnAnsweredBefore", true, true, false},
                                           PrivacyCase{"OffNotAnswered", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
