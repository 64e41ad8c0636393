/*
 * Draws whole numbers and floats from a 64-bit Mersenne Twister with its own arithmetic, and
 * hashes a text to a 64-bit seed. Every draw advances the generator, so extra calls change later
 * results.
 */
#include "platform/base/random.h"

namespace plat {

int Random::range(int lo, int hiExclusive) {
  if (hiExclusive <= lo) return lo;
  // Widened before subtracting, as the difference can overflow an int: from -2000000000 to
  // 2000000000 the span is 4000000000.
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

uint64_t seedOfText(std::string_view text) {
  constexpr uint64_t mul = (uint64_t{0xc6a4a793} << 32) + 0x5bd1e995;
  auto shiftMix = [](uint64_t v) { return v ^ (v >> 47); };
  auto load = [&](size_t at, size_t n) {
    uint64_t v = 0;
    // Last byte first, so text[at] ends up lowest whatever the machine's byte order.
    for (size_t i = n; i-- > 0;) v = (v << 8) + static_cast<unsigned char>(text[at + i]);
    return v;
  };
  const size_t whole = text.size() & ~size_t{7};
  uint64_t hash = 0xc70f6907 ^ (text.size() * mul);
  for (size_t at = 0; at < whole; at += 8) {
    hash ^= shiftMix(load(at, 8) * mul) * mul;
    hash *= mul;
  }
  if (text.size() & 7) {
    hash ^= load(whole, text.size() & 7);
    hash *= mul;
  }
  hash = shiftMix(hash) * mul;
  return shiftMix(hash);
}

}  // namespace plat
