// Where the player meets the cross-promotion: the main menu loads it when it
// starts, rotates the banner at the free edge, and shows the interstitial
// when the player is back from a finished round.
#include <gtest/gtest.h>

#include <optional>

#include "ads/crosspromotion/CrossPromotionManager.h"
#include "ads/crosspromotion/CrossPromotionMenu.h"
#include "crosspromotion_fixture.h"
#include "platform/base/read_file.h"
#include "platform/core/object.h"
#include "platform/ui/ui_graphics.h"

using namespace plat;
using testing_support::CrossPromotionTest;
using testing_support::pumpUntil;
using testing_support::runSeconds;
using testing_support::ScopedEnv;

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
  engine->service<PictureSaver>().settle();  // the pictures of this frame are still being saved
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

// Nothing left to promote: the menu's banner stays hidden, no panel covers
// it after a round, every sound keeps its volume, and nothing throws, on
// this start and the next.
struct NothingToPromote {
  const char* name;
  const char* data;          // the data file's address; empty: the server, over its quota
  std::optional<std::string> cached;  // the cache an older build left
  friend void PrintTo(const NothingToPromote& c, std::ostream* os) { *os << c.name; }
};

class CrossPromotionNothingToPromoteTest : public CrossPromotionTest,
                                           public ::testing::WithParamInterface<NothingToPromote> {
 protected:
  CrossPromotionNothingToPromoteTest() {
    // Every game the shipped file promotes, installed for the user or system-wide.
    for (const char* id : {"home/applications/com.pomplet.bakery", "home/applications/com.pomplet.pets",
                           "system/applications/com.pomplet.garden"})
      dir.write(std::string("xdg/") + id + ".desktop", "[Desktop Entry]\nName=Game\n");
    server.serve("promo/quota.json", R"({"error":"quota exceeded"})", "application/json");
    const std::string data = *GetParam().data ? GetParam().data : server.url("promo/quota.json");
    dir.write("scenes/build_list.txt", "1.0.Main Menue\n2.0.Gameplay\n");
    dir.write("scenes/1.0.Main Menue.scene",
              sceneText(data, "[node name=\"Menu\"]\n[component type=\"CrossPromotionMenu\"]\nmanager = node(\"Manager\")\n"));
    dir.write("scenes/2.0.Gameplay.scene", "[node name=\"GameplayMarker\"]\n");
    if (GetParam().cached) dir.write("data/CrossPromotionData/Studio/CommonLink.save", *GetParam().cached);
  }

  std::optional<std::string> cache() const { return readFile(cacheFile("CommonLink.save")); }

  // A start of the game: the menu, a round, the menu again for 20 s (more than
  // three banner changes); every frame checked.
  void playAStart() {
    engine.reset();
    plat::EngineConfig config = testing_support::configIn(dir);
    config.fixedStep = true;
    engine = std::make_unique<Engine>(config);
    ASSERT_TRUE(engine->loadSceneNow("1.0.Main Menue"));
    runSeconds(*engine, 3);
    engine->loadScene("2.0.Gameplay");
    runSeconds(*engine, 0.5);
    engine->loadScene("1.0.Main Menue");
    for (int frame = 0; frame < 20 * 60; ++frame) {
      engine->frame(1.0 / 60);
      manager = CrossPromotionManager::Instance.get();
      ASSERT_FALSE(manager->interstitialOpen()) << frame;
      ASSERT_FALSE(find("Canvas/Top Banner").activeSelf()) << frame;
      ASSERT_FALSE(find("Canvas/Bottom Banner").activeSelf()) << frame;
    }
    EXPECT_EQ(source("Music").volume(), 0.7f);
    EXPECT_EQ(source("Tap").volume(), 1.0f);
    for (const auto& t : log.texts()) EXPECT_EQ(t.find("Exception"), std::string::npos) << t;
  }

  ScopedEnv home{"XDG_DATA_HOME", (dir.path() / "xdg/home").string()};
  ScopedEnv system{"XDG_DATA_DIRS", (dir.path() / "xdg/system").string()};
};

TEST_P(CrossPromotionNothingToPromoteTest, TheMenuShowsNothingAndGoesOn) {
  const auto cachedBefore = cache();
  for (int start = 0; start < 2; ++start) {
    const int asked = server.hits("promo/quota.json");
    ASSERT_NO_FATAL_FAILURE(playAStart()) << "start " << start;
    if (*GetParam().data) {
      EXPECT_TRUE(manager->settled());
      EXPECT_TRUE(cache().has_value());  // the file lists games; only none is left to show
      continue;
    }
    // An answer with no game is never cached: each start asks again, once
    // a line says why, and an older cache is left as it was.
    EXPECT_GT(server.hits("promo/quota.json"), asked) << "start " << start;
    EXPECT_EQ(cache(), cachedBefore);
    EXPECT_FALSE(manager->dataLoaded());
    EXPECT_GE(log.count("CrossPromotion: the data file lists no game, not cached; trying again in 1 s"), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrossPromotionNothingToPromoteTest,
    ::testing::Values(NothingToPromote{"EveryShippedGameInstalled", "crosspromotion/CrossPromotion.json", std::nullopt},
                      NothingToPromote{"ServerOverItsQuota", "", std::nullopt},
                      NothingToPromote{"CachedAnswerWithNoGame", "",
                                       std::string(R"({"text": "{\"error\":\"quota exceeded\"}"})")}),
    [](const auto& info) { return std::string(info.param.name); });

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
