/*
 * Checks when and how often the splash scene hands over to the menu. The tests step the engine by
 * hand and compare the recorded scene loads, names and times, with what they expect. They cover
 * the normal wait, a splash left early, a second switch by the ads manager, and a direct call to
 * LoadMain.
 */
#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "shell/SplashQuelby.h"
#include "shell_fixture.h"

using testing_support::runSeconds;

namespace {

class SplashTest : public testing_support::ShellFlowTest {
 protected:
  void launch() { ASSERT_TRUE(engine->loadSceneNow(engine->buildList().at(0))); }
};

TEST_F(SplashTest, TheMenuOpensByBuildIndexThreeSecondsAfterTheFirstFrameAndOnlyOnce) {
  launch();
  engine->frame(0.25);  // the first frame schedules the wait
  const double firstFrame = engine->time();
  // Steps of 0.125 are exact in binary, so the sums do not drift: 2.875 seconds after the first
  // frame the splash is still up, and one more step makes exactly 3.
  runSeconds(*engine, 2.875, 0.125);
  EXPECT_EQ(engine->activeSceneName(), "Splash");
  engine->frame(0.125);
  ASSERT_EQ(loadedScenes(), (std::vector<std::string>{"Splash", "1.0.Main Menue"}));
  EXPECT_NEAR(loads[1].time - firstFrame, 3.0, 1e-6);
  EXPECT_EQ(engine->activeSceneIndex(), 1);
  // Runs on well past the switch to show that the wait does not fire again.
  runSeconds(*engine, 5);
  EXPECT_EQ(loads.size(), 2u);
}

TEST_F(SplashTest, ThePendingSwitchGoesWithASplashLeftEarlier) {
  launch();
  runSeconds(*engine, 1);
  engine->loadScene("2.0.Gameplay");
  runSeconds(*engine, 6);
  EXPECT_EQ(loadedScenes(), (std::vector<std::string>{"Splash", "2.0.Gameplay"}));
}

// Both ways out of the splash: the component's at 3 s and the ads manager's
// at its default 6 s. They do not know of each other, so the menu opens twice.
TEST_F(SplashTest, WithTheAdsManagersSwitchTooTheMenuOpensAtThreeAndAgainAtSix) {
  dir.write("scenes/Splash.scene", std::string(R"(
[node name="AdsManager"]
[component type="CountingAdsProvider"]
[component type="AdsManager"]
accountName = "GooglePlay"
splashSceneSwitch = "Enable"
[node name="Splash"]
[component type="SplashQuelby"]
)"));
  launch();
  const double launched = engine->time();
  runSeconds(*engine, 8, 0.125);
  ASSERT_EQ(loadedScenes(), (std::vector<std::string>{"Splash", "1.0.Main Menue", "1.0.Main Menue"}));
  // The wait starts in the first frame, which ends 0.125 after the launch, so the menu comes at
  // 0.125 + 3 = 3.125.
  EXPECT_NEAR(loads[1].time - launched, 3.125, 1e-6) << "three seconds after the first frame";
  EXPECT_NEAR(loads[2].time - launched, 6.0, 1e-6) << "six seconds after advertising started at load";
  EXPECT_TRUE(AdsManager::Instance->isSceneSwitchedForAppOpen);
}

TEST_F(SplashTest, LoadMainAloneOpensBuildIndexOne) {
  // The list is rewritten before the new engine is built from the folder, with the gameplay scene
  // moved to index 1 to tell an index from a fixed name.
  dir.write("scenes/build_list.txt", "Splash\n2.0.Gameplay\n1.0.Main Menue\n");
  engine = std::make_unique<plat::Engine>(testing_support::configIn(dir));
  ASSERT_TRUE(engine->loadSceneNow("Splash"));
  engine->findByPath("Splash")->require<SplashQuelby>().LoadMain();
  engine->frame(1.0 / 60);
  EXPECT_EQ(engine->activeSceneName(), "2.0.Gameplay") << "whatever sits at index 1";
}

}  // namespace
