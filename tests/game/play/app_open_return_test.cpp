// App-open advertisements on a desktop: when the first one loads after the
// splash has moved on, it comes when the window returns from being minimised
// or hidden, never when keyboard focus moves between windows.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "gameplay_fixture.h"
#include "platform/adsim/ad_sdk.h"
#include "platform/base/log.h"
#include "platform/play/script.h"

namespace {

constexpr double kStep = 1.0 / 60;
constexpr const char* kShown = "My Log: Show App Open Ad with application focus : True";

// Consent at age 10, then long enough for the splash switch (5 s) and, after
// it, the app-open ad's load.
constexpr const char* kLaunch = "wait 0.5\ntap-at 400 670\ntap Continue\nwait 10\n";

struct Return {
  const char* name;
  const char* lines;
  size_t adsShown;
};

void PrintTo(const Return& c, std::ostream* os) { *os << c.name; }

const Return kReturns[] = {
    {"keyboard focus away and back three times",
     "focus lost\nwait 0.5\nfocus gained\nwait 1\nfocus lost\nfocus gained\nwait 1\nfocus lost\nwait 2\nfocus gained\n", 0},
    {"minimised and restored", "hide\nwait 0.5\nshow\n", 1},
    {"focus moving first, then a return", "focus lost\nfocus gained\nwait 1\nhide\nwait 0.5\nshow\n", 1},
    {"focus moving while the window is away", "hide\nfocus lost\nwait 0.5\nfocus gained\nshow\n", 1},
    {"away with nothing after it yet", "hide\nwait 2\n", 0},
};

class AppOpenReturn : public ::testing::TestWithParam<Return> {
 protected:
  int play(const std::string& text) {
    return plat::playScript(*engine, plat::parseScript(text, "return.txt"), "return.txt", kStep, [&] {
      engine->frame(kStep);
      return !engine->quitRequested();
    });
  }
  bool appOpenOnScreen() {
    const plat::AdScreen& s = engine->service<plat::AdSdk>().screen();
    return s.covered && s.format == plat::AdFormat::AppOpen;
  }

  testing_support::TempDir dir;
  std::unique_ptr<plat::Engine> engine;
  plat::log::Capture log;
};

TEST_P(AppOpenReturn, OnlyAReturnOfTheWindowShowsTheLateAd) {
  engine = std::make_unique<plat::Engine>(testing_support::gameConfig(dir));
  plat::AdNetworkProfile profile;
  profile.appOpen.latency = 8;
  engine->service<plat::AdSdk>().setProfile(profile);
  ASSERT_TRUE(engine->loadSceneNow("0.0.Splash"));
  ASSERT_EQ(play(kLaunch), 0);
  ASSERT_EQ(engine->activeSceneName(), "1.0.Main Menue");
  ASSERT_TRUE(log.contains("My Log: Loading App Open Ad...")) << "the ad was asked for";
  ASSERT_FALSE(appOpenOnScreen()) << "it loaded after the switch, so none at start";

  ASSERT_EQ(play(std::string(GetParam().lines) + "wait 1\n"), 0);
  EXPECT_EQ(log.count(kShown), GetParam().adsShown);
  EXPECT_EQ(appOpenOnScreen(), GetParam().adsShown > 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, AppOpenReturn, ::testing::ValuesIn(kReturns),
                         [](const ::testing::TestParamInfo<Return>& i) { return testing_support::caseName(i.param.name); });

}  // namespace
