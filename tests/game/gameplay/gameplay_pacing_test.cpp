// Play pacing and finishing on the real dressing room: the done control from
// the tenth category tap, advertisement breaks on every third, the in-scene
// settings, going home and the pose before the share screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "gameplay_fixture.h"
#include "platform/adsim/ad_sdk.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/base/log.h"
#include "platform/core/object.h"
#include "platform/services/device.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_graphics.h"
#include "share/MinimumDemo.h"
#include "shell/LoadingScene.h"

using namespace testing_support;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The game's scenes, copied so that scenes the build list names but that are
// not written yet stand as markers; no app-open ad at start, and
// interstitials that fill (or not) within a tenth of a second.
class Pacing : public GameplaySceneTest {
 protected:
  void SetUp() override {}
  void start(bool interstitials) {
    const auto real = std::filesystem::path(POMPLET_TEST_DIR) / ".." / "scenes";
    std::filesystem::copy(real, dir.path() / "scenes", std::filesystem::copy_options::recursive);
    for (const std::string name : {"1.0.Main Menue", "LoadingScene"})
      if (!std::filesystem::exists(dir.path() / "scenes" / (name + ".scene")))
        dir.write("scenes/" + name + ".scene", "[node name=\"" + name + " Marker\"]\n");
    plat::EngineConfig c = gameConfig(dir);
    c.scenesDir = dir.path() / "scenes";
    engine = std::make_unique<plat::Engine>(c);
    plat::AdNetworkProfile profile;
    profile.appOpen.fill = false;
    profile.interstitial.fill = interstitials;
    profile.interstitial.latency = 0.1;
    engine->service<plat::AdSdk>().setProfile(profile);
    ASSERT_TRUE(engine->loadSceneNow("2.0.Gameplay"));
    gc = engine->findByPath("GameplayController")->getComponent<GameplayController>();
    ASSERT_NE(gc, nullptr);
    // The intro, and time for the first interstitial to load.
    ASSERT_TRUE(waitFor([&] { return at("Canvas/MainPanel").activeSelf(); }, 5));
    run(0.5);
    ASSERT_EQ(AdsManager::Instance->CheckInterstitialIsAvailable(), interstitials);
  }
  // The i-th category tap of Rozo's twelve, round and round.
  void tap(int i) { press(rozoCategory(i % 12)); }
  bool doneShown() { return at("Canvas/MainPanel/DoneButton").activeSelf(); }
  bool breakShown() { return at("AdPanel").activeSelf(); }
  const std::string& label() { return at("AdPanel/Card/Count").require<plat::Text>().text(); }
  bool interstitialOnScreen() {
    const plat::AdScreen& s = engine->service<plat::AdSdk>().screen();
    return s.covered && s.format == plat::AdFormat::Interstitial;
  }

  plat::log::Capture log;
};

TEST_F(Pacing, DoneIsOfferedFromTheTenthTapAndComesBackAfterDone) {
  start(false);
  for (int i = 1; i <= 9; ++i) {
    tap(i);
    EXPECT_FALSE(doneShown()) << "after tap " << i;
    engine->frame(kFrame);
  }
  tap(10);
  EXPECT_TRUE(doneShown());
  EXPECT_EQ(gc->clickedCounter, 10);
  press(at("Canvas/MainPanel/DoneButton"));
  EXPECT_FALSE(doneShown());
  // The share screen hides the play controls; shown again, the next
  // category tap brings done back, the counter being above nine.
  at("Canvas/MainPanel").setActive(true);
  tap(11);
  EXPECT_TRUE(doneShown());
  EXPECT_EQ(gc->clickedCounter, 11);
}

TEST_F(Pacing, EveryThirdTapLogsAndWithoutAnInterstitialBringsNoBreak) {
  start(false);
  for (int i = 1; i <= 7; ++i) {
    tap(i);
    EXPECT_FALSE(breakShown()) << "after tap " << i;
    run(0.2);
  }
  run(5);
  EXPECT_EQ(log.count("Yes Ads : 3"), 1u);
  EXPECT_EQ(log.count("Yes Ads : 6"), 1u);
  EXPECT_EQ(log.count("Ad"), 0u);
  EXPECT_FALSE(interstitialOnScreen());
  for (const std::string& line : log.texts())
    if (line.rfind("Yes Ads : ", 0) == 0) {
      EXPECT_TRUE(line == "Yes Ads : 3" || line == "Yes Ads : 6") << line;
    }
}

TEST_F(Pacing, TheBreakCountsThreeTwoOneAndAsksForTheInterstitialAtFourSeconds) {
  start(true);
  tap(1);
  tap(2);
  const std::string before = label();
  tap(3);
  const double t0 = engine->time();
  EXPECT_TRUE(breakShown());
  EXPECT_EQ(log.count("Yes Ads : 3"), 1u);
  // What the label and the panel show, frame by frame, for five seconds.
  struct Seen {
    double at;
    std::string label;
    bool panel;
  };
  std::vector<Seen> seen;
  double asked = -1;
  while (engine->time() < t0 + 5) {
    engine->frame(kFrame);
    seen.push_back({engine->time() - t0, label(), breakShown()});
    if (asked < 0 && log.count("Ad") == 1) asked = engine->time() - t0;
  }
  for (const Seen& s : seen) {
    // A step falls in the first frame whose clock reaches it.
    const double t = s.at + 1e-6;
    const char* expected = t < 1 ? before.c_str() : t < 2 ? "3" : t < 3 ? "2" : "1";
    EXPECT_EQ(s.label, expected) << "at " << s.at << " s";
    EXPECT_EQ(s.panel, t < 4) << "at " << s.at << " s";
  }
  EXPECT_NEAR(asked, 4.0, kFrame / 2);
  EXPECT_EQ(log.count("Ad"), 1u);
  EXPECT_TRUE(interstitialOnScreen());
}

TEST_F(Pacing, BreaksComeOnThreeSixNineAndTwelveAndTheFirstToEndHidesThePanel) {
  start(true);
  double firstBreak = -1;
  for (int i = 1; i <= 12; ++i) {
    tap(i);
    if (i == 3) firstBreak = engine->time();
    // The first break starts on tap 3 and still counts down on tap 12.
    EXPECT_EQ(breakShown(), i >= 3) << "after tap " << i;
    engine->frame(kFrame);
  }
  std::vector<std::string> asked;
  for (const std::string& line : log.texts())
    if (line.rfind("Yes Ads : ", 0) == 0) asked.push_back(line);
  EXPECT_EQ(asked, (std::vector<std::string>{"Yes Ads : 3", "Yes Ads : 6", "Yes Ads : 9", "Yes Ads : 12"}));
  EXPECT_TRUE(doneShown());
  // Four breaks run side by side; the first to end hides the panel for all.
  ASSERT_TRUE(waitFor([&] { return !breakShown(); }, 5));
  EXPECT_NEAR(engine->time() - firstBreak, 4.0, kFrame / 2);
  EXPECT_EQ(log.count("Ad"), 1u);
  run(1);
  EXPECT_FALSE(breakShown());
  EXPECT_EQ(log.count("Ad"), 4u);
  EXPECT_EQ(label(), "1");
}

// The label still says the last break's "1"; the scene keeps it out of sight
// until the count starts, so the player never sees 1, 3, 2, 1.
TEST_F(Pacing, ALaterBreakStartsFromTheLabelTheLastOneLeftWhichStaysHiddenUntilTheCount) {
  start(true);
  auto& count = at("AdPanel/Card/Count").require<plat::Text>();
  for (int i = 1; i <= 3; ++i) tap(i);
  run(0.5);
  EXPECT_FALSE(count.enabled()) << "the first break too";
  run(4);
  ASSERT_TRUE(engine->service<plat::AdSdk>().closeAd());
  ASSERT_TRUE(waitFor([&] { return AdsManager::Instance->CheckInterstitialIsAvailable(); }, 3));
  for (int i = 4; i <= 6; ++i) tap(i);
  run(0.5);
  EXPECT_TRUE(breakShown());
  EXPECT_EQ(label(), "1");
  EXPECT_FALSE(count.enabled());
  run(1);
  EXPECT_EQ(label(), "3");
  EXPECT_TRUE(count.enabled());
}

// What the player reads on the break's label, second by second: nothing in
// the first, then 3, 2 and 1 each from its whole second, on the first break
// and on a later one that starts from the last one's "1".
TEST_F(Pacing, EachNumberOfTheCountdownShowsFromItsWholeSecond) {
  start(true);
  auto& count = at("AdPanel/Card/Count").require<plat::Text>();
  const auto seen = [&] { return count.enabled() && count.object().activeInHierarchy() ? count.text() : ""; };
  const auto expected = [](double t) -> std::string {
    const char* steps[] = {"", "3", "2", "1", ""};
    return steps[std::min(4, static_cast<int>(std::floor(t + 1e-6)))];
  };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "the first break" : "a later break");
    for (int i = 1; i <= 3; ++i) tap(round * 3 + i);
    ASSERT_TRUE(breakShown());
    const double started = engine->time();
    EXPECT_EQ(seen(), "");
    while (engine->time() - started < 4.5) {
      engine->frame(kFrame);
      const double t = engine->time() - started;
      ASSERT_EQ(seen(), expected(t)) << "at " << t << " s";
    }
    EXPECT_FALSE(breakShown());
    ASSERT_TRUE(engine->service<plat::AdSdk>().closeAd());
    ASSERT_TRUE(waitFor([&] { return AdsManager::Instance->CheckInterstitialIsAvailable(); }, 3));
  }
}

TEST_F(Pacing, TheSettingsPanelSwapsWithItsButtonAndShowsTheLiveState) {
  start(false);
  plat::Object& panel = at("SettingsPanel");
  plat::Object& button = at("Canvas/MainPanel/SettingsButton");
  EXPECT_FALSE(panel.activeSelf());
  press(button);
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_FALSE(button.activeSelf());
  auto toggle = [&](const char* row) -> plat::Toggle& {
    return at(std::string("SettingsPanel/Panel/") + row + "/Switch").require<plat::Toggle>();
  };
  EXPECT_TRUE(toggle("Music").isOn());
  EXPECT_TRUE(toggle("Sound").isOn());
  EXPECT_TRUE(toggle("Vibration").isOn());
  press(at("SettingsPanel/Panel/CloseButton"));
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_TRUE(button.activeSelf());
  // Changed elsewhere (the menu's panel), shown as it is on the next open.
  AudioManager::instance->BgController(false);
  engine->service<plat::Audio>().setListenerVolume(0);
  AudioManager::instance->canVibrate = false;
  gc->settingon();
  EXPECT_FALSE(toggle("Music").isOn());
  EXPECT_FALSE(toggle("Sound").isOn());
  EXPECT_FALSE(toggle("Vibration").isOn());
  // A press on a switch calls the controller with its new state.
  ASSERT_TRUE(engine->service<plat::Input>().click(toggle("Music")));
  EXPECT_TRUE(AudioManager::instance->sounds.at(0).source->isPlaying());
  gc->settingoff();
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_TRUE(button.activeSelf());
}

// The back key closes the in-scene settings as their close control does; with
// nothing open it leaves the dressing room as it is.
TEST_F(Pacing, TheBackKeyClosesTheSettingsPanelAndBringsBackItsButton) {
  start(false);
  plat::Object& panel = at("SettingsPanel");
  plat::Object& button = at("Canvas/MainPanel/SettingsButton");
  press(button);
  ASSERT_TRUE(panel.activeSelf());
  for (int i = 0; i < 2; ++i) {
    engine->service<plat::Input>().keyDown(plat::Key::Escape);
    engine->frame(kFrame);
    EXPECT_FALSE(panel.activeSelf()) << "press " << i + 1;
    EXPECT_TRUE(button.activeSelf()) << "press " << i + 1;
  }
  EXPECT_EQ(engine->activeSceneName(), "2.0.Gameplay");
}

// The loudest sample of the last frame's mix.
float loudness(plat::Engine& e) {
  float peak = 0;
  for (float v : e.service<plat::Audio>().lastMix()) peak = std::max(peak, std::fabs(v));
  return peak;
}

struct SwitchCase {
  const char* name;
  bool music, sound;
  bool musicPlays, tapHeard;
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }
class Switches : public Pacing, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(Switches, EachSilencesOnlyItsOwnPart) {
  const SwitchCase& c = GetParam();
  start(false);
  gc->music_On_Off(c.music);
  gc->Sound_On_Off(c.sound);
  EXPECT_EQ(engine->service<plat::Audio>().listenerVolume(), c.sound ? 1.0f : 0.0f);
  const plat::AudioSource& music = *AudioManager::instance->sounds.at(0).source;
  EXPECT_EQ(music.isPlaying(), c.musicPlays);
  run(0.2);
  const float musicAlone = loudness(*engine);
  EXPECT_EQ(musicAlone > 0.01f, c.musicPlays) << musicAlone;
  // The button sound of a category tap, with the music stopped for a moment
  // so that only the tap can sound.
  gc->music_On_Off(false);
  run(0.1);
  tap(1);
  engine->frame(kFrame);
  EXPECT_EQ(loudness(*engine) > 0.01f, c.tapHeard) << loudness(*engine);
}
INSTANTIATE_TEST_SUITE_P(Cases, Switches,
                         ::testing::Values(SwitchCase{"AllOn", true, true, true, true},
                                           SwitchCase{"SoundOff", true, false, true, false},
                                           SwitchCase{"MusicOff", false, true, false, true},
                                           SwitchCase{"BothOff", false, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pacing, VibrationBuzzesOnceWhenAllowedAndNotWhenForbidden) {
  start(false);
  plat::Device& device = engine->service<plat::Device>();
  const int before = device.vibrationCount();
  gc->Vibrate_On_Off(false);
  EXPECT_FALSE(AudioManager::instance->canVibrate);
  EXPECT_EQ(device.vibrationCount(), before);
  gc->Vibrate_On_Off(true);
  EXPECT_TRUE(AudioManager::instance->canVibrate);
  EXPECT_EQ(device.vibrationCount(), before + 1);
  run(1);
  EXPECT_EQ(device.vibrationCount(), before + 1);
}

TEST_F(Pacing, HomeGoesThroughTheLoadingScreenToTheMenu) {
  start(false);
  LoadingScene::SceneNumber = 0;
  press(at("Canvas/MainPanel/HomeButton"));
  EXPECT_EQ(LoadingScene::SceneNumber, 1);
  engine->frame(kFrame);
  EXPECT_EQ(engine->activeSceneName(), "LoadingScene");
  // Wherever the loading screen leads from here, it is not back to play.
  run(7);
  EXPECT_NE(engine->activeSceneName(), "2.0.Gameplay");
}

TEST_F(Pacing, DoneHidesThePlayPosesBothAndOpensTheShareScreenAfterSevenTenths) {
  start(false);
  for (int i = 1; i <= 10; ++i) tap(i);
  run(2.5);  // every flight and focus move over
  MinimumDemo& demo = at("ShareCanvas").child(0)->require<MinimumDemo>();
  ASSERT_FALSE(demo.ToHideObjs.empty());
  press(at("Canvas/MainPanel/DoneButton"));
  const double t0 = engine->time();
  EXPECT_FALSE(doneShown());
  for (auto& obj : demo.ToHideObjs) EXPECT_FALSE(obj->activeSelf()) << obj->path();
  plat::Object& rozo = at("Characters/Rozo");
  plat::Object& rurav = at("Characters/Rurav");
  auto near = [](plat::Vec3 a, plat::Vec3 b) {
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
  };
  // Half a second long: still on the way just before its end.
  ASSERT_TRUE(waitFor([&] { return engine->time() >= t0 + 0.45 - 1e-9; }, 1));
  EXPECT_FALSE(near(rozo.position(), {1.38f, 0, 0})) << rozo.position().x;
  EXPECT_FALSE(near(rurav.position(), {-1.65f, -1.65f, 0})) << rurav.position().x;
  ASSERT_TRUE(waitFor([&] { return engine->time() >= t0 + 0.5 - 1e-9; }, 1));
  EXPECT_TRUE(near(rozo.position(), {1.38f, 0, 0}));
  EXPECT_FLOAT_EQ(rozo.localScale().x, 1.0f);
  EXPECT_TRUE(near(rurav.position(), {-1.65f, -1.65f, 0}));
  EXPECT_FLOAT_EQ(rurav.localScale().x, 1.2f);
  EXPECT_FALSE(at("ShareCanvas").activeSelf());
  ASSERT_TRUE(waitFor([&] { return at("ShareCanvas").activeSelf(); }, 1));
  EXPECT_NEAR(engine->time() - t0, 0.7, kFrame / 2);
  // The share screen has started: its shadow shows until the picture.
  EXPECT_TRUE(demo.shadow->activeSelf());
  ASSERT_TRUE(waitFor([&] { return !demo.Path.empty(); }, 2));
  EXPECT_TRUE(std::filesystem::exists(demo.Path));
}

}  // namespace
