// One second of game sound: 32 looping sources mixed frame by frame; the
// load of every sound of the game.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"

namespace {

// Times 60 engine frames per iteration, one second of game time, with 32 clips of half a second
// playing, mono and stereo by turns. Items are sample frames, kMixRate per iteration.
void BM_MixOneSecond32Sources(benchmark::State& state) {
  plat::Engine e;
  for (int i = 0; i < 32; ++i) {
    const int channels = i % 2 ? 2 : 1;
    std::vector<float> pcm(static_cast<size_t>(plat::kMixRate / 2 * channels));
    for (size_t k = 0; k < pcm.size(); ++k) pcm[k] = 0.1f * std::sin(0.01f * static_cast<float>(k * (i + 1)));
    auto& s = e.createObject("Source " + std::to_string(i)).addComponent<plat::AudioSource>();
    s.setClip(plat::AudioClip::fromPcm("tone", channels, plat::kMixRate, pcm));
    // Without looping, the half-second clips would run out midway through the first iteration, and
    // later ones would have nothing to mix.
    s.setLoop(true);
    s.setVolume(0.5f);
    s.play();
  }
  plat::Audio& audio = e.service<plat::Audio>();
  for (auto _ : state) {
    for (int f = 0; f < 60; ++f) e.frame(1.0 / 60);
    benchmark::DoNotOptimize(audio.lastMix().data());
  }
  state.SetItemsProcessed(state.iterations() * plat::kMixRate);
}
BENCHMARK(BM_MixOneSecond32Sources)->Unit(benchmark::kMillisecond);

// The load check of every sound of the game, as a start makes it.
void BM_LoadEveryGameSound(benchmark::State& state) {
  std::vector<std::filesystem::path> files;
  for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(POMPLET_SOURCE_DIR) / "assets" / "sounds"))
    if (f.path().extension() == ".ogg") files.push_back(f.path());
  for (auto _ : state)
    for (const auto& f : files) benchmark::DoNotOptimize(plat::AudioClip::fromFile(f, f.filename().string()));
  state.counters["sounds"] = static_cast<double>(files.size());
}
BENCHMARK(BM_LoadEveryGameSound)->Unit(benchmark::kMillisecond);

}  // namespace
