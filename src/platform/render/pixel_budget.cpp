/*
 * Counts frames and evicts pixels from several caches until their sizes together fit a limit, each
 * round taking from the cache with the earliest last use.
 */
#include "platform/render/pixel_budget.h"

#include <atomic>

namespace plat {

namespace {
std::atomic<uint64_t> clock{1};
}  // namespace

uint64_t pixelClock() { return clock.load(); }
void advancePixelClock() { ++clock; }

void fitPixelBudget(const std::vector<PixelCache*>& caches, int64_t limit) {
  const uint64_t now = pixelClock();
  int64_t total = 0;
  for (const PixelCache* c : caches) total += c->keptBytes();
  while (total > limit) {
    PixelCache* oldest = nullptr;
    // Starting from now, the strict comparison below passes over pixels used in the current frame.
    uint64_t when = now;
    for (PixelCache* c : caches)
      if (const std::optional<uint64_t> used = c->oldestUse(); used && *used < when) oldest = c, when = *used;
    if (!oldest) return;  // all of it is in use now
    const int64_t before = oldest->keptBytes();
    oldest->dropOldest();
    total -= before - oldest->keptBytes();
  }
}

}  // namespace plat
