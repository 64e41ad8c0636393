#pragma once
// The game's one random source. Seeded once; the mapping from the generator's
// bits to ranges is our own so runs repeat on every standard library.
#include <cstdint>
#include <random>
#include <string_view>

namespace plat {

class Random {
 public:
  explicit Random(uint64_t seed = 0) : gen_(seed) {}
  void seed(uint64_t s) { gen_.seed(s); }
  // Whole number in [lo, hi); lo when the range is empty.
  int range(int lo, int hiExclusive);
  // Number in [lo, hi].
  float range(float lo, float hi);

 private:
  std::mt19937_64 gen_;
};

// A seed made from a text, the same on every standard library and word
// size: the 64-bit hash of GNU's library (what std::hash gave the desktop
// build's seeds), worked out here so the browser build's seeds are the same.
uint64_t seedOfText(std::string_view text);

}  // namespace plat
