// What the cross-promotion costs the main thread: reading the shipped games
// from the cache in the menu's first frame, and re-encoding a downloaded
// interstitial as PNG before it is cached.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "ads/crosspromotion/CrossPromotionManager.h"
#include "platform/base/log.h"
#include "platform/base/read_file.h"
#include "platform/core/engine.h"
#include "platform/media/image_codec.h"
#include "platform/services/installed_apps.h"
#include "platform/services/web.h"

namespace {

const std::filesystem::path kSource = POMPLET_SOURCE_DIR;

// One run of the game on a data folder whose cache the first run filled.
class CacheRun {
 public:
  CacheRun() {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() / ("pomplet-bench-" + std::to_string(rd()));
    fresh().reset();
  }
  ~CacheRun() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::unique_ptr<plat::Engine> fresh() {
    plat::EngineConfig c;
    c.scenesDir = kSource / "scenes";
    c.assetsDir = kSource / "assets";
    c.dataDir = dir_;
    auto e = std::make_unique<plat::Engine>(c);
    e->service<plat::InstalledApps>().setFolders({dir_});
    e->loadSceneFromText(R"(
[node name="Manager"]
[component type="CrossPromotionManager"]
)", "bench.scene", "Bench");
    CrossPromotionManager& m = *CrossPromotionManager::Instance;
    m.LoadCrossPromotionData();
    for (int i = 0; i < 20000 && !(m.IsCrossPromotionInterstitialIsLoaded() && m.IsCrossPromotionBannerIsLoaded()); ++i)
      e->frame(1.0 / 60);
    return e;
  }

 private:
  std::filesystem::path dir_;
};

void BM_LoadShippedGamesFromTheCache(benchmark::State& state) {
  plat::log::setStderr(false);
  CacheRun run;
  for (auto _ : state) {
    auto loaded = run.fresh();
    benchmark::DoNotOptimize(CrossPromotionManager::Instance->interstitialPictures().size());
  }
  plat::log::setStderr(true);
}
BENCHMARK(BM_LoadShippedGamesFromTheCache)->Unit(benchmark::kMillisecond);

void BM_EncodeInterstitialForTheCache(benchmark::State& state) {
  const auto bytes = plat::readFile(kSource / "assets/crosspromotion/interstitial_bakery_portrait.png");
  const plat::Picture picture = plat::decodeImage(std::vector<uint8_t>(bytes->begin(), bytes->end()));
  for (auto _ : state) benchmark::DoNotOptimize(plat::encodePng(picture).size());
  state.SetLabel(std::to_string(picture.width) + "x" + std::to_string(picture.height));
}
BENCHMARK(BM_EncodeInterstitialForTheCache)->Unit(benchmark::kMillisecond);

}  // namespace
