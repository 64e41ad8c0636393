// Drawing costs: a full frame of world sprites, the peer scene at 60, 240 and
// 960 turned sprites (with and without kept copies), the first draw of a
// screen-sized picture (blitted from its raster or through a texture copy),
// and a 4x anti-aliased capture.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench_folder.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/sdl/sdl_renderer.h"
#include "platform/render/sprite.h"

namespace {
// 200 wardrobe-sized sprites of the game's own art spread over the screen.
class SpriteScene {
 public:
  SpriteScene() {
    plat::EngineConfig c;
    c.scenesDir = dir_.path();
    c.dataDir = dir_.path();
    c.assetsDir = std::filesystem::path(POMPLET_SOURCE_DIR) / "assets";
    engine_ = std::make_unique<plat::Engine>(c);
    const char* art[] = {"art/fx/star.svg", "art/fx/heart.svg", "art/fx/sparkle.svg", "art/rozo/body.svg"};
    std::string scene = "[node name=\"Main Camera\"]\n[component type=\"Camera\"]\n";
    for (int i = 0; i < 200; ++i) {
      const float x = -2.5f + static_cast<float>(i % 10) * 0.55f, y = -4.5f + static_cast<float>(i / 10) * 0.47f;
      scene += "[node name=\"S" + std::to_string(i) + "\"]\nposition = (" + std::to_string(x) + ", " +
               std::to_string(y) + ", 0)\n[component type=\"SpriteRenderer\"]\nsprite = res(\"" + art[i % 4] +
               "\")\nsortingOrder = " + std::to_string(i % 7) + "\n";
    }
    engine_->loadSceneFromText(scene, "bench.scene", "Bench");
    engine_->service<plat::Graphics>().drawFrame();  // rasterise once, as the game does
  }
  plat::Engine& engine() { return *engine_; }

 private:
  BenchFolder dir_;  // outlives the engine
  std::unique_ptr<plat::Engine> engine_;
};

void BM_FrameWith200Sprites(benchmark::State& state) {
  SpriteScene scene;
  auto& g = scene.engine().service<plat::Graphics>();
  for (auto _ : state) {
    g.drawFrame();
    benchmark::ClobberMemory();
  }
  state.SetLabel("720x1280 off screen");
}
BENCHMARK(BM_FrameWith200Sprites)->Unit(benchmark::kMillisecond);

// bench/peer: one background and N half-size sprites turned about their corners.
void BM_PeerFrame(benchmark::State& state) {
  const std::filesystem::path peer = std::filesystem::path(POMPLET_SOURCE_DIR) / "bench" / "peer";
  const auto data = std::filesystem::temp_directory_path() / ("pomplet-bench-" + std::to_string(std::random_device{}()));
  plat::EngineConfig c;
  c.scenesDir = peer / "scenes";
  c.assetsDir = peer / "assets";
  c.dataDir = data;
  auto engine = std::make_unique<plat::Engine>(c);
  const int count = static_cast<int>(state.range(0));
  const char* scene = count == 60 ? "Peer" : count == 240 ? "Peer240" : "Peer960";
  if (!engine->loadSceneNow(scene)) {
    state.SkipWithError("the peer scene did not load");
    return;
  }
  auto& g = engine->service<plat::Graphics>();
  auto& screen = dynamic_cast<plat::SdlRenderer&>(g.screen());
  screen.keepCopies(state.range(1) != 0);
  g.drawFrame();
  g.drawFrame();  // the copies are made on the second frame
  for (auto _ : state) {
    g.drawFrame();
    benchmark::ClobberMemory();
  }
  state.counters["copies"] = static_cast<double>(screen.copyStats().copies);
  state.counters["MB"] = static_cast<double>(screen.copyStats().bytes) / (1 << 20);
  state.SetLabel(std::string(scene) + (state.range(1) ? ", kept copies" : ", scaled and turned each frame"));
  engine.reset();
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_PeerFrame)
    ->ArgsProduct({{60, 240, 960}, {1, 0}})
    ->ArgNames({"sprites", "copies"})
    ->Unit(benchmark::kMillisecond);

// The gameplay background drawn for the first time at its own size onto a
// new screen: blitted from its raster, or copied into a texture first.
void BM_FirstDrawOfTheBackground(benchmark::State& state) {
  SpriteScene scene;  // SDL set up as the game has it
  const auto background =
      plat::Sprite::fromFile(std::filesystem::path(POMPLET_SOURCE_DIR) / "assets" / "art" / "ui" / "gameplay_bg.svg");
  const plat::PixelSize size{plat::kDesignWidth, plat::kDesignHeight};
  background->raster(size);
  const plat::Vec2 q[4] = {{0, 0}, {720, 0}, {720, 1280}, {0, 1280}};
  size_t textures = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto screen = plat::makeSurfaceRenderer(size.w, size.h);
    auto& sdl = dynamic_cast<plat::SdlRenderer&>(*screen);
    sdl.blitRasters(state.range(0) != 0);
    screen->begin({0, 0, 0, 1});
    state.ResumeTiming();
    screen->quadAt(background.get(), size, q, {0, 0}, {1, 1}, {1, 1, 1, 1});
    benchmark::DoNotOptimize(screen->read({0, 0, 1, 1}));
    textures = sdl.textureCount();
    state.PauseTiming();
    screen.reset();
    state.ResumeTiming();
  }
  state.counters["textures"] = static_cast<double>(textures);
  state.SetLabel(state.range(0) ? "blitted from its raster" : "through a texture copy");
}
BENCHMARK(BM_FirstDrawOfTheBackground)->Arg(1)->Arg(0)->ArgName("blit")->Unit(benchmark::kMillisecond);

void BM_AntiAliasedCapture(benchmark::State& state) {
  SpriteScene scene;
  const auto& camera = scene.engine().require("Main Camera").require<plat::Camera>();
  for (auto _ : state) benchmark::DoNotOptimize(camera.captureRgb());
  state.SetLabel("screen size, 4x");
}
BENCHMARK(BM_AntiAliasedCapture)->Unit(benchmark::kMillisecond);
}  // namespace
