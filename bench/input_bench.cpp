// What a desktop's mouse and keyboard cost each frame of the real dressing
// room: a frame with no pointer (headless, a touch screen), with the mouse
// resting on a category button, and with the keyboard's ring on one.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "bench_folder.h"
#include "platform/core/engine.h"
#include "platform/ui/input.h"

namespace {

class Room {
 public:
  Room() {
    plat::EngineConfig c;
    c.scenesDir = std::filesystem::path(POMPLET_SOURCE_DIR) / "scenes";
    c.assetsDir = std::filesystem::path(POMPLET_SOURCE_DIR) / "assets";
    c.dataDir = dir_.path() / "data";
    c.seed = 1;
    // No app-open ad over the room.
    c.adNetworkProfile = dir_.path() / "ad_network.json";
    std::ofstream(c.adNetworkProfile) << R"({"appOpen": {"fill": false}})";
    engine_ = std::make_unique<plat::Engine>(c);
    engine_->loadSceneNow("2.0.Gameplay");
    for (int i = 0; i < 300; ++i) engine_->frame(1.0 / 60);
  }
  plat::Engine& engine() { return *engine_; }

 private:
  BenchFolder dir_;  // outlives the engine, which writes in it
  std::unique_ptr<plat::Engine> engine_;
};

enum Way { NoPointer, MouseResting, KeyboardRing };

void BM_DressingRoomFrame(benchmark::State& state) {
  Room room;
  plat::Input& input = room.engine().service<plat::Input>();
  // The hair category button, second in the first row.
  if (state.range(0) == MouseResting) input.pointerAt(plat::Vec2{188, 720});
  if (state.range(0) == KeyboardRing)
    for (int i = 0; i < 6; ++i) input.keyDown(plat::Key::Tab);
  room.engine().frame(1.0 / 60);
  if ((state.range(0) == MouseResting && !input.hoveredControl()) ||
      (state.range(0) == KeyboardRing && !input.focusedControl())) {
    state.SkipWithError("nothing is hovered or focused");
    return;
  }
  for (auto _ : state) room.engine().frame(1.0 / 60);
}
BENCHMARK(BM_DressingRoomFrame)->ArgName("way")->Arg(NoPointer)->Arg(MouseResting)->Arg(KeyboardRing);

}  // namespace
