#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "platform/base/log.h"
#include "platform/ui/ui_graphics.h"
#include "shell/LoadingScene.h"
#include "shell_fixture.h"

using namespace plat;
using testing_support::loadingSceneText;

namespace {

const char* kRequestLine = ".....................Google Interstitial Showed.....................";
const char* kSwitchLine = ".....................Loading The Desired Scene.....................";

// What one frame of the loading screen left behind.
struct Seen {
  double time;
  float fill;  // at the end of the frame
  std::string label;
  size_t requests;  // request lines so far
  int asked;        // interstitials that reached the provider so far
  size_t switches;  // switch lines so far
  std::string scene;  // active after the frame
};

class LoadingScreen : public testing_support::ShellFlowTest {
 protected:
  void SetUp() override { LoadingScene::SceneNumber = 0; }
  void TearDown() override { LoadingScene::SceneNumber = 0; }

  void open() { ASSERT_TRUE(engine->loadSceneNow("LoadingScene")); }
  Image& bar() { return engine->findByPath("Canvas/Bar")->require<Image>(); }
  Text& label() { return engine->findByPath("Canvas/Label")->require<Text>(); }

  // Runs the given frame lengths while the loading screen is up, one record
  // a frame; stops after the frame that left it.
  std::vector<Seen> play(const std::vector<double>& steps) {
    std::vector<Seen> seen;
    for (double dt : steps) {
      const bool loadingBefore = engine->activeSceneName() == "LoadingScene";
      float fill = 0;
      std::string text;
      if (loadingBefore) {
        // The bar and label are read after the frame's updates, before the
        // switch at its end takes them away.
        Ref<Image> b(&bar());
        Ref<Text> t(&label());
        engine->frame(dt);
        fill = b ? b->fillAmount() : last(seen).fill;
        text = t ? t->text() : last(seen).label;
      } else {
        engine->frame(dt);
      }
      seen.push_back({engine->time(), fill, text, cap.count(kRequestLine), asked(), cap.count(kSwitchLine),
                      engine->activeSceneName()});
      if (!loadingBefore || engine->activeSceneName() != "LoadingScene") break;
    }
    return seen;
  }
  int asked() const { return AdsManager::Instance->object().require<CountingAdsProvider>().interstitials; }
  static const Seen& last(const std::vector<Seen>& s) {
    static const Seen none{};
    return s.empty() ? none : s.back();
  }
  static std::vector<double> steps(double dt, int n) { return std::vector<double>(static_cast<size_t>(n), dt); }

  log::Capture cap;
};

// Frames as they come on a phone: steady, uneven, and one long stall that
// takes the bar from below 80 % straight to full.
struct Pace {
  const char* name;
  std::vector<double> frames;
  friend void PrintTo(const Pace& p, std::ostream* os) { *os << p.name; }
};

class LoadingPace : public LoadingScreen, public ::testing::WithParamInterface<Pace> {};

TEST_P(LoadingPace, OneRequestAndOneSwitchPerVisitWithWholeNumbersEndingAt100) {
  open();
  const std::vector<Seen> seen = play(GetParam().frames);
  ASSERT_FALSE(seen.empty());
  ASSERT_EQ(seen.back().scene, "2.0.Gameplay") << "the bar never led on";

  size_t firstRequest = seen.size(), firstFull = seen.size(), switchFrame = seen.size();
  for (size_t i = 0; i < seen.size(); ++i) {
    if (seen[i].requests > 0 && firstRequest == seen.size()) firstRequest = i;
    if (seen[i].fill >= 1 && firstFull == seen.size()) firstFull = i;
    if (seen[i].switches > 0 && switchFrame == seen.size()) switchFrame = i;
  }
  EXPECT_EQ(seen.back().requests, 1u);
  EXPECT_EQ(seen.back().asked, 1);
  EXPECT_EQ(seen.back().switches, 1u);
  // The request comes in the first frame whose bar reaches 80 %.
  ASSERT_LT(firstRequest, seen.size());
  EXPECT_GE(seen[firstRequest].fill * 100, 80.0f);
  if (firstRequest > 0) {
    EXPECT_LT(seen[firstRequest - 1].fill * 100, 80.0f);
  }
  EXPECT_EQ(seen[firstRequest].asked, 1) << "the line and the request go together";
  // The switch comes one frame after the bar shows full, in the frame that starts full.
  ASSERT_LT(firstFull, seen.size());
  EXPECT_EQ(switchFrame, firstFull + 1);
  EXPECT_EQ(switchFrame, seen.size() - 1);
  EXPECT_EQ(seen[firstFull].label, "100");
  for (size_t i = 0; i < seen.size(); ++i) {
    const std::string& l = seen[i].label;
    ASSERT_FALSE(l.empty()) << i;
    EXPECT_EQ(l.find_first_not_of("0123456789"), std::string::npos) << "frame " << i << " shows " << l;
    if (i > 0) {
      EXPECT_GE(std::stoi(l), std::stoi(seen[i - 1].label)) << i;
    }
  }
  EXPECT_EQ(seen.back().label, "100");
}

INSTANTIATE_TEST_SUITE_P(
    Frames, LoadingPace,
    ::testing::Values(Pace{"Steady60", std::vector<double>(400, 1.0 / 60)},
                      Pace{"Uneven", [] {
                             std::vector<double> v;
                             for (int i = 0; i < 300; ++i) v.push_back(i % 3 == 0 ? 0.05 : 0.013);
                             return v;
                           }()},
                      Pace{"StallFromBelow80ToFull", {1.0, 1.0, 1.0, 0.95, 2.0, 0.016, 0.016}},
                      // 0.4 and 0.4 make exactly 0.8: the mark itself counts as reached.
                      Pace{"TwoFramesLandOn80", {2.0, 2.0, 0.5, 0.5, 0.016, 0.016}},
                      Pace{"StallPastFull", {0.5, 10.0, 0.016, 0.016}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadingScreen, TheRequestComesNearFourSecondsAndTheSwitchNearFive) {
  open();
  const std::vector<Seen> seen = play(steps(0.1, 80));
  ASSERT_EQ(seen.back().scene, "2.0.Gameplay");
  size_t request = 0, full = 0;
  while (request < seen.size() && seen[request].requests == 0) ++request;
  while (full < seen.size() && seen[full].fill < 1) ++full;
  ASSERT_LT(full, seen.size());
  // 0.2 a second adds up in single precision, so the marks may land one
  // frame late, never early.
  EXPECT_GE(seen[request].time, 4.0 - 1e-9);
  EXPECT_LE(seen[request].time, 4.1 + 1e-9);
  EXPECT_GE(seen[full].time, 5.0 - 1e-9);
  EXPECT_LE(seen[full].time, 5.1 + 1e-9);
  EXPECT_EQ(seen.size(), full + 2);
}

TEST_F(LoadingScreen, TheRequestGoesOutInTheFrameTheBarIsExactlyAt80) {
  open();
  const std::vector<Seen> seen = play({2.0, 2.0});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].asked, 0);
  EXPECT_EQ(seen[1].fill, 0.8f);
  EXPECT_EQ(seen[1].label, "80");
  EXPECT_EQ(seen[1].requests, 1u);
  EXPECT_EQ(seen[1].asked, 1);
}

// The label is the bar's share rounded to the nearest whole number.
TEST_F(LoadingScreen, TheLabelRoundsThePercentage) {
  struct Case {
    double frame;  // one frame from empty at 0.2 a second
    const char* label;
  };
  for (const Case& c : {Case{0.0201, "0"}, Case{0.0399, "1"}, Case{0.0749, "1"}, Case{0.0751, "2"},
                        Case{4.0249, "80"}, Case{4.0251, "81"}, Case{4.9749, "99"}}) {
    SCOPED_TRACE(::testing::Message() << c.frame * 20 << " %");
    open();
    const std::vector<Seen> seen = play({c.frame});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].label, c.label);
  }
}

TEST_F(LoadingScreen, AStoredRateAndAStoredFillHaveNoEffect) {
  dir.write("scenes/LoadingScene.scene", loadingSceneText("LoadingTime = 5\nbarFilled = true\ninterstitialLoaded = true"));
  open();
  const std::vector<Seen> seen = play(steps(0.25, 4));
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_NEAR(seen.back().fill, 0.2f, 1e-5f) << "the scene's half-full bar starts from 0 at 0.2 a second";
  EXPECT_EQ(seen.back().label, "20");
  EXPECT_FLOAT_EQ(engine->findByPath("Loader")->require<LoadingScene>().LoadingTime, 0.2f);
  const std::vector<Seen> rest = play(steps(0.25, 30));
  EXPECT_EQ(rest.back().requests, 1u) << "a stored interstitialLoaded does not suppress the request";
  EXPECT_EQ(rest.back().scene, "2.0.Gameplay") << "a stored barFilled does not suppress the switch";
}

TEST_F(LoadingScreen, SceneNumberOneOpensTheMenuAndKeepsItsValueAcrossEveryChange) {
  LoadingScene::SceneNumber = 1;
  open();
  EXPECT_EQ(play(steps(0.5, 20)).back().scene, "1.0.Main Menue");
  EXPECT_EQ(LoadingScene::SceneNumber, 1);
  for (const char* s : {"2.0.Gameplay", "Splash", "LoadingScene", "1.0.Main Menue"}) {
    ASSERT_TRUE(engine->loadSceneNow(s));
    testing_support::runFrames(*engine, 3);
    EXPECT_EQ(LoadingScene::SceneNumber, 1) << "after " << s;
  }
}

// Only 0 and 1 name a scene; the game writes no other value.
TEST_F(LoadingScreen, ASelectorOutsideZeroAndOneOpensNothing) {
  for (int n : {2, -1}) {
    LoadingScene::SceneNumber = n;
    open();
    play(steps(0.5, 30));
    EXPECT_EQ(engine->activeSceneName(), "LoadingScene") << n;
  }
  EXPECT_EQ(cap.count(kSwitchLine), 2u);
}

TEST_F(LoadingScreen, EveryVisitStartsAfreshWithItsOwnRequest) {
  for (int visit = 1; visit <= 3; ++visit) {
    LoadingScene::SceneNumber = visit % 2;
    open();
    EXPECT_FLOAT_EQ(bar().fillAmount(), 0.5f) << "a fresh bar from the scene";
    const std::vector<Seen> seen = play(steps(0.2, 40));
    EXPECT_EQ(seen.back().requests, static_cast<size_t>(visit));
    EXPECT_EQ(seen.back().asked, visit) << "one manager for the whole process, one request a visit";
    EXPECT_EQ(seen.back().switches, static_cast<size_t>(visit));
    EXPECT_EQ(seen.back().scene, visit % 2 ? "1.0.Main Menue" : "2.0.Gameplay");
  }
}

TEST_F(LoadingScreen, AFailedSwitchIsNotRetriedAndTheScreenStaysFull) {
  std::filesystem::remove(dir.path() / "scenes/2.0.Gameplay.scene");
  open();
  play(steps(0.5, 40));
  testing_support::runFrames(*engine, 30);
  EXPECT_EQ(engine->activeSceneName(), "LoadingScene");
  EXPECT_EQ(cap.count(kSwitchLine), 1u);
  EXPECT_EQ(cap.count(kRequestLine), 1u);
  EXPECT_EQ(asked(), 1);
  EXPECT_EQ(label().text(), "100");
}

}  // namespace
