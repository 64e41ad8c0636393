#pragma once
// Easing curves shared by both tweening modules: each maps a pass's time
// fraction t in [0, 1] to a progress fraction, 0 at t = 0 and 1 at t = 1.
// Also the test both use for a pass having ended.
#include <optional>
#include <string_view>

namespace plat {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, InOutSine, OutBack, OutBounce, Spring };

float easeValue(Ease ease, float t);

// "linear", "inQuad", "outQuad", "inOutQuad", "outCubic", "inOutSine",
// "outBack", "outBounce", "spring"; nothing for an unknown name.
std::optional<Ease> easeFromName(std::string_view name);

// A pass of `duration` seconds is over `elapsed` seconds in. The slack lets
// the end fall in the first frame whose clock reaches it despite the
// rounding of adding up fixed steps.
inline bool passEnded(double elapsed, double duration) { return elapsed + 1e-6 >= duration; }

}  // namespace plat
