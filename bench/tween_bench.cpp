#include <benchmark/benchmark.h>

#include "platform/anim/hash_tween.h"
#include "platform/anim/tween.h"

using namespace plat;

namespace {

constexpr int kTweens = 10000;

// One frame with 10,000 running fluent tweens, a mix of kinds, each on its own object.
void BM_FrameTenThousandTweens(benchmark::State& state) {
  Engine e;
  for (int i = 0; i < kTweens; ++i) {
    Object& o = e.createObject("Obj");
    // Long enough that none ends while the benchmark runs.
    switch (i % 3) {
      case 0: tween::move(o, {1, 2, 0}, 1e6f); break;
      case 1: tween::scale(o, 2, 1e6f).ease(Ease::OutBack); break;
      default: tween::jump(o, {3, 0, 0}, 1, 2, 1e6f).ease(Ease::Linear); break;
    }
  }
  e.frame(1.0 / 60);
  for (auto _ : state) e.frame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_FrameTenThousandTweens);

// The same for hash requests that loop forever.
void BM_FrameTenThousandHashRequests(benchmark::State& state) {
  Engine e;
  for (int i = 0; i < kTweens; ++i) {
    Object& o = e.createObject("Obj");
    if (i % 2) htween::moveTo(o, {{"x", 3}, {"looptype", "pingpong"}});
    else htween::rotateBy(o, {{"z", 1}, {"speed", 700}, {"looptype", "loop"}, {"easetype", "linear"}});
  }
  e.frame(1.0 / 60);
  for (auto _ : state) e.frame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_FrameTenThousandHashRequests);

}  // namespace
