/*
 * Runs the cross-promotion manager against the loopback server and checks what it loads, caches,
 * shows, opens and logs. Most tests start a run, load until both lists have been worked through,
 * then show or close something and compare the manager's state with the scene, the log and the
 * server's hit counts. The data folder, server and log capture belong to the fixture, so a second
 * startRun in one test behaves like a restart with the cache kept. Showing has to come after
 * loading, because an unready kind opens nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <nlohmann/json.hpp>

#include "ads/AdsManager.h"
#include "ads/crosspromotion/CrossPromotionManager.h"
#include "crosspromotion_fixture.h"
#include "platform/base/read_file.h"
#include "platform/core/json_record.h"
#include "platform/core/object.h"
#include "platform/services/device.h"
#include "platform/ui/ui_graphics.h"

using namespace plat;
using testing_support::CrossPromotionTest;
using testing_support::pumpUntil;

// Notes the picture the panel shows at the moment it opens.
class PictureWhenOpened : public plat::Component {
  PLAT_COMPONENT(PictureWhenOpened)
 public:
  // One entry per opening, in order, so the length of the list also tells how often the panel was
  // opened.
  std::vector<std::shared_ptr<plat::Sprite>> seen;

 protected:
  void onEnable() override {
    // Reads the sprite during activation itself. A picture set just after the panel became active
    // would be recorded here as missing or stale, while a check made after the show call would not
    // notice.
    seen.push_back(engine().findByPath("Canvas/Panel/Picture")->require<plat::Image>().overrideSprite());
  }
};

// The scene text names BannerCountingProvider by its type string, so it has to be registered
// before such a scene is loaded.
PLAT_REGISTER(BannerCountingProvider);
PLAT_REGISTER(PictureWhenOpened);

namespace {

// Where each line first stands in the log; -1 when missing.
long at(const log::Capture& log, const std::string& line) {
  const auto texts = log.texts();
  auto it = std::find(texts.begin(), texts.end(), line);
  // A missing line gives -1, which is less than any real position. A bare "comes before"
  // comparison would therefore pass for a missing first line, so callers check for presence as
  // well.
  return it == texts.end() ? -1 : it - texts.begin();
}

TEST_F(CrossPromotionTest, FirstRunSkipsTheInstalledGameAndTheGameItselfAndCachesWhatItShows) {
  startRun();
  ASSERT_TRUE(loadAll());
  // Interstitial: entries 0 and 2; entry index 2 is list position 1.
  EXPECT_EQ(manager->interstitialStoreIDs(), (std::vector<std::string>{"com.studio.one", "com.studio.three"}));
  // Served widths are 30 + entry index, so 30 and 32 prove that entries 0 and 2 were kept and that
  // each picture stayed with its own store identifier.
  EXPECT_EQ(widths(manager->interstitialPictures()), (std::vector<int>{30, 32}));
  // Cache files are numbered by the entry's index in the data file, not by its place in the
  // filtered list. The second kept game is thus Interstitial2.png, and number 1 stays unused.
  EXPECT_TRUE(std::filesystem::exists(cacheFile("Interstitial0.png")));
  EXPECT_FALSE(std::filesystem::exists(cacheFile("Interstitial1.png")));
  EXPECT_TRUE(std::filesystem::exists(cacheFile("Interstitial2.png")));
  // No hits means the installed game was dropped before its picture was requested, not downloaded
  // and then discarded.
  EXPECT_EQ(server.hits("promo/i1.png"), 0);
  // Banner: the running game's own entry is skipped like an installed one.
  EXPECT_EQ(manager->bannerStoreIDs(), (std::vector<std::string>{"com.studio.one", "com.studio.three"}));
  EXPECT_EQ(widths(manager->bannerPictures()), (std::vector<int>{50, 52}));
  EXPECT_FALSE(std::filesystem::exists(cacheFile("Banner1.png")));
  EXPECT_EQ(server.hits("promo/b1.png"), 0);
  EXPECT_EQ(server.hits("promo/wide.png"), 0);  // upright: the portrait pictures
  EXPECT_EQ(manager->commonLinkPath(), (dir.path() / "data/CrossPromotionData/Studio/CommonLink.save").string());

  // The cached picture is the downloaded one, as PNG.
  const auto cached = readFile(cacheFile("Interstitial2.png"));
  ASSERT_TRUE(cached);
  EXPECT_EQ(decodeImage(std::vector<uint8_t>(cached->begin(), cached->end())).width, 32);

  const std::vector<std::string> order = {
      "CrossPromotion: No file found! Loading  from server",
      "CrossPromotion: Loading Data from server...",
      "CrossPromotion: Data loaded in object....",
      "CrossPromotion: Interstitial Data found! Loading started..",
      "CrossPromotion: Banner Data found! Loading started..",
  };
  // Each line must be present before its position is compared, since a missing one counts as -1.
  // The lines need not be adjacent, only in this order.
  for (size_t i = 0; i < order.size(); ++i) {
    EXPECT_GE(at(log, order[i]), 0) << order[i];
    if (i > 0) {
      EXPECT_LT(at(log, order[i - 1]), at(log, order[i])) << order[i];
    }
  }
  for (const char* line : {"CrossPromotion: Reading Interstitial AD Image from Server...", "Image 0 Loaded Successfully.",
                           "Image 2 Loaded Successfully.", "CrossPromotion: All Interstitial AD Images Loaded From Server!",
                           "CrossPromotion: Reading Banner AD Image from Server...",
                           "CrossPromotion: Banner Image 0 Loaded Successfully.",
                           "CrossPromotion: Banner Image 2 Loaded Successfully.",
                           "CrossPromotion: All Banner AD Images Loaded From Server!"})
    EXPECT_GE(at(log, line), 0) << line;
  // One line per picture fetched: three entries less the installed one makes two.
  EXPECT_EQ(log.count("CrossPromotion: Reading Interstitial AD Image from Server..."), 2u);
  EXPECT_FALSE(log.contains("Image 1 Loaded Successfully."));
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

TEST_F(CrossPromotionTest, TheDataFileIsCachedAsTheDownloadedTextAndASecondRunMakesNoRequest) {
  startRun();
  ASSERT_TRUE(loadAll());
  const auto saved = readFile(cacheFile("CommonLink.save"));
  ASSERT_TRUE(saved);
  // The save wraps the downloaded text as a string under "text", so comparing it with dataFile
  // also proves that keys the reader does not know, such as unknownKey, survive in the cache.
  EXPECT_EQ(nlohmann::json::parse(*saved).at("text").get<std::string>(), dataFile);

  // The hit counters and the log run on across restarts. The count is noted and the log cleared
  // here so that what follows measures the second run alone, and the server now answers with
  // errors, so a stray request could not quietly succeed.
  const int dataHits = server.hits("promo/games.json");
  server.setMode(testing_support::LoopbackServer::Mode::ServerError);
  log.clear();
  startRun();
  // Calls the manager directly instead of loadAll, which would pump frames and so hide a load that
  // needs them.
  manager->LoadCrossPromotionData();
  // All from the cache, before a single frame.
  EXPECT_TRUE(bothReady());
  EXPECT_EQ(engine->service<Web>().pending(), 0u);
  EXPECT_EQ(server.hits("promo/games.json"), dataHits);
  EXPECT_EQ(server.hits("promo/i2.png"), 1);
  EXPECT_EQ(manager->interstitialStoreIDs(), (std::vector<std::string>{"com.studio.one", "com.studio.three"}));
  EXPECT_EQ(widths(manager->interstitialPictures()), (std::vector<int>{30, 32}));
  EXPECT_EQ(widths(manager->bannerPictures()), (std::vector<int>{50, 52}));
  // The whole log is compared, so an extra line fails too. Interstitials are read before banners,
  // and the skipped entry 1 of either kind leaves no line at all.
  EXPECT_EQ(log.texts(), (std::vector<std::string>{
                             "CrossPromotion: File Found! Loading from file",
                             "CrossPromotion: Reading Interstitial AD Image from local...",
                             "CrossPromotion: Interstitial Image 0 Loaded Successfully.",
                             "CrossPromotion: Reading Interstitial AD Image from local...",
                             "CrossPromotion: Interstitial Image 2 Loaded Successfully.",
                             "CrossPromotion: All Interstitial AD Images Loaded From Local!",
                             "CrossPromotion: Reading banner AD Image from local...",
                             "CrossPromotion: Banner Image 0 Loaded Successfully.",
                             "CrossPromotion: Reading banner AD Image from local...",
                             "CrossPromotion: Banner Image 2 Loaded Successfully.",
                             "CrossPromotion: All Banner AD Images Loaded From Local!",
                         }));
}

// A cache save killed midway leaves its temporary file; the next load removes
// an old one and leaves one that may be another game's save in progress.
TEST_F(CrossPromotionTest, LoadingRemovesTheCachesOldTemporaryFilesOnly) {
  dir.write("data/CrossPromotionData/Studio/CommonLink.save.tmp-k1LLed", "half a save");
  dir.write("data/CrossPromotionData/Studio/Banner0.png.tmp-n0wn0w", "half a picture");
  // Only this file is aged, by ten minutes; the other keeps the time it was just written. Age is
  // what separates them, as both names follow the same pattern.
  std::filesystem::last_write_time(cacheFile("CommonLink.save.tmp-k1LLed"),
                                   std::filesystem::file_time_type::clock::now() - std::chrono::minutes(10));
  startRun();
  ASSERT_TRUE(loadAll());
  EXPECT_FALSE(std::filesystem::exists(cacheFile("CommonLink.save.tmp-k1LLed")));
  EXPECT_TRUE(std::filesystem::exists(cacheFile("Banner0.png.tmp-n0wn0w")));
  // Appending an empty name leaves a trailing separator and parent_path takes it off again, which
  // gives the folder exactly as the log prints it.
  EXPECT_TRUE(log.contains("Removed 1 temporary file(s) of interrupted saves from " +
                           cacheFile("").parent_path().string()));
}

TEST_F(CrossPromotionTest, AnUnreadableCachedDataFileFallsBackToTheServer) {
  // The text breaks off inside the quoted value, so the outer wrapper itself does not parse and
  // the game list within is never reached.
  dir.write("data/CrossPromotionData/Studio/CommonLink.save", "{\"text\": \"{\\\"interstitialGamesList\": ");
  startRun();
  ASSERT_TRUE(loadAll());
  EXPECT_TRUE(log.contains("CrossPromotion: <color=Red>Error while opening CommonLink.plist file locally!</color>"));
  EXPECT_EQ(server.hits("promo/games.json"), 1);
  // Replaced by the good one.
  const auto saved = readFile(cacheFile("CommonLink.save"));
  ASSERT_TRUE(saved);
  EXPECT_EQ(nlohmann::json::parse(*saved).at("text").get<std::string>(), dataFile);
}

TEST_F(CrossPromotionTest, APictureMissingFromTheCacheIsFetchedAgain) {
  startRun();
  ASSERT_TRUE(loadAll());
  std::filesystem::remove(cacheFile("Interstitial2.png"));
  log.clear();
  startRun();
  manager->LoadCrossPromotionData();
  // Picture 0 comes from the cache during the load call, but picture 2 needs a transfer and
  // therefore frames. The kind is not ready until its last picture is in.
  EXPECT_FALSE(manager->IsCrossPromotionInterstitialIsLoaded());
  EXPECT_GE(at(log, "CrossPromotion: Interstitial Image 0 Loaded Successfully."), 0);
  ASSERT_TRUE(pumpUntil(*engine, [&] { return bothReady(); }));
  EXPECT_EQ(manager->interstitialStoreIDs(), (std::vector<std::string>{"com.studio.one", "com.studio.three"}));
  // Two hits for the removed picture and one for the other: a gap in the cache costs one request,
  // not a reload of the whole list.
  EXPECT_EQ(server.hits("promo/i2.png"), 2);
  EXPECT_EQ(server.hits("promo/i0.png"), 1);
  // Ready means the pictures are in memory. Writing them is the saver's work and may still be
  // under way, so the file is looked for only after it settles.
  waitForSaves();
  EXPECT_TRUE(std::filesystem::exists(cacheFile("Interstitial2.png")));
  EXPECT_LT(at(log, "CrossPromotion: Reading Interstitial AD Image from local..."),
            at(log, "CrossPromotion: Reading Interstitial AD Image from Server..."));
}

// The reader is static, so this needs neither engine nor scene. Missing lists come out empty,
// missing strings empty and a missing refresh time as 10, while unknown keys are passed over.
TEST(CrossPromotionDataTest, TheReaderFillsRecordsByNameWithTheirDefaults) {
  const CrossPromotionData empty = CrossPromotionManager::JsonConverter("{}");
  EXPECT_TRUE(empty.interstitialGamesList.interstitialDataList.empty());
  EXPECT_TRUE(empty.bannerGamesList.bannerDataList.empty());
  EXPECT_EQ(empty.bannerGamesList.bannerRefreshTime, 10);

  const CrossPromotionData d = CrossPromotionManager::JsonConverter(
      R"({"bannerGamesList": {"bannerDataList": [{"storeID": "a", "extra": 1}, {"portraitImagePath": "p", "landscapeImagePath": "l"}]},
          "interstitialGamesList": {"interstitialDataList": [{"storeID": "x"}]}})");
  EXPECT_EQ(d.bannerGamesList.bannerRefreshTime, 10);
  ASSERT_EQ(d.bannerGamesList.bannerDataList.size(), 2u);
  EXPECT_EQ(d.bannerGamesList.bannerDataList[0].storeID, "a");
  EXPECT_EQ(d.bannerGamesList.bannerDataList[0].portraitImagePath, "");
  EXPECT_EQ(d.bannerGamesList.bannerDataList[1].landscapeImagePath, "l");
  EXPECT_EQ(d.interstitialGamesList.interstitialDataList.at(0).storeID, "x");
  EXPECT_EQ(CrossPromotionManager::JsonConverter(R"({"bannerGamesList": {"bannerRefreshTime": 3}})")
                .bannerGamesList.bannerRefreshTime,
            3);

  // Absent keys get defaults, but a present key of the wrong kind is an error: a quoted or
  // fractional number, a period of zero or less, a numeric identifier, or an object where a list
  // belongs. Text that is not JSON, or whose top level is a list, throws the same exception type.
  for (const char* bad : {"{not json", "[]", R"({"bannerGamesList": {"bannerRefreshTime": "10"}})",
                          R"({"bannerGamesList": {"bannerRefreshTime": 1.5}})", R"({"bannerGamesList": {"bannerRefreshTime": 0}})",
                          R"({"bannerGamesList": {"bannerRefreshTime": -5}})",
                          R"({"bannerGamesList": {"bannerDataList": [{"storeID": 7}]}})",
                          R"({"interstitialGamesList": {"interstitialDataList": {"storeID": "a"}}})"})
    EXPECT_THROW(CrossPromotionManager::JsonConverter(bad), JsonError) << bad;
}

TEST_F(CrossPromotionTest, WithoutARefreshTimeTheBannerChangesEveryTenSeconds) {
  server.serve("promo/plain.json", R"({"bannerGamesList": {"bannerDataList": [)" +
                                       testing_support::entry("com.studio.one", "b0.png", "wide.png") + "]}}");
  startRun(server.url("promo/plain.json"));
  ASSERT_TRUE(loadAll());
  EXPECT_EQ(manager->data().bannerGamesList.bannerRefreshTime, 10);
  manager->ShowCrossPromotionBannerAD();
  Object& area = find("Canvas/Top Banner");
  // Showing only schedules the first change. The area stays hidden until frames have run, which is
  // why tests let a moment pass before they look at the banner.
  EXPECT_FALSE(area.activeSelf());
  testing_support::runSeconds(*engine, 0.15);
  ASSERT_TRUE(area.activeSelf());
  EXPECT_EQ(area.require<Image>().sprite(), manager->bannerPictures().at(0));
  // Each change sets the area active again; hidden by hand, it shows when the next change comes.
  for (int change = 0; change < 2; ++change) {
    area.setActive(false);
    // The first change came at most 0.15 seconds after the show. Quiet stretches end at about 9.95
    // and 20.05 seconds and the checks for a change at 10.25 and 20.35, around changes due shortly
    // after 10 and 20. A round lasts 10.1 seconds against a period of 10, so these margins shift
    // with every round added.
    testing_support::runSeconds(*engine, 9.8);
    EXPECT_FALSE(area.activeSelf()) << change;
    testing_support::runSeconds(*engine, 0.3);
    EXPECT_TRUE(area.activeSelf()) << change;
  }
}

TEST_F(CrossPromotionTest, TheBannerRotatesItsPicturesAtTheFreeEdgeUntilHidden) {
  startRun(server.url("promo/games.json"), testing_support::kAdsManagerCountingBanners);
  ASSERT_TRUE(loadAll());
  manager->ShowCrossPromotionBannerAD();
  // The network's banner is at the bottom, so this one goes to the top.
  EXPECT_EQ(manager->bannerArea(), &find("Canvas/Top Banner").require<Image>());
  std::set<Sprite*> seen;
  // The data file sets a period of 4 seconds, so each pass spans about one change, and twenty
  // passes leave ample room for both pictures to turn up.
  for (int i = 0; i < 20; ++i) {
    testing_support::runSeconds(*engine, 4.0);
    const auto& s = find("Canvas/Top Banner").require<Image>().sprite();
    ASSERT_TRUE(s);
    // The index and the sprite must move together, because a tap looks up the store identifier by
    // that index.
    EXPECT_EQ(s, manager->bannerPictures().at(static_cast<size_t>(manager->currentBannerIndex())));
    seen.insert(s.get());
  }
  EXPECT_EQ(seen.size(), 2u);  // both pictures come up
  EXPECT_FALSE(find("Canvas/Bottom Banner").activeSelf());
  manager->HideCrossPromotionBanner();
  EXPECT_FALSE(find("Canvas/Top Banner").activeSelf());
  EXPECT_FALSE(manager->isInvoking("RefreshCrossPromotionBannerAD"));
  // Five seconds is longer than the 4-second period, so a repeat left running after the hide would
  // have brought the banner back by now.
  testing_support::runSeconds(*engine, 5);
  EXPECT_FALSE(find("Canvas/Top Banner").activeSelf());

  // The edge is chosen when the banner is shown, so changing the placement between two shows is
  // enough to move it to the other area.
  AdsManager::Instance->bannerPlacement = AdsManager::BannerPlacement::Top;
  manager->ShowCrossPromotionBannerAD();
  testing_support::runSeconds(*engine, 0.2);
  EXPECT_TRUE(find("Canvas/Bottom Banner").activeSelf());
  EXPECT_FALSE(find("Canvas/Top Banner").activeSelf());
}

TEST_F(CrossPromotionTest, TheBannerTapOpensTheShownGamesStorePage) {
  startRun();
  ASSERT_TRUE(loadAll());
  manager->ShowCrossPromotionBannerAD();
  testing_support::runSeconds(*engine, 0.2);
  manager->OnCrossPromotionBannerClicked();
  // No frame runs between the tap and this lookup, so the index still belongs to the picture that
  // was tapped.
  const std::string id = manager->bannerStoreIDs().at(static_cast<size_t>(manager->currentBannerIndex()));
  EXPECT_EQ(engine->service<Device>().openedUrls(),
            std::vector<std::string>{"https://store.pomplet.example/store-app/details?id=" + id});
  EXPECT_TRUE(log.contains(id));
}

TEST_F(CrossPromotionTest, AStoreIdentifierFromTheFileIsEncodedIntoTheLinkAndCannotBeCheckedAsInstalled) {
  server.serve("promo/odd.json", R"({"interstitialGamesList": {"interstitialDataList": [)" +
                                     testing_support::entry("a b&id=evil", "i0.png", "wide.png") + "]}}");
  startRun(server.url("promo/odd.json"));
  ASSERT_TRUE(loadAll());
  // The failed installed check is logged and the game is kept as though not installed, so it can
  // still be shown and tapped below.
  EXPECT_TRUE(log.contains("CrossPromotion: Exception : \"a b&id=evil\" is not an application identifier , ID:a b&id=evil"));
  manager->ShowCrossPromotionInterstitialAD();
  manager->OnCrossPromotionInterstitialADClicked();
  // The space becomes %20, the ampersand %26 and the equals sign %3D, so the odd text remains one
  // value of the id parameter and does not add a second one.
  EXPECT_EQ(engine->service<Device>().openedUrls(),
            std::vector<std::string>{"https://store.pomplet.example/store-app/details?id=a%20b%26id%3Devil"});
}

TEST_F(CrossPromotionTest, TheInterstitialStopsTheBannerSilencesTheGameAndItsCloseReportsOnce) {
  startRun(server.url("promo/games.json"), testing_support::kAdsManagerCountingBanners);
  ASSERT_TRUE(loadAll());
  auto& provider = engine->require("AdsManager").require<BannerCountingProvider>();
  manager->ShowCrossPromotionBannerAD();
  testing_support::runSeconds(*engine, 0.2);
  ASSERT_TRUE(find("Canvas/Top Banner").activeSelf());
  // Differs from the 0.7 of Music, so restoring one common volume, or swapping the two, would show
  // up after the close.
  source("Tap").setVolume(0.9f);

  // Added while the panel is still inactive, so its onEnable first runs when the interstitial
  // opens.
  auto& opened = find("Canvas/Panel").addComponent<PictureWhenOpened>();
  std::vector<std::string> completed;
  int others = 0;
  manager->ShowCrossPromotionInterstitialAD([&](const std::string& t) { completed.push_back(t); },
                                            [&](const std::string&) { ++others; }, [&](const std::string&) { ++others; });
  EXPECT_TRUE(manager->interstitialOpen());
  const Image& picture = find("Canvas/Panel/Picture").require<Image>();
  EXPECT_EQ(picture.overrideSprite(),
            manager->interstitialPictures().at(static_cast<size_t>(manager->currentInterstitialIndex())));
  EXPECT_TRUE(picture.preserveAspect());
  // Exactly one entry, equal to the final picture: the sprite was set before the panel became
  // active, and the panel opened once.
  EXPECT_EQ(opened.seen, std::vector<std::shared_ptr<Sprite>>{picture.overrideSprite()});  // never opened blank
  EXPECT_FALSE(find("Canvas/Top Banner").activeSelf());
  EXPECT_FALSE(manager->isInvoking("RefreshCrossPromotionBannerAD"));
  EXPECT_EQ(source("Music").volume(), 0.0f);
  EXPECT_EQ(source("Tap").volume(), 0.0f);
  // Asked again while open: the volumes to give back are the first ones.
  manager->ShowCrossPromotionInterstitialAD();
  // Covers more than two banner periods of 4 seconds, so a surviving repeat would have shown the
  // banner over the interstitial's time.
  testing_support::runSeconds(*engine, 10);
  EXPECT_FALSE(find("Canvas/Top Banner").activeSelf());

  // Earlier steps may have asked for banners too, so only the increase caused by the close is
  // checked.
  const int bannersBefore = provider.banners;
  manager->OnCrossPromotionInterstitialADClosed();
  EXPECT_FALSE(manager->interstitialOpen());
  EXPECT_EQ(source("Music").volume(), 0.7f);
  EXPECT_EQ(source("Tap").volume(), 0.9f);
  EXPECT_TRUE(log.contains("CrossPromotion: Closing interstitial AD CP"));
  EXPECT_EQ(provider.banners, bannersBefore + 1);
  manager->OnCrossPromotionInterstitialADClosed();
  EXPECT_EQ(completed, std::vector<std::string>{});  // the second show replaced the callbacks
  EXPECT_EQ(others, 0);
}

TEST_F(CrossPromotionTest, TheInterstitialCloseAndTapCallTheCompletionOnceAndTheTapOpensTheGamesPage) {
  startRun(server.url("promo/games.json"), testing_support::kAdsManagerCountingBanners);
  ASSERT_TRUE(loadAll());
  auto& provider = engine->require("AdsManager").require<BannerCountingProvider>();
  for (const bool tap : {false, true}) {
    std::vector<std::string> completed;
    manager->ShowCrossPromotionInterstitialAD([&](const std::string& t) { completed.push_back(t); });
    // Read after the show and before leaving, so the difference covers just the two calls that
    // follow.
    const int banners = provider.banners;
    if (tap) manager->OnCrossPromotionInterstitialADClicked();
    else manager->OnCrossPromotionInterstitialADClosed();
    manager->OnCrossPromotionInterstitialADClosed();
    EXPECT_EQ(completed, std::vector<std::string>{"Cross-promotion Interstitial"}) << tap;
    // Each leaving call asks the network for its banner again, even the second, which finds the
    // interstitial already closed. That makes 2 requests, while the completion is used up by the
    // first call and runs once.
    EXPECT_EQ(provider.banners, banners + 2) << tap;
    EXPECT_EQ(source("Music").volume(), 0.7f);
  }
  const std::string id = manager->interstitialStoreIDs().at(static_cast<size_t>(manager->currentInterstitialIndex()));
  // A single address after both passes: the plain close opened no page, and the tap opened one.
  EXPECT_EQ(engine->service<Device>().openedUrls(),
            std::vector<std::string>{"https://store.pomplet.example/store-app/details?id=" + id});
}

// Each way out of the interstitial gives every source its own volume back
// in the same call, with nothing else closing it afterwards.
struct WayOut {
  const char* name;
  // A plain function pointer, so the lambdas given below must capture nothing.
  void (*leave)(CrossPromotionManager&);
  // GoogleTest finds this by argument lookup and prints the name for a failed parameter instead of
  // the raw bytes of the struct.
  friend void PrintTo(const WayOut& w, std::ostream* os) { *os << w.name; }
};

// Adds the parameter to the shared fixture, so the scene and helpers are the same as in the
// unparameterised tests.
class InterstitialWayOut : public CrossPromotionTest, public ::testing::WithParamInterface<WayOut> {};

TEST_P(InterstitialWayOut, GivesEverySoundItsOwnVolumeBackAtOnce) {
  startRun(server.url("promo/games.json"), testing_support::kAdsManagerCountingBanners);
  ASSERT_TRUE(loadAll());
  source("Tap").setVolume(0.9f);
  manager->ShowCrossPromotionInterstitialAD();
  ASSERT_EQ(source("Music").volume(), 0.0f);
  ASSERT_EQ(source("Tap").volume(), 0.0f);
  GetParam().leave(*manager);
  EXPECT_FALSE(manager->interstitialOpen());
  EXPECT_EQ(source("Music").volume(), 0.7f);
  EXPECT_EQ(source("Tap").volume(), 0.9f);
  // Given back once: a later close leaves a volume changed since alone.
  source("Music").setVolume(0.3f);
  manager->OnCrossPromotionInterstitialADClosed();
  EXPECT_EQ(source("Music").volume(), 0.3f);
  EXPECT_EQ(source("Tap").volume(), 0.9f);
}

// The last argument turns each parameter into a test name suffix, such as
// GivesEverySoundItsOwnVolumeBackAtOnce/Tap. Names must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Ways, InterstitialWayOut,
    ::testing::Values(WayOut{"Tap", [](CrossPromotionManager& m) { m.OnCrossPromotionInterstitialADClicked(); }},
                      WayOut{"Close", [](CrossPromotionManager& m) { m.OnCrossPromotionInterstitialADClosed(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrossPromotionTest, BeforeItIsReadyTheInterstitialSaysSoAndChangesNothing) {
  startRun();
  // Nothing has been loaded in this run. The completion must not be called for an interstitial
  // that never opened, hence the FAIL inside it.
  manager->ShowCrossPromotionInterstitialAD([](const std::string&) { FAIL(); });
  EXPECT_TRUE(log.contains("CrossPromotion: CrossPromotion Interstitial is not ready yet!"));
  EXPECT_FALSE(manager->interstitialOpen());
  EXPECT_EQ(source("Music").volume(), 0.7f);
  manager->ShowCrossPromotionBannerAD();
  EXPECT_FALSE(manager->isInvoking("RefreshCrossPromotionBannerAD"));
}

TEST_F(CrossPromotionTest, AKindWhoseEveryGameIsSkippedIsNeverReadyAndOpensNothing) {
  server.serve("promo/skipped.json", R"({"interstitialGamesList": {"interstitialDataList": [)" +
                                         testing_support::entry("com.studio.two", "i1.png", "wide.png") +
                                         R"(]}, "bannerGamesList": {"bannerDataList": [)" +
                                         testing_support::entry("com.pomplet.dressup", "b1.png", "wide.png") + "]}}");
  for (int start = 0; start < 2; ++start) {  // from the server, then from the cache
    startRun(server.url("promo/skipped.json"));
    // loadAll waits for settled, not for ready. With every entry skipped, ready never becomes true
    // and a wait for it would run out of time.
    ASSERT_TRUE(loadAll()) << start;
    EXPECT_FALSE(manager->IsCrossPromotionInterstitialIsLoaded()) << start;
    EXPECT_FALSE(manager->IsCrossPromotionBannerIsLoaded()) << start;
    // The log is not cleared between the passes, so the expected count grows: 1 after the first, 2
    // after the second.
    EXPECT_EQ(log.count("CrossPromotion: No Banner game left to show: the others are installed"),
              static_cast<size_t>(start + 1));
    manager->ShowCrossPromotionInterstitialAD([](const std::string&) { FAIL(); });
    EXPECT_FALSE(manager->interstitialOpen());
    EXPECT_EQ(source("Music").volume(), 0.7f);
    manager->ShowCrossPromotionBannerAD();
    // Called directly, as the repeat would do, to prove that a refresh with an empty picture list
    // shows nothing.
    manager->RefreshCrossPromotionBannerAD();
    testing_support::runSeconds(*engine, 0.2);
    EXPECT_FALSE(find("Canvas/Top Banner").activeSelf());
  }
  // The usual data file is never asked for and this one only in the first pass, so the sum of 1
  // also proves that the second pass read the cache.
  EXPECT_EQ(server.hits("promo/games.json") + server.hits("promo/skipped.json"), 1);
  // Failures inside the manager are logged with the word "Exception", so this catches one that was
  // handled quietly while the lists were empty.
  for (const auto& t : log.texts()) EXPECT_EQ(t.find("Exception"), std::string::npos) << t;
}

}  // namespace
