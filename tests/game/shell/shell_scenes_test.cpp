// The shell's real scenes: every control reaches its handler, the settings
// rows swap their look at a press, taps sound and the loading screen leads on.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/crosspromotion/CrossPromotionManager.h"
#include "audio/AudioManager.h"
#include "gameplay_fixture.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/base/log.h"
#include "platform/services/device.h"
#include "platform/services/installed_apps.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_controls.h"
#include "shell/LoadingScene.h"
#include "ui_taps.h"

using namespace plat;

namespace {

// Each test gets its own temporary folder and engine, with the menu loaded and one frame run
// before the body starts. Tests act through tap() and pressBack() and then read the result from
// the live scene, the services or the game's singletons. Tests that need the promotion call
// openWithoutAppOpenAd() first, which swaps the engine for a new one.
class ShellScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<Engine>(testing_support::gameConfig(dir));
    ASSERT_TRUE(engine->loadSceneNow("1.0.Main Menue"));
    engine->frame(1.0 / 60);
  }
  // SceneNumber is static, so it outlives the engine. It is put back here, and not at the end of
  // the test that changes it, because an ASSERT that fails midway leaves the test body early while
  // TearDown still runs.
  void TearDown() override { LoadingScene::SceneNumber = 0; }

  // Throws instead of returning null, so a wrong path ends the test with the path in the message.
  // An ASSERT would not compile here, since it can only be used in a function returning void.
  Object& at(const std::string& path) {
    Object* o = engine->findByPath(path);
    if (!o) throw MissingObjectError("no object at " + path);
    return *o;
  }
  // A tap at the control's centre, as a player's finger would land.
  void tap(const std::string& path) {
    const auto centre = testing_support::designCentre(*engine, at(path));
    ASSERT_TRUE(centre) << path;
    // pressAt returns the object that took the press, so comparing it with the target also proves
    // that nothing lies over the control. A failed ASSERT here leaves only tap(), and the calling
    // test goes on with its next line.
    ASSERT_EQ(engine->service<Input>().pressAt(*centre), &at(path)) << path << " is covered";
  }
  // Looks at the whole parent chain, so an active object under an inactive panel counts as hidden.
  bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
  // The upright bounds, in canvas units, of the object's rectangle as it is
  // drawn now (turned and scaled with its parents).
  struct Bounds {
    float left, bottom, right, top;
    // The comparisons are strict, so rectangles that merely share an edge do not overlap: with one
    // spanning 0 to 10 and the other 10 to 20, the test 10 < 10 fails.
    bool overlaps(const Bounds& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
  };
  Bounds bounds(const std::string& path) {
    // Only the box of the result is used below, so the point passed in has no bearing on the
    // bounds.
    const auto hit = engine->service<Ui>().locate(at(path), {0, 0});
    if (!hit) throw MissingObjectError("no rectangle at " + path);
    // Starts inside out, with the low sides huge and the high sides hugely negative, so the first
    // corner replaces all four values.
    Bounds b{1e9f, 1e9f, -1e9f, -1e9f};
    // All four corners are needed because a turned rectangle may have its extremes at any of them.
    // A 2 by 2 square centred on the origin and turned by 45 degrees comes out as about -1.41 to
    // 1.41 on both axes, wider than the square itself.
    for (const Vec2 corner : {hit->box.min, hit->box.max, Vec2{hit->box.min.x, hit->box.max.y},
                              Vec2{hit->box.max.x, hit->box.min.y}}) {
      const Vec3 c = hit->box.toCanvas.transformPoint({corner.x, corner.y, 0});
      b = {std::min(b.left, c.x), std::min(b.bottom, c.y), std::max(b.right, c.x), std::max(b.top, c.y)};
    }
    return b;
  }
  // The menu afresh, with no start-up advertisement in front of it and the
  // studio's games all promoted.
  void openWithoutAppOpenAd() {
    // The profile has to be on disk, and named in the config, before the engine is built from that
    // config.
    dir.write("no_app_open.json", R"({"appOpen": {"fill": false}})");
    EngineConfig config = testing_support::gameConfig(dir);
    config.adNetworkProfile = dir.path() / "no_app_open.json";
    // This destroys the engine made by SetUp and its scene, so a reference or pointer taken from
    // the old scene must not be used after the call. Unlike SetUp, no frame is run after the load,
    // which leaves the first frame to the caller.
    engine = std::make_unique<Engine>(config);
    engine->service<InstalledApps>().setFolders({dir.path()});
    ASSERT_TRUE(engine->loadSceneNow("1.0.Main Menue"));
  }
  // The key is followed by one frame, so checks made after this call see the state once the frame
  // has dealt with the press.
  void pressBack() {
    engine->service<Input>().keyDown(Key::Escape);
    engine->frame(1.0 / 60);
  }
  AudioSource& tapSound() { return at("Sounds/Tap").require<AudioSource>(); }
  // Reads the source of the first entry in the sound list, which is the music. An empty list makes
  // at() throw.
  bool musicPlaying() { return AudioManager::instance->sounds.at(0).source->isPlaying(); }

  static constexpr const char* kPanel = "Canvas/Settings Panel";
  static constexpr const char* kMusic = "Canvas/Settings Panel/Box/Music Row/Music Switch";

  // Declared before the engine on purpose: members are destroyed in reverse order, so the engine
  // goes while its folder still exists.
  testing_support::TempDir dir;
  std::unique_ptr<Engine> engine;
};

TEST_F(ShellScenes, TheMenuWiresEveryControlAndEachTapSounds) {
  // Opened before the first tap, so the check on the last line covers errors logged by any handler
  // in this test.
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
  // The size is asserted first because the next lines index the list. The panel's two links come
  // first and the menu's own two after them, so entries 0 and 2 are the rating page and entries 1
  // and 3 the privacy page.
  ASSERT_EQ(engine->service<Device>().openedUrls().size(), 4u);
  EXPECT_EQ(engine->service<Device>().openedUrls()[0], engine->service<Device>().openedUrls()[2]);
  EXPECT_EQ(engine->service<Device>().openedUrls()[1], engine->service<Device>().openedUrls()[3]);

  // The exit question is opened twice, since answering No closes it and Yes has to be tried on a
  // fresh one.
  engine->service<Input>().keyDown(Key::Escape);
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
  // Opening the panel has to read the state from the audio side. A look remembered from the last
  // press would still show off here, and the press after it would then go the wrong way.
  tap("Canvas/Settings Button");
  EXPECT_TRUE(shown(std::string(kMusic) + "/On"));
  tap(kMusic);
  EXPECT_FALSE(musicPlaying());
  EXPECT_TRUE(shown(std::string(kMusic) + "/Off"));

  tap("Canvas/Settings Panel/Box/Sound Row/Sound Switch");
  EXPECT_EQ(engine->service<Audio>().listenerVolume(), 0.0f);
  // The count is taken just before the two presses, so earlier vibrations do not matter. The
  // switch starts on: the first press turns it off and adds nothing, the second turns it on and
  // adds one.
  const int before = engine->service<Device>().vibrationCount();
  tap("Canvas/Settings Panel/Box/Vibration Row/Vibration Switch");
  tap("Canvas/Settings Panel/Box/Vibration Row/Vibration Switch");
  EXPECT_EQ(engine->service<Device>().vibrationCount(), before + 1) << "on again buzzes once; off does not";
}

TEST_F(ShellScenes, PlayLeadsThroughTheLoadingScreenToTheDressingRoom) {
  // Set to something other than 0 first, so that finding 0 later proves that going through Play
  // wrote it.
  LoadingScene::SceneNumber = 1;
  tap("Canvas/Play");
  engine->frame(1.0 / 60);
  ASSERT_EQ(engine->activeSceneName(), "LoadingScene");
  EXPECT_EQ(LoadingScene::SceneNumber, 0);
  // Runs at most 420 frames, 7 seconds at 60 a second, and stops as soon as the scene changes. If
  // the loading screen never leaves, the check below fails instead of the test hanging.
  for (int i = 0; i < 60 * 7 && engine->activeSceneName() == "LoadingScene"; ++i) engine->frame(1.0 / 60);
  EXPECT_EQ(engine->activeSceneName(), "2.0.Gameplay");
}

// The studio's banner along the top edge: the title never reaches under it,
// through the pop-in and a whole sway, and the menu's panels cover it.
TEST_F(ShellScenes, TheCrossPromotionBannerStaysClearOfTheTitleAndUnderThePanels) {
  openWithoutAppOpenAd();
  const std::string banner = "Cross Promotion/Promo Top Banner";
  ASSERT_TRUE(testing_support::runUntil(*engine, [&] { return shown(banner); }, 10)) << "the banner shows";
  // The strip is measured once and the title's parts on every frame, so the loop relies on the
  // banner staying where it is once shown.
  const Bounds strip = bounds(banner);
  // 540 frames make 9 seconds. The title's animator is off until its bounce settles, so finding it
  // enabled after the loop shows that the frames checked reached into the sway.
  for (int i = 0; i < 60 * 9; ++i) {
    for (const char* part : {"Canvas/Title/Logo", "Canvas/Title/Ribbon", "Canvas/Title/Name"})
      ASSERT_FALSE(bounds(part).overlaps(strip)) << part << " at " << engine->time() << " s";
    engine->frame(1.0 / 60);
  }
  EXPECT_TRUE(at("Canvas/Title").require<Animator>().enabled()) << "the sway was looked at too";

  // A press on the banner while a panel is open stays on the panel's veil.
  const Vec2 middle{(strip.left + strip.right) / 2, 1280 - (strip.top + strip.bottom) / 2};
  tap("Canvas/Settings Button");
  EXPECT_NE(engine->service<Input>().pressAt(middle), &at(banner)) << "under the settings";
  tap("Canvas/Settings Panel/Box/Close");
  engine->service<Input>().keyDown(Key::Escape);
  engine->frame(1.0 / 60);
  ASSERT_TRUE(shown("Canvas/Exit Panel"));
  EXPECT_NE(engine->service<Input>().pressAt(middle), &at(banner)) << "under the exit question";
  tap("Canvas/Exit Panel/Box/No");
  EXPECT_EQ(engine->service<Input>().pressAt(middle), &at(banner)) << "and reachable again once they are gone";
  // The middle was pressed three times, but the two presses made with a panel open must not have
  // reached the banner's link.
  EXPECT_EQ(engine->service<Device>().openedUrls().size(), 1u) << "only the last press opened the page";
}


// Like a network's full-screen advertisement, the promotion goes with the
// first back key; only the next one asks whether to leave.
TEST_F(ShellScenes, TheBackKeyClosesTheFullScreenPromotionBeforeItAsksToLeave) {
  openWithoutAppOpenAd();
  // Taken after the engine was replaced, because the manager of the earlier scene went with it.
  CrossPromotionManager& promotion = *CrossPromotionManager::Instance;
  ASSERT_TRUE(testing_support::runUntil(*engine, [&] { return promotion.IsCrossPromotionInterstitialIsLoaded(); }, 10));
  AudioSource& music = *AudioManager::instance->sounds.at(0).source;
  // Remembered before the promotion opens, since showing it turns the music down to 0 and closing
  // it must bring back this very value.
  const float volume = music.volume();
  ASSERT_GT(volume, 0.0f);
  promotion.ShowCrossPromotionInterstitialAD();
  ASSERT_TRUE(shown("Cross Promotion/Promo Interstitial"));
  ASSERT_EQ(music.volume(), 0.0f);

  pressBack();
  EXPECT_FALSE(shown("Cross Promotion/Promo Interstitial"));
  EXPECT_FALSE(shown("Canvas/Exit Panel"));
  EXPECT_EQ(music.volume(), volume);
  // One more frame without a key catches a press that is acted on twice, with the exit question
  // turning up a frame late.
  engine->frame(1.0 / 60);
  EXPECT_FALSE(shown("Canvas/Exit Panel")) << "one press, one step back";

  pressBack();
  EXPECT_TRUE(shown("Canvas/Exit Panel"));
  tap("Canvas/Exit Panel/Box/No");
  EXPECT_FALSE(shown("Canvas/Exit Panel"));
  EXPECT_FALSE(shown("Cross Promotion/Promo Interstitial"));
  tap("Canvas/Settings Button");  // nothing left over the menu
  EXPECT_TRUE(shown(kPanel));
  EXPECT_FALSE(engine->quitRequested());
}

// The back key closes the panel on top, one a press; the exit question comes
// only when nothing else is open, and stays until it is answered.
TEST_F(ShellScenes, TheBackKeyClosesTheTopPanelFirst) {
  const std::string exit = "Canvas/Exit Panel", promo = "Cross Promotion/Promo Interstitial",
                    button = "Canvas/Settings Button";
  // One row of the table. The flags say what is opened before the first back key, and each inner
  // list names what must be visible after one more press.
  struct Case {
    const char* name;
    bool settings, exitPanel, promotion;  // opened in this order
    std::vector<std::vector<std::string>> shownAfterEachBack;
  };
  // In the last row, the first press removes the promotion and leaves the settings panel, the
  // second closes the panel and brings its button back, and the third adds the exit question. The
  // repeated lists in the first and third rows show that another press leaves the question open.
  const std::vector<Case> cases = {
      {"nothing open", false, false, false, {{button, exit}, {button, exit}}},
      {"settings open", true, false, false, {{button}, {button, exit}}},
      {"exit panel open", false, true, false, {{button, exit}, {button, exit}}},
      {"promotion over the settings", true, false, true, {{kPanel}, {button}, {button, exit}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts on a new engine, so nothing left open by the one before can leak in.
    openWithoutAppOpenAd();
    CrossPromotionManager& promotion = *CrossPromotionManager::Instance;
    if (c.promotion) {
      // The promotion has to finish loading before it can be shown, so the wait comes ahead of the
      // opening steps.
      ASSERT_TRUE(testing_support::runUntil(*engine, [&] { return promotion.IsCrossPromotionInterstitialIsLoaded(); }, 10));
    }
    if (c.settings) tap(button);
    if (c.exitPanel) pressBack();
    if (c.promotion) promotion.ShowCrossPromotionInterstitialAD();
    for (size_t i = 0; i < c.shownAfterEachBack.size(); ++i) {
      pressBack();
      std::vector<std::string> open;
      // The vectors are compared in order, so the expected lists must name their objects in the
      // order used here: panel, button, exit question, promotion.
      for (const std::string& p : {std::string(kPanel), button, exit, promo})
        if (shown(p)) open.push_back(p);
      EXPECT_EQ(open, c.shownAfterEachBack[i]) << "after back " << i + 1;
    }
    EXPECT_FALSE(engine->quitRequested());
  }
}

}  // namespace
