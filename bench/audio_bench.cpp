// One second of game sound: 32 looping sources mixed frame by frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"

namespace {

void BM_MixOneSecond32Sources(benchmark::State& state) {
  plat::Engine e;
  for (int i = 0; i < 32; ++i) {
    const int channels = i % 2 ? 2 : 1;
    std::vector<float> pcm(static_cast<size_t>(plat::kMixRate / 2 * channels));
    for (size_t k = 0; k < pcm.size(); ++k) pcm[k] = 0.1f * std::sin(0.01f * static_cast<float>(k * (i + 1)));
    auto& s = e.createObject("Source " + std::to_string(i)).addComponent<plat::AudioSource>();
    s.setClip(plat::AudioClip::fromPcm("tone", channels, plat::kMixRate, pcm));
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

}  // namespace
