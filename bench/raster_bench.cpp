// Rasterising the costliest pictures of the game scene's first frame, each on
// one thread as the SVG reader does it, at the size that frame draws them;
// and one band of the background's rows as the game rasterises it in bands:
// its viewBox cut to the band, with every shape and with only those that
// reach the band (as the game does).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/base/read_file.h"
#include "platform/media/svg_rows.h"

namespace {
struct Picture {
  const char* file;
  int w, h;
  int bandTop;  // -1: the whole picture
  bool onlyReaching = false;
};
const Picture kPictures[] = {
    {"art/ui/gameplay_bg.svg", 720, 1280, -1},      {"art/ui/gameplay_bg.svg", 720, 183, 183},
    {"art/ui/gameplay_bg.svg", 720, 183, 183, true}, {"art/ui/gameplay_bg.svg", 720, 182, 1098},
    {"art/ui/gameplay_bg.svg", 720, 182, 1098, true},
    {"art/rozo/backhair/0.svg", 288, 464, -1}, {"art/rozo/body.svg", 224, 496, -1},
    {"art/rurav/body.svg", 180, 198, -1},
};

void BM_RasteriseFirstFramePicture(benchmark::State& state) {
  const Picture& p = kPictures[state.range(0)];
  const auto file = std::filesystem::path(POMPLET_SOURCE_DIR) / "assets" / p.file;
  std::optional<std::string> svg = plat::readFile(file);
  const std::string whole = " width=\"720\" height=\"1280\" viewBox=\"0 0 720 1280\"";
  if (!svg || (p.bandTop >= 0 && svg->find(whole) == std::string::npos)) {
    state.SkipWithError(("cannot read a picture of 720x1280 from " + file.string()).c_str());
    return;
  }
  if (p.bandTop >= 0)
    svg->replace(svg->find(whole), whole.size(),
                 " width=\"720\" height=\"" + std::to_string(p.h) + "\" viewBox=\"0 " + std::to_string(p.bandTop) +
                     " 720 " + std::to_string(p.h) + "\"");
  if (p.onlyReaching) *svg = plat::shapesReachingRows(*svg, p.bandTop - 1, p.bandTop + p.h + 1);
  for (auto _ : state) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg->data(), static_cast<int>(svg->size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, p.w, p.h);
    SDL_RWclose(rw);
    if (!s) {
      state.SkipWithError(IMG_GetError());
      return;
    }
    SDL_FreeSurface(s);
  }
  state.SetLabel(std::string(p.file) + " " + std::to_string(p.w) + "x" + std::to_string(p.h) +
                 (p.bandTop >= 0 ? " from row " + std::to_string(p.bandTop) : "") +
                 (p.onlyReaching ? ", only its shapes" : ""));
}
BENCHMARK(BM_RasteriseFirstFramePicture)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);
}  // namespace
