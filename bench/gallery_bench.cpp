// Opening the gallery on a folder of 500 photos at the game's photo size:
// the longest frame from the press until the first page's thumbnails are
// all in (made on the worker while the frames go on, as in a window), and
// how long that takes. The frames are drawn as the window's would be.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/media/image_codec.h"
#include "platform/render/graphics.h"
#include "share/Gallery.h"

namespace {

constexpr int kPhotos = 500;

// A folder of photos, each a picture with detail to decode; gone at exit.
struct Folder {
  std::filesystem::path path;
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

std::filesystem::path photoFolder() {
  static const Folder dir{[] {
    const auto d =
        std::filesystem::temp_directory_path() / ("pomplet-bench-gallery-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(d / "data");
    plat::Picture p{1024, 1280, {}};
    p.rgb.resize(static_cast<size_t>(p.width) * p.height * 3);
    std::mt19937 rng(7);
    for (size_t i = 0; i < p.rgb.size(); ++i) p.rgb[i] = static_cast<uint8_t>((i / 3 % 1024) / 4 + rng() % 24);
    const std::vector<uint8_t> jpeg = plat::encodeJpeg(p, 90);
    for (int i = 0; i < kPhotos; ++i) {
      char name[64];
      std::snprintf(name, sizeof name, "Photo_2026-12-%02d-10-%02d-%02d-000.jpg", 1 + i / 3600, i / 60 % 60, i % 60);
      std::ofstream(d / "data" / name, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()), jpeg.size());
    }
    return d;
  }()};
  return dir.path;
}

void BM_GalleryOpensAFolderOf500Photos(benchmark::State& state) {
  const std::filesystem::path dir = photoFolder();
  double worstMs = 0, readyMs = 0, openMs = 0;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    plat::EngineConfig c;
    c.scenesDir = std::filesystem::path(POMPLET_SOURCE_DIR) / "scenes";
    c.assetsDir = std::filesystem::path(POMPLET_SOURCE_DIR) / "assets";
    c.dataDir = dir / "data";
    c.seed = 1;
    c.fixedStep = false;  // a window's clock: frames never wait for the worker
    plat::Engine engine(c);
    engine.loadSceneNow("1.0.Main Menue");
    plat::Graphics& g = engine.service<plat::Graphics>();
    for (int i = 0; i < 30; ++i) {
      engine.frame(1.0 / 60);
      g.drawChanges();
    }
    auto& gallery = engine.findByPath("Gallery")->require<Gallery>();
    state.ResumeTiming();

    using Clock = std::chrono::steady_clock;
    const auto opened = Clock::now();
    double worst = 0;
    auto step = [&](bool open) {
      const auto t0 = Clock::now();
      if (open) {
        gallery.Open();
        openMs = std::max(openMs, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      }
      engine.frame(1.0 / 60);
      g.drawChanges();
      worst = std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    };
    step(true);
    int n = 1;
    auto ready = [&] {
      for (int i = 0; i < 9; ++i)
        if (engine.findByPath("Gallery/Panel/Box/Thumb " + std::to_string(i) + "/Note")->require<plat::Text>().text() ==
            "...")
          return false;
      return true;
    };
    for (; !ready() && n < 2000; ++n) step(false);
    readyMs = std::chrono::duration<double, std::milli>(Clock::now() - opened).count();
    worstMs = std::max(worstMs, worst);
    frames = n;
  }
  state.counters["worst_frame_ms"] = worstMs;
  state.counters["page_ready_ms"] = readyMs;
  state.counters["open_call_ms"] = openMs;
  state.counters["frames"] = frames;
}
BENCHMARK(BM_GalleryOpensAFolderOf500Photos)->Iterations(5)->Unit(benchmark::kMillisecond);

// A thumbnail pressed: the photo read and shown full size, with its frame.
void BM_GalleryShowsOnePhotoFullSize(benchmark::State& state) {
  plat::EngineConfig c;
  c.scenesDir = std::filesystem::path(POMPLET_SOURCE_DIR) / "scenes";
  c.assetsDir = std::filesystem::path(POMPLET_SOURCE_DIR) / "assets";
  c.dataDir = photoFolder() / "data";
  c.seed = 1;
  plat::Engine engine(c);
  engine.loadSceneNow("1.0.Main Menue");
  plat::Graphics& g = engine.service<plat::Graphics>();
  auto& gallery = engine.findByPath("Gallery")->require<Gallery>();
  gallery.Open();
  for (int i = 0; i < 10; ++i) {
    engine.frame(1.0 / 60);
    g.drawChanges();
  }
  int slot = 0;
  for (auto _ : state) {
    gallery.ThumbClicked(slot++ % 9);
    engine.frame(1.0 / 60);
    g.drawChanges();
    state.PauseTiming();
    gallery.CloseViewer();
    engine.frame(1.0 / 60);
    g.drawChanges();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GalleryShowsOnePhotoFullSize)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
