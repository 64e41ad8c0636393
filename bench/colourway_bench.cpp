// A swatch press: the worn hairstyle, its back hair and its thumbnail
// recoloured from their SVG text and rasterised at the size the dressing
// room draws them, beside the same pictures rasterised as they are.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <regex>
#include <string>

#include "platform/base/read_file.h"
#include "platform/core/engine.h"
#include "platform/render/sprite.h"

namespace {
struct Drawn {
  const char* file;
  plat::PixelSize size;
};
// Hair 3 on Rozo in focus (0.64 of its canvas), its back hair, and the swatch's thumbnail.
const Drawn kPress[] = {{"art/rozo/hair/3.svg", {240, 224}},
                        {"art/rozo/backhair/3.svg", {256, 432}},
                        {"art/thumbs/rozo/hair/3.svg", {52, 52}}};

// Every colour the drawing names turned to another: the most a palette changes.
plat::Sprite::ColourSwaps swapsOf(const std::string& svg) {
  plat::Sprite::ColourSwaps swaps;
  const std::regex colour("#([0-9a-f]{6})");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), colour); it != std::sregex_iterator(); ++it)
    swaps[(*it)[1]] = "3399cc";
  return swaps;
}

void BM_SwatchPress(benchmark::State& state) {
  const bool recolour = state.range(0) != 0;
  plat::EngineConfig c;
  c.assetsDir = std::filesystem::path(POMPLET_SOURCE_DIR) / "assets";
  c.dataDir = std::filesystem::temp_directory_path() / "pomplet-bench-colourway-data";
  plat::Engine engine(c);
  std::vector<std::shared_ptr<plat::Sprite>> own;
  std::vector<plat::Sprite::ColourSwaps> swaps;
  for (const Drawn& d : kPress) {
    own.push_back(plat::Sprite::fromFile(c.assetsDir / d.file));
    swaps.push_back(swapsOf(plat::readFile(c.assetsDir / d.file).value_or("")));
  }
  for (auto _ : state) {
    for (size_t i = 0; i < own.size(); ++i) {
      // A fresh sprite each time, so the pixels are made, not kept.
      auto sprite = recolour ? own[i]->recoloured(swaps[i]) : plat::Sprite::fromFile(c.assetsDir / kPress[i].file);
      if (!sprite || !sprite->raster(kPress[i].size)) state.SkipWithError("nothing drawn");
    }
  }
  state.SetLabel(recolour ? "recoloured" : "as drawn");
}
BENCHMARK(BM_SwatchPress)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}  // namespace
