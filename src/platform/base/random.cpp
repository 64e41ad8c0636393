#include "platform/base/random.h"

namespace plat {

int Random::range(int lo, int hiExclusive) {
  if (hiExclusive <= lo) return lo;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hiExclusive) - lo);
  // Rejection keeps every value equally likely.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do r = gen_();
  while (r >= limit);
  return static_cast<int>(lo + static_cast<int64_t>(r % span));
}

float Random::range(float lo, float hi) {
  const double unit = static_cast<double>(gen_() >> 11) / static_cast<double>((1ULL << 53) - 1);
  return static_cast<float>(lo + (hi - lo) * unit);
}

}  // namespace plat
