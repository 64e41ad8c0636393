/*
 * Times engine frames over many objects carrying the same small component: its start() sets off a
 * routine and a delayed call, and from then on each frame resumes the routine and moves the
 * object.
 */
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"

using namespace plat;

namespace {

class Busy : public Component {
  PLAT_COMPONENT(Busy)
 public:
  int ticks = 0;
  PLAT_HANDLER(ping)() { ++ticks; }
  PLAT_ROUTINE(spin)() {
    for (;;) {
      ++ticks;
      // Suspending here hands control back to the engine; without it the loop would never end.
      co_await wait(0);
    }
  }

 protected:
  void start() override {
    startRoutine("spin");
    // The delay is far longer than the run, so the call stays pending.
    invoke("ping", 1e9);
  }
  void update() override {
    Vec3 p = object().localPosition();
    p.x += 0.001f;
    object().setLocalPosition(p);
  }
};

PLAT_REGISTER(Busy);

// One frame of 1,000 objects, each with an update, a running routine and a
// pending delayed call.
void BM_FrameThousandObjects(benchmark::State& state) {
  Engine e;
  for (int i = 0; i < 1000; ++i) e.createObject("Obj " + std::to_string(i)).addComponent<Busy>();
  e.frame(1.0 / 60);
  for (auto _ : state) e.frame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameThousandObjects);

}  // namespace
