// The manager against a server that misbehaves: the game keeps its frames,
// every failed attempt says so once, attempts back off, nothing bad reaches
// the cache, and everything loads once the server behaves.
#include <gtest/gtest.h>

#include <filesystem>

#include "ads/AdmobMediationAdsProvider.h"
#include "ads/crosspromotion/CrossPromotionAdsProvider.h"
#include "ads/crosspromotion/CrossPromotionManager.h"
#include "crosspromotion_fixture.h"
#include "platform/core/object.h"

using namespace plat;
using testing_support::CrossPromotionTest;
using testing_support::LoopbackServer;
using testing_support::pumpUntil;

namespace {

constexpr const char* kUnableData = "CrossPromotion: Unable to Load Cross promotion! Check your URL!";
constexpr const char* kLoadingData = "CrossPromotion: Loading Data from server...";

// The fault comes either from the server's mode or, with the mode left Normal, from a wrong body
// sent as a proper answer. The expected line tells the two apart: a failed transfer logs the
// unable line, an unreadable body the exception line.
struct DataFault {
  const char* name;
  LoopbackServer::Mode mode;
  std::string body;     // what the server sends instead of the data file; empty: the data file
  const char* line;     // how the line logged once for each failed attempt begins
};

// Matches at position 0 only, so a text holding the prefix further on does not count. The
// exception line needs this, because its tail varies with the error.
size_t countStarting(const log::Capture& log, const std::string& prefix) {
  size_t n = 0;
  for (const auto& t : log.texts()) n += t.rfind(prefix, 0) == 0;
  return n;
}

class CrossPromotionDataFaultTest : public CrossPromotionTest, public ::testing::WithParamInterface<DataFault> {};

// LoadCrossPromotionData is called once; every later attempt, the final good one included, has to
// come from the manager's own retries.
TEST_P(CrossPromotionDataFaultTest, FramesGoOnEachAttemptSaysSoAndTheDataLoadsOnceTheServerBehaves) {
  const DataFault& f = GetParam();
  if (!f.body.empty()) server.serve("promo/games.json", f.body, "application/json");
  server.setMode(f.mode);
  startRun();
  manager->LoadCrossPromotionData();
  // Three attempts, with the game's frames going on throughout.
  const uint64_t frameBefore = engine->frameCount();
  ASSERT_TRUE(pumpUntil(*engine, [&] { return log.count(kLoadingData) >= 3; }, 4000, 0.05));
  EXPECT_GT(engine->frameCount() - frameBefore, 40u);
  // The loading line opens an attempt and the failure line ends it, so the newest attempt may
  // still be under way. With 3 loading lines, 2 or 3 failures are right; 1 would mean a silent
  // failure and 4 a failure logged twice.
  const size_t failures = countStarting(log, f.line);
  EXPECT_GE(failures, 2u);
  EXPECT_LE(failures, log.count(kLoadingData));
  EXPECT_GE(failures + 1, log.count(kLoadingData));
  EXPECT_FALSE(std::filesystem::exists(cacheFile("CommonLink.save")));
  EXPECT_FALSE(manager->IsCrossPromotionInterstitialIsLoaded());
  // The reason is in the log too, with the address it came from.
  ASSERT_FALSE(log.errors().empty());
  // Every error line must carry the address, not just one of them; the assertion before the loop
  // keeps an empty list from passing unnoticed.
  for (const auto& line : log.errors())
    EXPECT_NE(line.find(server.url("promo/games.json")), std::string::npos) << line;
  // 16 << 20 is 16,777,216 bytes: the endless body has to be cut off before the server has sent
  // that much.
  EXPECT_LT(server.endlessBytes(), size_t{16} << 20);

  // Puts the real data file back first, since the malformed case replaced it under the same
  // address; changing the mode alone would leave that case failing.
  server.serve("promo/games.json", dataFile, "application/json");
  server.setMode(LoopbackServer::Mode::Normal);
  ASSERT_TRUE(pumpUntil(*engine, [&] { return bothReady(); }, 8000, 0.05));
  EXPECT_EQ(manager->interstitialStoreIDs().size(), 2u);
  EXPECT_TRUE(std::filesystem::exists(cacheFile("CommonLink.save")));
}

INSTANTIATE_TEST_SUITE_P(
    Misbehaving, CrossPromotionDataFaultTest,
    ::testing::Values(DataFault{"ServerError", LoopbackServer::Mode::ServerError, "", kUnableData},
                      DataFault{"Slow", LoopbackServer::Mode::Slow, "", kUnableData},
                      DataFault{"Truncated", LoopbackServer::Mode::Truncated, "", kUnableData},
                      DataFault{"HugeBody", LoopbackServer::Mode::Endless, "", kUnableData},
                      DataFault{"MalformedJson", LoopbackServer::Mode::Normal, "<html>Sign in to the network</html>",
                                "CrossPromotion: Exception : "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrossPromotionTest, ADownServerIsAskedAgainLaterAndLaterButNeverGivenUp) {
  // The wait doubles after each failure: 1, 2, 4, 8 and 16 s add up to the attempt at 31 s, and
  // the next would come at 63 s, past the 40 s checked here.
  startRun("http://127.0.0.1:" + std::to_string(LoopbackServer::deadPort()) + "/games.json");
  manager->LoadCrossPromotionData();
  // Attempts after 0, 1, 3, 7, 15, 31 s: six within 40 s of game time, not one a frame.
  ASSERT_TRUE(pumpUntil(*engine, [&] { return engine->time() >= 40; }, 4000, 0.05));
  EXPECT_EQ(log.count(kLoadingData), 6u);
  // As many failures as attempts: the one begun at 31 s has also ended by 40 s.
  EXPECT_EQ(log.count(kUnableData), 6u);
  // 200 s lies between the ninth attempt at 183 s and the next at 243 s, so the count does not
  // hang on a frame's timing. The doubled wait stops growing at 60 s.
  ASSERT_TRUE(pumpUntil(*engine, [&] { return engine->time() >= 200; }, 4000, 0.1));
  EXPECT_EQ(log.count(kLoadingData), 9u);  // then once a minute: 63, 123, 183
  EXPECT_EQ(engine->service<Web>().pending(), 0u);
}

struct PictureFault {
  const char* name;
  std::string body;
};

class CrossPromotionPictureFaultTest : public CrossPromotionTest, public ::testing::WithParamInterface<PictureFault> {};

TEST_P(CrossPromotionPictureFaultTest, ABadPictureIsAFailedRequestThatIsTriedAgain) {
  // Only the second interstitial picture is bad, and it is served with a picture's content type,
  // so the fault shows only when the bytes are read.
  server.serve("promo/i2.png", GetParam().body, "image/png");
  startRun();
  manager->LoadCrossPromotionData();
  // The second failure line proves the retry; one alone would also fit a manager that gave up.
  ASSERT_TRUE(pumpUntil(
      *engine, [&] { return log.count("CrossPromotion: Unable to load Interstitial image from server!") >= 2; }, 4000,
      0.05));
  // The banner's pictures are not held up by it; the good interstitial one stays.
  ASSERT_TRUE(pumpUntil(*engine, [&] { return manager->IsCrossPromotionBannerIsLoaded(); }));
  // Loaded means all the interstitial pictures are there, while the ID list already holds the game
  // whose picture has arrived.
  EXPECT_FALSE(manager->IsCrossPromotionInterstitialIsLoaded());
  EXPECT_EQ(manager->interstitialStoreIDs(), std::vector<std::string>{"com.studio.one"});
  EXPECT_FALSE(std::filesystem::exists(cacheFile("Interstitial2.png")));

  server.serve("promo/i2.png", testing_support::pngBytes(32, 40), "image/png");
  ASSERT_TRUE(pumpUntil(*engine, [&] { return manager->IsCrossPromotionInterstitialIsLoaded(); }, 4000, 0.05));
  // Width 32 belongs to the picture that came late, yet it stands second: the retry keeps the
  // order.
  EXPECT_EQ(widths(manager->interstitialPictures()), (std::vector<int>{30, 32}));
  // A loaded picture may not be on disk yet, so the file is looked for only after the saves are
  // done.
  waitForSaves();
  EXPECT_TRUE(std::filesystem::exists(cacheFile("Interstitial2.png")));
}

// The cut picture keeps the first 60 bytes of a real PNG, so it begins like a valid one and a look
// at the signature alone would accept it.
INSTANTIATE_TEST_SUITE_P(Misbehaving, CrossPromotionPictureFaultTest,
                         // Pictures refused for their size: crosspromotion_budget_test.cpp.
                         ::testing::Values(PictureFault{"NotAPicture", "<html>Not found</html>"},
                                           PictureFault{"CutShort", testing_support::pngBytes(32, 40).substr(0, 60)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrossPromotionTest, LeavingTheSceneMidDownloadDropsTheRequests) {
  server.setMode(LoopbackServer::Mode::Hold);
  windowClock = true;
  startRun();
  WebLimits patient = engine->service<Web>().limits();
  patient.totalTimeout = 60;  // only the drop can end it early
  engine->service<Web>().setLimits(patient);
  manager->LoadCrossPromotionData();
  // Waits until the request has reached the server, so that what is dropped is a download under
  // way and not one still to be sent.
  ASSERT_TRUE(pumpUntil(*engine, [&] { return server.hits("promo/games.json") == 1; }));
  EXPECT_EQ(engine->service<Web>().pending(), 1u);
  engine->destroy(&engine->require("Manager"));
  engine->frame(1.0 / 60);
  // Well before the server would let the held answer go by itself.
  ASSERT_TRUE(pumpUntil(*engine, [&] { return engine->service<Web>().pending() == 0; }, 1000));
  // Lets the held answer go after the drop and gives it 30 frames, half a second, to arrive; a
  // request still tied to the destroyed manager would log the loaded line.
  server.release();
  for (int i = 0; i < 30; ++i) engine->frame(1.0 / 60);
  EXPECT_FALSE(log.contains("CrossPromotion: Data loaded in object...."));
}

// The provider.
TEST_F(CrossPromotionTest, TheProviderForwardsToTheManagerAsItsTableSays) {
  startRun();
  Object& obj = engine->createObject("Provider");
  auto& provider = obj.addComponent<CrossPromotionAdsProvider>();
  // Initialize does not load the promotion: the provider counts as initialized only after loadAll
  // below.
  provider.Initialize();
  EXPECT_FALSE(provider.IsAdProviderInitialized());

  // Before the pictures are there: false, and nothing changes.
  int completions = 0;
  // This callback must be refused, not kept for later: were it kept, the count at the end of the
  // test would be 2 and not 1.
  EXPECT_FALSE(provider.ShowInterstitial([&](const std::string&) { ++completions; }));
  EXPECT_FALSE(manager->interstitialOpen());
  EXPECT_FALSE(log.contains("CrossPromotion: CrossPromotion Interstitial is not ready yet!"));
  EXPECT_FALSE(provider.CheckInterstitialIsAvailable());
  EXPECT_THROW(provider.ShowInterstitialAd({}, {}, {}), NotImplementedError);
  EXPECT_THROW(provider.ShowHideBanner(), NotImplementedError);
  EXPECT_FALSE(provider.ShowRewardedAd({}, {}, {}));
  EXPECT_FALSE(provider.CheckRewardIsAvailable());
  EXPECT_FALSE(provider.CheckBannerIsAvailable());

  ASSERT_TRUE(loadAll());
  EXPECT_TRUE(provider.IsAdProviderInitialized());
  EXPECT_EQ(log.count("CrossPromotion Initialized..."), 1u);
  EXPECT_TRUE(provider.CheckInterstitialIsAvailable());
  // Asked again with everything loaded, to show that the exception does not depend on whether an
  // advertisement is ready.
  EXPECT_THROW(provider.ShowInterstitialAd({}, {}, {}), NotImplementedError);
  EXPECT_FALSE(manager->interstitialOpen());

  EXPECT_TRUE(provider.ShowBannerAd({}, {}, {}));
  EXPECT_TRUE(log.contains("Banner"));
  testing_support::runSeconds(*engine, 0.2);
  EXPECT_TRUE(find("Canvas/Top Banner").activeSelf());
  // Hiding works at once, with no frame in between, whereas showing is given 0.2 s.
  provider.HideBanner();
  EXPECT_FALSE(find("Canvas/Top Banner").activeSelf());
  provider.ShowBannerAd({}, {}, {});
  testing_support::runSeconds(*engine, 0.2);
  // Destroying does more than hide: it also ends the repeating refresh, which could otherwise
  // bring the banner back.
  provider.DestroyBanner();
  EXPECT_FALSE(find("Canvas/Top Banner").activeSelf());
  EXPECT_FALSE(manager->isInvoking("RefreshCrossPromotionBannerAD"));

  EXPECT_TRUE(provider.ShowInterstitial([&](const std::string&) { ++completions; }));
  EXPECT_TRUE(manager->interstitialOpen());
  // The completion belongs to the close; showing the interstitial does not call it.
  manager->OnCrossPromotionInterstitialADClosed();
  EXPECT_EQ(completions, 1);
}

TEST_F(CrossPromotionTest, TheProviderNeedsALiveManager) {
  startRun();
  engine->destroy(&engine->require("Manager"));
  // The frame lets the destruction take effect before the provider looks for its manager.
  engine->frame(1.0 / 60);
  auto& provider = engine->createObject("Provider").addComponent<CrossPromotionAdsProvider>();
  EXPECT_THROW(provider.Initialize(), MissingObjectError);
}

}  // namespace
