#pragma once
// The cross-promotion manager in a scene of its own, against a loopback
// server with three interstitial and three banner games. The second
// interstitial game is installed; the second banner entry is the running
// game itself. Pictures differ in width so tests can tell them apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/YodoAdsProvider.h"
#include "ads/crosspromotion/CrossPromotionManager.h"
#include "loopback_server.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/media/image_codec.h"
#include "platform/services/installed_apps.h"
#include "platform/services/picture_saver.h"
#include "platform/services/web.h"
#include "test_support.h"

// Stands in for the mediation provider and counts the banners asked of it.
class BannerCountingProvider : public YodoAdsProvider {
  PLAT_COMPONENT(BannerCountingProvider)
 public:
  int banners = 0;
  void Initialize() override {}
  bool ShowBannerAd(StringCallback, StringCallback, StringCallback) override {
    ++banners;
    return false;
  }
};

namespace testing_support {

inline std::string pngBytes(int w, int h) {
  plat::Picture p;
  p.width = w;
  p.height = h;
  p.rgb.assign(static_cast<size_t>(w) * h * 3, 120);
  auto bytes = plat::encodePng(p);
  return std::string(bytes.begin(), bytes.end());
}

inline std::string entry(const std::string& id, const std::string& portrait, const std::string& landscape) {
  return R"({"storeID": ")" + id + R"(", "portraitImagePath": ")" + portrait + R"(", "landscapeImagePath": ")" +
         landscape + R"("})";
}

class CrossPromotionTest : public ::testing::Test {
 protected:
  CrossPromotionTest() {
    dir.write("apps/com.studio.two.desktop", "[Desktop Entry]\nName=Two\n");
    for (int i = 0; i < 3; ++i) {
      server.serve("promo/i" + std::to_string(i) + ".png", pngBytes(30 + i, 40), "image/png");
      server.serve("promo/b" + std::to_string(i) + ".png", pngBytes(50 + i, 10), "image/png");
    }
    server.serve("promo/wide.png", pngBytes(99, 10), "image/png");
    dataFile = R"({"interstitialGamesList": {"interstitialDataList": [)" +
               entry("com.studio.one", "i0.png", "wide.png") + "," +
               entry("com.studio.two", "i1.png", "wide.png") + "," +
               // an absolute address works as well as one relative to the data file
               entry("com.studio.three", server.url("promo/i2.png"), "wide.png") +
               R"(]}, "bannerGamesList": {"bannerRefreshTime": 4, "bannerDataList": [)" +
               entry("com.studio.one", "b0.png", "wide.png") + "," +
               entry("com.pomplet.dressup", "b1.png", "wide.png") + "," +
               entry("com.studio.three", "b2.png", "wide.png") + R"(]}, "unknownKey": [1, 2]})";
    server.serve("promo/games.json", dataFile, "application/json");
  }

  // The scene: the sound sources, the panel, the two banner areas and the
  // manager; `extra` goes after them (an ads manager, the menu part).
  std::string sceneText(const std::string& url, const std::string& extra = "") const {
    return R"(
[node name="Music"]
[component type="AudioSource"]
volume = 0.7
[node name="Tap"]
[component type="AudioSource"]
[node name="Canvas"]
[component type="Canvas"]
[node name="Top Banner" parent="Canvas" active=false]
[component type="RectTransform"]
sizeDelta = (470, 94)
[component type="Image"]
[node name="Bottom Banner" parent="Canvas" active=false]
[component type="RectTransform"]
sizeDelta = (470, 94)
[component type="Image"]
[node name="Panel" parent="Canvas" active=false]
[component type="RectTransform"]
anchorMin = (0, 0)
anchorMax = (1, 1)
[node name="Picture" parent="Canvas/Panel"]
[component type="RectTransform"]
sizeDelta = (600, 1000)
[component type="Image"]
[node name="Manager"]
[component type="CrossPromotionManager"]
interstitialADPanel = node("Canvas/Panel")
interstitialADImage = node("Canvas/Panel/Picture")
topBannerADImage = node("Canvas/Top Banner")
bottomBannerADImage = node("Canvas/Bottom Banner")
_plistLink = ")" + url + R"("
_accountName = "Studio"
)" + extra;
  }

  // A run of the game: a fresh engine on the same data folder.
  void startRun(const std::string& url, const std::string& extra = "") {
    engine.reset();
    plat::EngineConfig config = configIn(dir);
    config.fixedStep = !windowClock;
    engine = std::make_unique<plat::Engine>(config);
    engine->service<plat::InstalledApps>().setFolders({dir.path() / "apps"});
    plat::WebLimits limits;
    limits.connectTimeout = 1;
    limits.totalTimeout = 1;
    limits.maxBodyBytes = 1 << 20;
    limits.maxPictureSide = 512;
    limits.maxPicturePixels = 512 * 512;
    engine->service<plat::Web>().setLimits(limits);
    ASSERT_TRUE(engine->loadSceneFromText(sceneText(url, extra), "promo.scene", "Promo"));
    manager = CrossPromotionManager::Instance.get();
  }
  void startRun() { startRun(server.url("promo/games.json")); }
  // The window's clock, on which frames go on while a transfer runs.
  bool windowClock = false;

  bool bothReady() const {
    return manager->IsCrossPromotionInterstitialIsLoaded() && manager->IsCrossPromotionBannerIsLoaded();
  }
  // Loaded: every kind has been through its list.
  ::testing::AssertionResult loadAll() {
    manager->LoadCrossPromotionData();
    auto loaded = pumpUntil(*engine, [&] { return manager->settled(); });
    waitForSaves();
    return loaded;
  }
  // The pictures handed to the saver are in the cache (the next frame would wait for them too).
  void waitForSaves() { engine->service<plat::PictureSaver>().settle(); }

  std::filesystem::path cacheFile(const std::string& name) const {
    return dir.path() / "data/CrossPromotionData/Studio" / name;
  }
  std::vector<int> widths(const std::vector<std::shared_ptr<plat::Sprite>>& sprites) const {
    std::vector<int> out;
    for (const auto& s : sprites) out.push_back(static_cast<int>(s->width()));
    return out;
  }
  plat::Object& find(const std::string& path) const { return *engine->findByPath(path); }
  plat::AudioSource& source(const std::string& name) const {
    return engine->require(name).require<plat::AudioSource>();
  }

  TempDir dir;
  LoopbackServer server;
  plat::log::Capture log;
  std::string dataFile;
  std::unique_ptr<plat::Engine> engine;
  CrossPromotionManager* manager = nullptr;
};

// An ads manager that advertises at once through the counting provider.
inline const char* kAdsManagerCountingBanners = R"(
[node name="AdsManager"]
[component type="BannerCountingProvider"]
[component type="AdsManager"]
accountName = "GooglePlay"
)";

}  // namespace testing_support
