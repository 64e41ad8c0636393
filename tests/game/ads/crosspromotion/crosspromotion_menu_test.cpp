// Where the player meets the cross-promotion: the main menu loads it when it
// starts, rotates the banner at the free edge, and shows the interstitial
// when the player is back from a finished round.
#include <gtest/gtest.h>

#include "ads/crosspromotion/CrossPromotionManager.h"
#include "ads/crosspromotion/CrossPromotionMenu.h"
#include "crosspromotion_fixture.h"
#include "platform/core/object.h"
#include "platform/ui/ui_graphics.h"

using namespace plat;
using testing_support::CrossPromotionTest;
using testing_support::pumpUntil;
using testing_support::runSeconds;

namespace {

class CrossPromotionMenuTest : public CrossPromotionTest {
 protected:
  CrossPromotionMenuTest() {
    dir.write("scenes/build_list.txt", "1.0.Main Menue\nLoadingScene\n2.0.Gameplay\n");
    dir.write("scenes/1.0.Main Menue.scene",
              sceneText(server.url("promo/games.json"), std::string(testing_support::kAdsManagerCountingBanners) +
                                                             "[node name=\"Menu\"]\n[component type=\"CrossPromotionMenu\"]\n"
                                                             "manager = node(\"Manager\")\n"));
    dir.write("scenes/2.0.Gameplay.scene", "[node name=\"GameplayMarker\"]\n");
    dir.write("scenes/LoadingScene.scene", "[node name=\"LoadingMarker\"]\n");
    engine = std::make_unique<Engine>(configIn(dir));
    engine->service<InstalledApps>().setFolders({dir.path() / "apps"});
  }
  void enterMenuFrom(const std::string& scene) {
    engine->loadScene(scene);
    runSeconds(*engine, 0.5);
    engine->loadScene("1.0.Main Menue");
    engine->frame(1.0 / 60);  // switches at its end
    engine->frame(1.0 / 60);  // the menu's first frame
    manager = CrossPromotionManager::Instance.get();
  }
  bool bannerUp() const { return find("Canvas/Top Banner").activeSelf(); }
};

TEST_F(CrossPromotionMenuTest, TheMenuLoadsThePromotionAndShowsTheBannerOnceItsPicturesAreThere) {
  ASSERT_TRUE(engine->loadSceneNow("1.0.Main Menue"));
  manager = CrossPromotionManager::Instance.get();
  EXPECT_FALSE(bannerUp());
  ASSERT_TRUE(pumpUntil(*engine, [&] { return bannerUp(); }));
  EXPECT_TRUE(bothReady());
  // The first visit of the run is no moment for the interstitial.
  runSeconds(*engine, 5);
  EXPECT_FALSE(manager->interstitialOpen());
  EXPECT_TRUE(bannerUp());
}

TEST_F(CrossPromotionMenuTest, BackFromAFinishedRoundTheInterstitialComesAndTheBannerReturnsAfterIt) {
  ASSERT_TRUE(engine->loadSceneNow("1.0.Main Menue"));
  manager = CrossPromotionManager::Instance.get();
  ASSERT_TRUE(pumpUntil(*engine, [&] { return bothReady(); }));

  // Home from the dressing room passes the loading screen (and its network
  // interstitial): no cross-promotion interstitial then.
  enterMenuFrom("LoadingScene");
  runSeconds(*engine, 4);
  EXPECT_FALSE(manager->interstitialOpen());

  // The share screen returns straight from the dressing room.
  enterMenuFrom("2.0.Gameplay");
  EXPECT_TRUE(bothReady());  // from the cache at once
  runSeconds(*engine, 1.3);
  EXPECT_FALSE(manager->interstitialOpen());
  runSeconds(*engine, 0.3);
  ASSERT_TRUE(manager->interstitialOpen());
  EXPECT_FALSE(bannerUp());
  EXPECT_EQ(source("Music").volume(), 0.0f);
  runSeconds(*engine, 3);
  EXPECT_FALSE(bannerUp());
  manager->OnCrossPromotionInterstitialADClosed();
  runSeconds(*engine, 0.3);
  EXPECT_TRUE(bannerUp());
  EXPECT_EQ(source("Music").volume(), 0.7f);
  runSeconds(*engine, 10);
  EXPECT_FALSE(manager->interstitialOpen());  // once a visit
}

TEST_F(CrossPromotionMenuTest, PicturesStillLoadingWhenTheMomentComesGetAFewSecondsMore) {
  ASSERT_TRUE(engine->loadSceneNow("1.0.Main Menue"));
  ASSERT_TRUE(pumpUntil(*engine, [&] { return CrossPromotionManager::Instance->IsCrossPromotionBannerIsLoaded(); }));
  std::filesystem::remove_all(dir.path() / "data/CrossPromotionData");
  server.setMode(testing_support::LoopbackServer::Mode::ServerError);
  enterMenuFrom("2.0.Gameplay");
  auto& menu = engine->require("Menu").require<CrossPromotionMenu>();
  runSeconds(*engine, 3);
  EXPECT_TRUE(menu.interstitialPending());
  runSeconds(*engine, 4);
  EXPECT_FALSE(menu.interstitialPending());
  server.setMode(testing_support::LoopbackServer::Mode::Normal);
  ASSERT_TRUE(pumpUntil(*engine, [&] { return bothReady(); }, 8000, 0.05));
  EXPECT_FALSE(manager->interstitialOpen());  // the moment has passed
}

// The menu as it ships: the studio's games from the assets, no network.
TEST(CrossPromotionShippedTest, TheMenuPromotesTheStudiosOtherGamesFromTheAssets) {
  testing_support::TempDir dir;
  log::Capture log;
  EngineConfig config = testing_support::configIn(dir);
  config.scenesDir = std::filesystem::path(POMPLET_TEST_DIR) / ".." / "scenes";
  Engine e(config);
  e.service<InstalledApps>().setFolders({dir.path()});
  ASSERT_TRUE(e.loadSceneNow("1.0.Main Menue"));
  CrossPromotionManager& m = *CrossPromotionManager::Instance;
  EXPECT_EQ(m.dataAddress().rfind("file:///", 0), 0u) << m.dataAddress();
  ASSERT_TRUE(pumpUntil(e, [&] {
    return m.IsCrossPromotionInterstitialIsLoaded() && m.IsCrossPromotionBannerIsLoaded();
  }));
  const std::vector<std::string> games = {"com.pomplet.bakery", "com.pomplet.pets", "com.pomplet.garden"};
  EXPECT_EQ(m.interstitialStoreIDs(), games);
  EXPECT_EQ(m.bannerStoreIDs(), games);  // the dress-up game's own entry left out
  EXPECT_EQ(m.data().bannerGamesList.bannerDataList.size(), 4u);
  for (const auto& s : m.interstitialPictures()) EXPECT_EQ(s->width() * 16, s->height() * 9);
  ASSERT_TRUE(pumpUntil(e, [&] { return m.bannerArea() && m.bannerArea()->object().activeSelf(); }));
  EXPECT_EQ(m.bannerArea()->object().name(), "Promo Top Banner");
  for (const auto& t : log.errors()) EXPECT_EQ(t.find("CrossPromotion"), std::string::npos) << t;
}

}  // namespace
