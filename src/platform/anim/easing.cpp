/*
 * Computes the easing curves and looks them up by name. easeValue() clamps the time fraction, then
 * evaluates the chosen formula, calling a helper for the two longer ones; no state is kept between
 * calls.
 */
#include "platform/anim/easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plat {

namespace {

// Four parabolas joined where each reaches 1. At t = 1 the last one gives 7.5625 * (0.125 /
// 2.75)^2 + 0.984375 = 1.
float outBounce(float t) {
  constexpr float k = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1 / d) return k * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return k * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return k * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return k * t * t + 0.984375f;
}

// A damped wobble around the end; the (1 - t) factor makes it land exactly on 1.
float spring(float t) {
  const float pi = std::numbers::pi_v<float>;
  // Overshoots on the way: at t = 0.25 the cosine is -1 and the result is about 1.21.
  return 1 - (1 - t) * std::exp(-5 * t) * std::cos(4 * pi * t);
}

struct Named {
  std::string_view name;
  Ease ease;
};
constexpr Named kNames[] = {{"linear", Ease::Linear},       {"inQuad", Ease::InQuad},
                            {"outQuad", Ease::OutQuad},     {"inOutQuad", Ease::InOutQuad},
                            {"outCubic", Ease::OutCubic},   {"inOutSine", Ease::InOutSine},
                            {"outBack", Ease::OutBack},     {"outBounce", Ease::OutBounce},
                            {"spring", Ease::Spring}};

}  // namespace

float easeValue(Ease ease, float t) {
  // Late frames may pass a fraction above 1; clamping holds them at the end value.
  t = std::clamp(t, 0.f, 1.f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::OutCubic: {
      const float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutSine: return 0.5f * (1 - std::cos(std::numbers::pi_v<float> * t));
    // Rises above 1 before settling, so callers must accept progress outside [0, 1].
    case Ease::OutBack: {
      constexpr float c = 1.70158f;
      const float u = t - 1;
      return 1 + (c + 1) * u * u * u + c * u * u;
    }
    case Ease::OutBounce: return outBounce(t);
    case Ease::Spring: return spring(t);
  }
  return t;
}

// The match is exact, including case.
std::optional<Ease> easeFromName(std::string_view name) {
  for (const Named& n : kNames)
    if (n.name == name) return n.ease;
  return std::nullopt;
}

}  // namespace plat
