/*
 * Checks the main menu and its settings panel in a small scene built from text. The fixture writes
 * that scene over the plain marker scene, loads it and keeps pointers to the two components; the
 * tests call their methods directly, step frames, and read the result from object states, engine
 * services and the log. The rows of the panel are a snapshot taken when it opens, so a test has to
 * change the live state first and open the panel afterwards. The scene selector and the sound
 * manager are reached through statics, not through the fixture.
 */
#include <gtest/gtest.h>

#include <string>

#include "audio/AudioManager.h"
#include "config/BuildSettings.h"
#include "platform/anim/animator.h"
#include "platform/anim/easing.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/services/device.h"
#include "platform/ui/input.h"
#include "shell/LoadingScene.h"
#include "shell/Mainmenue.h"
#include "shell/SettingCustum.h"
#include "shell_fixture.h"

using namespace plat;
using testing_support::runFrames;
using testing_support::runSeconds;

namespace {

// A menu with a sound manager, a title at scale 1.2 whose wiggle is held
// disabled, an exit panel, the settings control and a settings panel with
// four rows (the last one is not the panel's business).
const char* kMenuScene = R"(
[node name="AudioManager"]
[component type="AudioManager"]
sounds = [{name = "bg_music", clip = res("sounds/bg_music.ogg"), loop = true, playOnAwake = true},
          {name = "Mainbuttoncliked", clip = res("sounds/Mainbuttoncliked.ogg")}]
[node name="Title"]
scale = (1.2, 1.2, 1)
[component type="Animator" enabled=false]
clips = [{name = "wiggle", loop = true, tracks = [{path = "", property = "rotation", keys = [(0, 0), (0.5, 6), (1, 0)]}]}]
[node name="ExitPanel" active=false]
[node name="SettingButton"]
[node name="Holder"]
[node name="SettingPanel" parent="Holder" active=false]
[component type="SettingCustum"]
settingPanel = node("Holder/SettingPanel")
settingData = {sb = [
  {objName = "music", on = node("Holder/SettingPanel/MusicOn"), off = node("Holder/SettingPanel/MusicOff")},
  {objName = "sound", on = node("Holder/SettingPanel/SoundOn"), off = node("Holder/SettingPanel/SoundOff")},
  {objName = "vibration", on = node("Holder/SettingPanel/VibrateOn"), off = node("Holder/SettingPanel/VibrateOff")},
  {objName = "spare", on = node("Holder/SettingPanel/SpareOn"), off = node("Holder/SettingPanel/SpareOff")}]}
[node name="MusicOn" parent="Holder/SettingPanel"]
[node name="MusicOff" parent="Holder/SettingPanel"]
[node name="SoundOn" parent="Holder/SettingPanel"]
[node name="SoundOff" parent="Holder/SettingPanel"]
[node name="VibrateOn" parent="Holder/SettingPanel"]
[node name="VibrateOff" parent="Holder/SettingPanel"]
[node name="SpareOn" parent="Holder/SettingPanel"]
[node name="SpareOff" parent="Holder/SettingPanel"]
[node name="Menu"]
[component type="Mainmenue"]
title = node("Title")
exitpannel = node("ExitPanel")
settingpannel = node("Holder/SettingPanel")
settingbutton = node("SettingButton")
)";

class MenuTest : public testing_support::ShellFlowTest {
 protected:
  void SetUp() override {
    // Has to come before openMenu(): it replaces the one-object menu scene that the base fixture
    // wrote under the same name.
    dir.write("scenes/1.0.Main Menue.scene", kMenuScene);
    openMenu();
  }
  // The selector is static and would carry its value into the next test.
  void TearDown() override { LoadingScene::SceneNumber = 0; }

  // Also used to come back to the menu after another scene. Both pointers are fetched again
  // because the old ones belong to the objects of the earlier load.
  void openMenu() {
    ASSERT_TRUE(engine->loadSceneNow("1.0.Main Menue"));
    menu = &at("Menu").require<Mainmenue>();
    panel = &at("Holder/SettingPanel").require<SettingCustum>();
  }
  // Throws on a wrong path instead of returning null, so calls can be chained and a mistyped name
  // fails the test with the path in its message. Inactive objects are found too, which the checks
  // on hidden panels rely on.
  Object& at(const std::string& path) {
    Object* o = engine->findByPath(path);
    if (!o) throw MissingObjectError("no object at " + path);
    return *o;
  }
  float titleScale() { return at("Title").localScale().x; }
  bool titleAnimating() { return at("Title").require<Animator>().enabled(); }
  // The press is handed in before the frame, so the menu sees it during that frame's update. No
  // release is sent, so the key stays down afterwards.
  void backKey() {
    engine->service<Input>().keyDown(Key::Escape);
    engine->frame(1.0 / 60);
  }
  // Rows 0..3 as "1" (on shown, off hidden), "0" (the reverse) or "?" otherwise.
  std::string rows() {
    std::string s;
    for (const char* name : {"Music", "Sound", "Vibrate", "Spare"}) {
      const bool on = at(std::string("Holder/SettingPanel/") + name + "On").activeSelf();
      const bool off = at(std::string("Holder/SettingPanel/") + name + "Off").activeSelf();
      // Exactly one of the pair must be shown to give a digit; both shown or both hidden gives
      // '?'. activeSelf ignores the parents, so the rows can be read while the panel is closed.
      s += on && !off ? '1' : !on && off ? '0' : '?';
    }
    return s;
  }
  // The rows are refreshed on activation only, so switching the panel off and on again plays the
  // part of closing and opening it.
  void reopenPanel() {
    at("Holder/SettingPanel").setActive(false);
    at("Holder/SettingPanel").setActive(true);
  }
  AudioManager& sounds() { return *AudioManager::instance; }

  // Neither pointer is owned; they are good only while the menu scene that openMenu() loaded is
  // still up.
  Mainmenue* menu = nullptr;
  SettingCustum* panel = nullptr;
};

TEST_F(MenuTest, TheTitleBouncesFromItsSceneScaleToSevenTenthsAndOnlyThenAnimates) {
  EXPECT_FLOAT_EQ(titleScale(), 1.2f);
  engine->frame(1.0 / 60);  // the first frame starts the tween
  runSeconds(*engine, 0.5);
  // The bounce lasts two seconds, so 0.5 s is a quarter of the way, hence 0.25. The eased share is
  // applied to the whole distance of 0.7 - 1.2 = -0.5.
  EXPECT_NEAR(titleScale(), 1.2f + (0.7f - 1.2f) * easeValue(Ease::OutBounce, 0.25f), 1e-3f);
  runSeconds(*engine, 1.4);
  EXPECT_FALSE(titleAnimating()) << "still bouncing at 1.9 s";
  // 0.5 + 1.4 + 0.1 completes the two seconds; the wiggle is enabled at the end, not before.
  runSeconds(*engine, 0.1);
  EXPECT_FLOAT_EQ(titleScale(), 0.7f);
  EXPECT_FLOAT_EQ(at("Title").localScale().y, 0.7f);
  EXPECT_FLOAT_EQ(at("Title").localScale().z, 0.7f) << "every axis, from the scene's 1";
  EXPECT_TRUE(titleAnimating());
}

TEST_F(MenuTest, ReenteringTheMenuReplaysTheTitleFromItsSceneScale) {
  // Longer than the two-second bounce, so the first visit has finished and the title is already
  // wiggling before the scene is left.
  runSeconds(*engine, 3);
  ASSERT_TRUE(titleAnimating());
  ASSERT_TRUE(engine->loadSceneNow("2.0.Gameplay"));
  runFrames(*engine, 5);
  openMenu();
  EXPECT_FLOAT_EQ(titleScale(), 1.2f);
  EXPECT_FALSE(titleAnimating());
  engine->frame(1.0 / 60);
  runSeconds(*engine, 1);
  EXPECT_LT(titleScale(), 1.2f);
  EXPECT_FALSE(titleAnimating());
  // The second half of the bounce: after the first second the scale was on its way and the wiggle
  // still off, now both must have reached their end state.
  runSeconds(*engine, 1);
  EXPECT_FLOAT_EQ(titleScale(), 0.7f);
  EXPECT_TRUE(titleAnimating());
}

TEST_F(MenuTest, TheBackKeyShowsTheExitPanelAndAgainLeavesItShownUntilNo) {
  runFrames(*engine, 2);
  EXPECT_FALSE(at("ExitPanel").activeSelf());
  backKey();
  EXPECT_TRUE(at("ExitPanel").activeSelf());
  backKey();
  EXPECT_TRUE(at("ExitPanel").activeSelf()) << "a second press does not toggle it away";
  runFrames(*engine, 3);
  EXPECT_TRUE(at("ExitPanel").activeSelf());
  menu->Noexit();
  EXPECT_FALSE(at("ExitPanel").activeSelf());
  // The key was never released, so these frames would bring the panel back if the menu reacted to
  // a held key.
  runFrames(*engine, 3);
  EXPECT_FALSE(at("ExitPanel").activeSelf()) << "the key counts in the frame it went down only";
  backKey();
  EXPECT_TRUE(at("ExitPanel").activeSelf()) << "the menu stays usable after no";
  EXPECT_FALSE(engine->quitRequested());
  menu->yesexit();
  EXPECT_TRUE(engine->quitRequested());
}

TEST_F(MenuTest, PlaySetsTheSelectorToTheDressingRoomAndOpensTheLoadingScreen) {
  // Starts from the other value, so that the 0 expected below can only come from the button.
  LoadingScene::SceneNumber = 1;
  menu->playnuttoncliked();
  EXPECT_EQ(LoadingScene::SceneNumber, 0);
  EXPECT_EQ(engine->activeSceneName(), "1.0.Main Menue") << "the switch waits for the end of the frame";
  engine->frame(1.0 / 60);
  EXPECT_EQ(engine->activeSceneName(), "LoadingScene");
}

TEST_F(MenuTest, BothRateLinksOpenTheStorePageAndBothPrivacyLinksThePolicy) {
  log::Capture cap;
  // The settings panel is still closed here; its links are called directly and do not depend on it
  // being open.
  menu->rateus();
  panel->RateUs();
  menu->privacypolicy();
  panel->PrivacyPolicy();
  const std::string store = std::string(build_settings::kStorePagePrefix) + "com.pomplet.dressup";
  const std::string policy = build_settings::kPrivacyPolicyUrl;
  EXPECT_EQ(engine->service<Device>().openedUrls(), (std::vector<std::string>{store, store, policy, policy}));
  // One line for each call: the menu and the panel each open the store once, which makes two.
  EXPECT_EQ(cap.count("Headless run: would open " + store), 2u);
  EXPECT_EQ(cap.count("Headless run: would open " + policy), 2u);
  EXPECT_TRUE(cap.errors().empty());
}

TEST_F(MenuTest, TheSettingsControlGivesWayToThePanelWhichShowsTheLiveState) {
  runFrames(*engine, 2);
  menu->moregames();
  EXPECT_FALSE(at("SettingButton").activeSelf());
  EXPECT_TRUE(at("Holder/SettingPanel").activeInHierarchy());
  EXPECT_EQ(rows(), "111?") << "music plays, sound and vibration on at launch; row 3 untouched";
}

// Live state set elsewhere before the panel opens, and the rows it shows.
struct LiveState {
  const char* name;
  bool music;
  // Row 1 shows sound as on for 0.01 and as off only for 0.0, so a very quiet game does not count
  // as muted.
  float volume;
  bool vibrate;
  const char* rows;  // rows 0..2
  friend void PrintTo(const LiveState& s, std::ostream* os) { *os << s.name; }
};

class PanelRows : public MenuTest, public ::testing::WithParamInterface<LiveState> {};

TEST_P(PanelRows, FollowTheLiveStateWhenThePanelOpens) {
  const LiveState& s = GetParam();
  runFrames(*engine, 2);
  // Changed behind the panel's back: the sound manager, the engine's volume.
  sounds().BgController(s.music);
  engine->service<Audio>().setListenerVolume(s.volume);
  sounds().canVibrate = s.vibrate;
  // Opening comes last because this is when the rows are read from the state set above. With music
  // stopped, volume 1 and vibration on, they become "011".
  at("Holder/SettingPanel").setActive(true);
  EXPECT_EQ(rows().substr(0, 3), s.rows);
  EXPECT_EQ(rows()[3], '?') << "rows past the third keep their scene look (both shown)";
}

INSTANTIATE_TEST_SUITE_P(States, PanelRows,
                         ::testing::Values(LiveState{"AllOn", true, 1.0f, true, "111"},
                                           LiveState{"MusicStoppedElsewhere", false, 1.0f, true, "011"},
                                           LiveState{"QuietButNotSilent", true, 0.01f, true, "111"},
                                           LiveState{"Silent", true, 0.0f, true, "101"},
                                           LiveState{"NoVibration", true, 1.0f, false, "110"},
                                           LiveState{"AllOff", false, 0.0f, false, "000"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, ATogglePressedWhileOpenChangesTheStateButTheRowsOnlyOnTheNextOpening) {
  runFrames(*engine, 2);
  menu->moregames();
  ASSERT_EQ(rows().substr(0, 3), "111");
  panel->music_On_Off(false);
  panel->Sound_On_Off(false);
  panel->Vibrate_On_Off(false);
  // Entry 0 is bg_music, the first in the scene's sound list, so this looks at the background
  // track itself.
  EXPECT_FALSE(sounds().sounds[0].source->isPlaying());
  EXPECT_EQ(engine->service<Audio>().listenerVolume(), 0.0f);
  EXPECT_FALSE(sounds().canVibrate);
  // All three states are off by now, yet the rows still show what they read on opening.
  EXPECT_EQ(rows().substr(0, 3), "111");
  reopenPanel();
  EXPECT_EQ(rows().substr(0, 3), "000");
  panel->music_On_Off(true);
  panel->Sound_On_Off(true);
  EXPECT_TRUE(sounds().sounds[0].source->isPlaying());
  EXPECT_EQ(engine->service<Audio>().listenerVolume(), 1.0f);
  EXPECT_EQ(rows().substr(0, 3), "000");
  reopenPanel();
  // Music and sound were switched back on but vibration was not, so the last digit stays 0.
  EXPECT_EQ(rows().substr(0, 3), "110");
}

TEST_F(MenuTest, VibrationOnBuzzesOnceAndOffGivesNone) {
  Device& device = engine->service<Device>();
  panel->Vibrate_On_Off(false);
  EXPECT_EQ(device.vibrationCount(), 0);
  panel->Vibrate_On_Off(true);
  EXPECT_EQ(device.vibrationCount(), 1);
  EXPECT_TRUE(sounds().canVibrate);
  // Vibration is already on, and the call still buzzes: the count follows the calls with true, not
  // changes of the setting.
  panel->Vibrate_On_Off(true);
  EXPECT_EQ(device.vibrationCount(), 2);
  panel->Vibrate_On_Off(false);
  EXPECT_EQ(device.vibrationCount(), 2);
}

// The button decides by activeInHierarchy: a panel that is visible is switched off, one that is
// not has its own flag set to true. With the parent hidden, two clicks therefore both leave the
// flag on; once the parent is shown, the next click hides the panel and the one after shows it
// again.
TEST_F(MenuTest, ThePanelSwitchLooksAtThePanelAndAllItsParents) {
  Object& holder = at("Holder");
  Object& p = at("Holder/SettingPanel");
  holder.setActive(false);
  panel->SettingBtnClicked();
  EXPECT_TRUE(p.activeSelf()) << "inactive in the scene, so it is switched on";
  EXPECT_FALSE(p.activeInHierarchy());
  panel->SettingBtnClicked();
  EXPECT_TRUE(p.activeSelf()) << "still not active in the scene: switched on again, not off";
  holder.setActive(true);
  EXPECT_TRUE(p.activeInHierarchy()) << "shows once its parent does";
  panel->SettingBtnClicked();
  EXPECT_FALSE(p.activeSelf());
  panel->SettingBtnClicked();
  EXPECT_TRUE(p.activeInHierarchy());
}

}  // namespace
