// The promotion's budget: a long list, a large picture or a picture refused
// for its size costs the game neither its frames nor its memory, and the
// pictures are encoded and saved off the main thread.
#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "ads/crosspromotion/CrossPromotionManager.h"
#include "crosspromotion_fixture.h"
#include "platform/base/read_file.h"
#include "platform/services/picture_saver.h"

using namespace plat;
using testing_support::CrossPromotionTest;
using testing_support::entry;
using testing_support::LoopbackServer;
using testing_support::pngBytes;
using testing_support::pumpUntil;

namespace {

constexpr size_t kCap = CrossPromotionManager::kMaxGamesPerKind;

// `count` games of each kind, every one showing `picture`.
std::string manyGames(int count, const std::string& picture) {
  std::string list;
  for (int i = 0; i < count; ++i)
    list += (i ? "," : "") + entry("com.studio.g" + std::to_string(i), picture, picture);
  return R"({"interstitialGamesList": {"interstitialDataList": [)" + list +
         R"(]}, "bannerGamesList": {"bannerDataList": [)" + list + "]}}";
}

// Of the pictures kept, as the sprites hold them (4 bytes a pixel).
size_t spriteBytes(const std::vector<std::shared_ptr<Sprite>>& sprites) {
  size_t n = 0;
  for (const auto& s : sprites) n += static_cast<size_t>(s->width()) * static_cast<size_t>(s->height()) * 4;
  return n;
}

Picture cachedPicture(const std::filesystem::path& file) {
  const auto bytes = readFile(file);
  if (!bytes) return {};
  return decodeImage(std::vector<uint8_t>(bytes->begin(), bytes->end()));
}

class CrossPromotionBudgetTest : public CrossPromotionTest {
 protected:
  // Every kind keeps at most the cap, at the size it is shown at: 512x256
  // fits the 600x1000 interstitial area and becomes 188x94 in the 470x94 banner.
  void expectWithinBudget() {
    EXPECT_EQ(manager->interstitialPictures().size(), kCap);
    EXPECT_EQ(manager->bannerPictures().size(), kCap);
    const size_t bytes = spriteBytes(manager->interstitialPictures()) + spriteBytes(manager->bannerPictures());
    EXPECT_LE(bytes, CrossPromotionManager::kMaxPictureBytes);
    EXPECT_EQ(manager->pictureBytes(), bytes);
    for (const auto& s : manager->bannerPictures()) {
      EXPECT_EQ(s->width(), 188);
      EXPECT_EQ(s->height(), 94);
    }
    for (const auto& s : manager->interstitialPictures()) EXPECT_EQ(s->width(), 512);
  }
};

// Past the memory cap a game is left out with a line, and what was kept stays
// within it: 2 MB holds three of the 512x256 interstitials and a few banners,
// not the 4.7 MB of eight of each.
TEST_F(CrossPromotionBudgetTest, PicturesPastTheMemoryCapAreLeftOutAndTheKeptOnesStayUnderIt) {
  constexpr size_t kBudget = size_t{2} << 20;
  server.serve("promo/big.png", pngBytes(512, 256), "image/png");
  server.serve("promo/games.json", manyGames(kCap, "big.png"), "application/json");
  startRun();
  manager->setPictureBudget(kBudget);
  ASSERT_TRUE(loadAll());
  EXPECT_LE(manager->pictureBytes(), kBudget);
  EXPECT_EQ(manager->pictureBytes(),
            spriteBytes(manager->interstitialPictures()) + spriteBytes(manager->bannerPictures()));
  EXPECT_LT(manager->interstitialPictures().size() + manager->bannerPictures().size(), 2 * kCap);
  EXPECT_FALSE(manager->interstitialPictures().empty());
  EXPECT_GE(log.count("CrossPromotion: the pictures would take more than " + std::to_string(kBudget) +
                      " bytes; game com.studio.g7 skipped"),
            1u);
}

TEST_F(CrossPromotionBudgetTest, TwoThousandGamesKeepTheCapAtTheSizeTheyAreShownAt) {
  server.serve("promo/big.png", pngBytes(512, 256), "image/png");
  server.serve("promo/games.json", manyGames(2000, "big.png"), "application/json");
  startRun();
  manager->LoadCrossPromotionData();
  const uint64_t before = engine->frameCount();
  ASSERT_TRUE(pumpUntil(*engine, [&] { return bothReady(); }, 200));
  EXPECT_LT(engine->frameCount() - before, 200u);
  expectWithinBudget();
  EXPECT_EQ(server.hits("promo/big.png"), static_cast<int>(2 * kCap));
  // The cache holds the pictures at the shown size, and nothing past the cap.
  engine->frame(1.0 / 60);
  EXPECT_EQ(cachedPicture(cacheFile("Banner0.png")).height, 94);
  EXPECT_TRUE(std::filesystem::exists(cacheFile("Interstitial" + std::to_string(kCap - 1) + ".png")));
  EXPECT_FALSE(std::filesystem::exists(cacheFile("Interstitial" + std::to_string(kCap) + ".png")));
  EXPECT_TRUE(log.contains("CrossPromotion: 2000 banner games listed; only the first 8 are shown"));
}

TEST_F(CrossPromotionBudgetTest, TheCachedListOfTwoThousandGamesStaysWithinTheBudgetWithoutAServer) {
  // A cache left by an earlier version: the whole list and 40 full-size pictures of each kind.
  dir.write("data/CrossPromotionData/Studio/CommonLink.save",
            nlohmann::json{{"text", manyGames(2000, "big.png")}}.dump());
  const std::string big = pngBytes(512, 256);
  for (int i = 0; i < 40; ++i) {
    dir.write("data/CrossPromotionData/Studio/Interstitial" + std::to_string(i) + ".png", big);
    dir.write("data/CrossPromotionData/Studio/Banner" + std::to_string(i) + ".png", big);
  }
  startRun("http://127.0.0.1:" + std::to_string(LoopbackServer::deadPort()) + "/games.json");
  manager->LoadCrossPromotionData();
  ASSERT_TRUE(pumpUntil(*engine, [&] { return bothReady(); }, 100));
  expectWithinBudget();
}

struct Refused {
  const char* name;
  std::string body;
  std::string says;
};

class CrossPromotionRefusedTest : public CrossPromotionTest, public ::testing::WithParamInterface<Refused> {};

// A picture refused for its size would be refused again: the game is left
// out for the run, and the valid games after it load.
TEST_P(CrossPromotionRefusedTest, APictureRefusedForItsSizeIsSkippedAndNeverAskedForAgain) {
  server.serve("promo/huge.png", GetParam().body, "image/png");
  server.serve("promo/games.json",
               R"({"interstitialGamesList": {"interstitialDataList": [)" + entry("com.studio.big", "huge.png", "huge.png") +
                   "," + entry("com.studio.one", "i0.png", "wide.png") + "," +
                   entry("com.studio.big2", "huge.png", "huge.png") + "," +
                   entry("com.studio.three", "i2.png", "wide.png") +
                   R"(]}, "bannerGamesList": {"bannerDataList": [)" + entry("com.studio.big", "huge.png", "huge.png") +
                   "," + entry("com.studio.one", "b0.png", "wide.png") + "]}}",
               "application/json");
  startRun();
  manager->LoadCrossPromotionData();
  ASSERT_TRUE(pumpUntil(*engine, [&] { return bothReady(); }, 300));
  EXPECT_EQ(manager->interstitialStoreIDs(), (std::vector<std::string>{"com.studio.one", "com.studio.three"}));
  EXPECT_EQ(manager->bannerStoreIDs(), std::vector<std::string>{"com.studio.one"});
  // Once for each kind (they load side by side), not for the second game
  // showing it, and not again however long the game runs.
  testing_support::runSeconds(*engine, 90, 0.1);
  EXPECT_EQ(server.hits("promo/huge.png"), 2);
  EXPECT_EQ(log.count("CrossPromotion: Unable to load Interstitial image from server!"), 0u);
  EXPECT_FALSE(std::filesystem::exists(cacheFile("Interstitial0.png")));
  EXPECT_TRUE(std::filesystem::exists(cacheFile("Interstitial1.png")));
  EXPECT_TRUE(log.contains("CrossPromotion: GET " + server.url("promo/huge.png") +
                           ": " + GetParam().says + "; that game is left out"));
}

INSTANTIATE_TEST_SUITE_P(Misbehaving, CrossPromotionRefusedTest,
                         ::testing::Values(Refused{"TooLarge", pngBytes(600, 40),
                                                   "picture of 600x40 is larger than allowed (512 a side, 262144 pixels)"},
                                           Refused{"PictureBomb", testing_support::claimingSize(pngBytes(2, 2), 100000, 100000),
                                                   "picture too large: 100000x100000"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrossPromotionTest, PicturesAreEncodedOffTheMainThreadAndSavedByTheNextFrame) {
  startRun();
  std::mutex m;
  std::vector<std::thread::id> encodedOn;
  engine->service<PictureSaver>().setEncoder([&](const Picture& p) {
    {
      std::lock_guard lock(m);
      encodedOn.push_back(std::this_thread::get_id());
    }
    // Slower than a frame: only a frame that waits for it finds the file.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    return encodePng(p);
  });
  manager->LoadCrossPromotionData();
  ASSERT_TRUE(pumpUntil(*engine, [&] { return bothReady(); }, 300));
  engine->frame(1.0 / 60);
  // On the fixed-step clock the frame has waited for the saves before it.
  EXPECT_EQ(engine->service<PictureSaver>().pending(), 0u);
  EXPECT_EQ(cachedPicture(cacheFile("Interstitial2.png")).width, 32);
  EXPECT_EQ(cachedPicture(cacheFile("Banner2.png")).width, 52);
  engine.reset();  // the encoder above is not called once its test has ended
  std::lock_guard lock(m);
  EXPECT_EQ(encodedOn.size(), 4u);
  for (const auto& id : encodedOn) EXPECT_NE(id, std::this_thread::get_id());
}

}  // namespace
