// The shell's real scenes: every control reaches its handler, the settings
// rows swap their look at a press, taps sound and the loading screen leads on.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/AudioManager.h"
#include "gameplay_fixture.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/audio_source.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/ui_controls.h"
#include "shell/LoadingScene.h"

using namespace plat;

namespace {

// Each test gets its own engine on its own temporary folder, already in the menu scene with one
// frame run.
class ShellScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<Engine>(testing_support::gameConfig(dir));
    ASSERT_TRUE(engine->loadSceneNow("1.0.Main Menue"));
    engine->frame(1.0 / 60);
  }
  // SceneNumber is static and outlives the engine, so without this reset a value set by one test
  // would leak into the next.
  void TearDown() override { LoadingScene::SceneNumber = 0; }

  Object& at(const std::string& path) {
    Object* o = engine->findByPath(path);
    // Throwing fails the test with the path in the message, where a null reference would crash the
    // whole run.
    if (!o) throw MissingObjectError("no object at " + path);
    return *o;
  }
  // A tap at the control's centre, as a player's finger would land.
  void tap(const std::string& path) {
    // The centre is found in the control's own box, carried to canvas space, then flipped, because
    // canvas y grows upwards and input y downwards: canvas y 1000 becomes 280.
    const auto hit = engine->service<Ui>().locate(at(path), {0, 0});
    // A failed ASSERT here leaves only this helper; the calling test carries on with its next
    // line.
    ASSERT_TRUE(hit) << path;
    const Vec2 centre = (hit->box.min + hit->box.max) * 0.5f;
    const Vec3 c = hit->box.toCanvas.transformPoint({centre.x, centre.y, 0});
    ASSERT_EQ(engine->service<Input>().pressAt({c.x, 1280 - c.y}), &at(path)) << path << " is covered";
  }
  // Counts the parents too, so a look inside a closed panel is not shown even if its own flag is
  // on.
  bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
  AudioSource& tapSound() { return at("Sounds/Tap").require<AudioSource>(); }
  bool musicPlaying() { return AudioManager::instance->sounds.at(0).source->isPlaying(); }

  static constexpr const char* kPanel = "Canvas/Settings Panel";
  static constexpr const char* kMusic = "Canvas/Settings Panel/Box/Music Row/Music Switch";

  // Declared before the engine so that it is destroyed after it; the folder outlasts the engine
  // that was configured with it.
  testing_support::TempDir dir;
  std::unique_ptr<Engine> engine;
};

TEST_F(ShellScenes, TheMenuWiresEveryControlAndEachTapSounds) {
  // Starts before the first tap so that the check at the end covers errors logged by any control
  // along the way.
  log::Capture cap;
  EXPECT_FALSE(at("Canvas/Title").require<Animator>().enabled()) << "held until the bounce settles";
  tap("Canvas/Settings Button");
  EXPECT_TRUE(tapSound().isPlaying());
  EXPECT_TRUE(shown(kPanel));
  EXPECT_FALSE(shown("Canvas/Settings Button"));
  tap("Canvas/Settings Panel/Box/Rate Us");
  tap("Canvas/Settings Panel/Box/Privacy Policy");
  tap("Canvas/Settings Panel/Box/Close");
  EXPECT_FALSE(shown(kPanel));
  EXPECT_TRUE(shown("Canvas/Settings Button")) << "the close control brings it back";
  tap("Canvas/Rate");
  tap("Canvas/Privacy");
  // Tap order fixes the indexes: the panel's two links are 0 and 1, the menu's are 2 and 3, and
  // each pair must open the same address.
  ASSERT_EQ(engine->service<Device>().openedUrls().size(), 4u);
  EXPECT_EQ(engine->service<Device>().openedUrls()[0], engine->service<Device>().openedUrls()[2]);
  EXPECT_EQ(engine->service<Device>().openedUrls()[1], engine->service<Device>().openedUrls()[3]);

  engine->service<Input>().keyDown(Key::Escape);
  // A tap's effect is checked straight away, but the key press is given a frame before the panel
  // is looked for.
  engine->frame(1.0 / 60);
  EXPECT_TRUE(shown("Canvas/Exit Panel"));
  tap("Canvas/Exit Panel/Box/No");
  EXPECT_FALSE(shown("Canvas/Exit Panel"));
  engine->service<Input>().keyDown(Key::Escape);
  engine->frame(1.0 / 60);
  tap("Canvas/Exit Panel/Box/Yes");
  EXPECT_TRUE(engine->quitRequested());
  EXPECT_TRUE(cap.errors().empty());
}

TEST_F(ShellScenes, ARowSwapsItsLookAtAPressAndThePanelShowsTheLiveStateWhenReopened) {
  tap("Canvas/Settings Button");
  // Music has to be playing from the start, or the switch's first press would not turn it off.
  ASSERT_TRUE(musicPlaying());
  EXPECT_TRUE(shown(std::string(kMusic) + "/On"));
  tap(kMusic);
  EXPECT_FALSE(musicPlaying());
  EXPECT_FALSE(shown(std::string(kMusic) + "/On")) << "the look follows the press at once";
  EXPECT_TRUE(shown(std::string(kMusic) + "/Off"));
  tap("Canvas/Settings Panel/Box/Close");

  // Music started again behind the panel's back: it opens showing on, and
  // the next press switches it off.
  AudioManager::instance->BgController(true);
  // The row was last left showing off, so the on look seen now must come from reading the live
  // state at opening.
  tap("Canvas/Settings Button");
  EXPECT_TRUE(shown(std::string(kMusic) + "/On"));
  tap(kMusic);
  EXPECT_FALSE(musicPlaying());
  EXPECT_TRUE(shown(std::string(kMusic) + "/Off"));

  tap("Canvas/Settings Panel/Box/Sound Row/Sound Switch");
  EXPECT_EQ(engine->service<Audio>().listenerVolume(), 0.0f);
  // Taken just before the two taps so that earlier vibrations do not count. From 3, say, switching
  // off keeps 3 and switching on gives 4.
  const int before = engine->service<Device>().vibrationCount();
  tap("Canvas/Settings Panel/Box/Vibration Row/Vibration Switch");
  tap("Canvas/Settings Panel/Box/Vibration Row/Vibration Switch");
  EXPECT_EQ(engine->service<Device>().vibrationCount(), before + 1) << "on again buzzes once; off does not";
}

TEST_F(ShellScenes, PlayLeadsThroughTheLoadingScreenToTheDressingRoom) {
  // Starts from 1 so that the 0 checked later proves a reset and not just the default value.
  LoadingScene::SceneNumber = 1;
  tap("Canvas/Play");
  engine->frame(1.0 / 60);
  ASSERT_EQ(engine->activeSceneName(), "LoadingScene");
  EXPECT_EQ(LoadingScene::SceneNumber, 0);
  // Allows at most 420 frames, seven seconds of game time, and stops as soon as the scene changes;
  // if loading never ends, the last check fails instead of the test hanging.
  for (int i = 0; i < 60 * 7 && engine->activeSceneName() == "LoadingScene"; ++i) engine->frame(1.0 / 60);
  EXPECT_EQ(engine->activeSceneName(), "2.0.Gameplay");
}

}  // namespace
