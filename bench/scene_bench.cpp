#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/base/read_file.h"
#include "platform/core/engine.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/scene_instances.h"

namespace {

const std::filesystem::path kScenes = std::filesystem::path(POMPLET_SOURCE_DIR) / "scenes";

// Reading the dressing room: its own file, then the nine files it instances.
void BM_ReadGameplaySceneWithItsInstances(benchmark::State& state) {
  const std::string text = *plat::readFile(kScenes / "2.0.Gameplay.scene");
  size_t nodes = 0;
  for (auto _ : state) {
    plat::SceneDesc desc = plat::parseScene(text, "2.0.Gameplay.scene");
    plat::expandInstances(desc, kScenes);
    nodes = desc.nodes.size();
    benchmark::DoNotOptimize(desc);
  }
  state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_ReadGameplaySceneWithItsInstances)->Unit(benchmark::kMillisecond);

// The whole switch to the dressing room, objects and components built and
// awoken; the sprites stay cached between loads, as they do in the game.
void BM_LoadGameplayScene(benchmark::State& state) {
  plat::EngineConfig c;
  c.scenesDir = kScenes;
  c.assetsDir = std::filesystem::path(POMPLET_SOURCE_DIR) / "assets";
  c.dataDir = std::filesystem::temp_directory_path() / "pomplet-bench-scene-data";
  plat::Engine engine(c);
  engine.loadSceneNow("2.0.Gameplay");
  for (auto _ : state) {
    if (!engine.loadSceneNow("2.0.Gameplay")) state.SkipWithError("the gameplay scene did not load");
  }
}
BENCHMARK(BM_LoadGameplayScene)->Unit(benchmark::kMillisecond);

// The load a start makes: a fresh engine, so every sound and picture is
// checked, and its end.
void BM_StartAndEndInTheGameplayScene(benchmark::State& state) {
  plat::EngineConfig c;
  c.scenesDir = kScenes;
  c.assetsDir = std::filesystem::path(POMPLET_SOURCE_DIR) / "assets";
  c.dataDir = std::filesystem::temp_directory_path() / "pomplet-bench-scene-data";
  c.headless = true;
  for (auto _ : state) {
    plat::Engine engine(c);
    if (!engine.loadSceneNow("2.0.Gameplay")) state.SkipWithError("the gameplay scene did not load");
  }
}
BENCHMARK(BM_StartAndEndInTheGameplayScene)->Unit(benchmark::kMillisecond);

}  // namespace
