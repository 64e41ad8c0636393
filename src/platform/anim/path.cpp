/*
 * Builds a curve from a list of points together with a running table of distances measured along
 * it at 24 samples a segment. The constructor fills the table through atParam, so points_ has to
 * be set first. atFraction then searches the table for a distance and hands the matching parameter
 * back to atParam.
 */
#include "platform/anim/path.h"

#include <algorithm>
#include <stdexcept>

namespace plat {

namespace {
// Enough for the pace to stay even on the gentle curves the scenes use.
constexpr int kSamplesPerSegment = 24;
}  // namespace

CatmullRomPath::CatmullRomPath(std::vector<Vec3> points) : points_(std::move(points)) {
  if (points_.empty()) throw std::invalid_argument("a path needs at least one point");
  const int segments = static_cast<int>(points_.size()) - 1;
  lengths_.reserve(static_cast<size_t>(segments * kSamplesPerSegment + 1));
  lengths_.push_back(0);
  Vec3 prev = points_.front();
  for (int i = 1; i <= segments * kSamplesPerSegment; ++i) {
    const Vec3 p = atParam(static_cast<float>(i) / kSamplesPerSegment);
    lengths_.push_back(lengths_.back() + (p - prev).length());
    prev = p;
  }
}

Vec3 CatmullRomPath::atParam(float s) const {
  const int last = static_cast<int>(points_.size()) - 1;
  if (last == 0) return points_[0];
  s = std::clamp(s, 0.f, static_cast<float>(last));
  // At s = last the segment stays last - 1 with t = 1, so points_[i + 1] is still in the list.
  const int i = std::min(static_cast<int>(s), last - 1);
  const float t = s - static_cast<float>(i);
  const Vec3 p1 = points_[i];
  const Vec3 p2 = points_[i + 1];
  // The ends continue their first and last legs straight on.
  const Vec3 p0 = i > 0 ? points_[i - 1] : p1 * 2 - p2;
  const Vec3 p3 = i + 2 <= last ? points_[i + 2] : p2 * 2 - p1;
  const float t2 = t * t;
  const float t3 = t2 * t;
  return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f;
}

Vec3 CatmullRomPath::atFraction(float u) const {
  if (u <= 0) return points_.front();
  if (u >= 1) return points_.back();
  const float target = u * length();
  const auto it = std::lower_bound(lengths_.begin(), lengths_.end(), target);
  const size_t hi = std::clamp<size_t>(static_cast<size_t>(it - lengths_.begin()), 1, lengths_.size() - 1);
  const float a = lengths_[hi - 1];
  const float b = lengths_[hi];
  const float within = b > a ? (target - a) / (b - a) : 0.f;
  // Sample k was taken at s = k / 24, so hi = 12 and within = 0.5 give 11.5 / 24, about 0.479.
  return atParam((static_cast<float>(hi - 1) + within) / kSamplesPerSegment);
}

}  // namespace plat
