#pragma once
// A smooth curve through a list of points (uniform Catmull-Rom), walked by
// distance so that a mover on it keeps an even pace.
#include <vector>

#include "platform/base/math.h"

namespace plat {

class CatmullRomPath {
 public:
  // At least one point; throws std::invalid_argument otherwise.
  explicit CatmullRomPath(std::vector<Vec3> points);

  const std::vector<Vec3>& points() const { return points_; }
  float length() const { return lengths_.back(); }
  // Point i sits at s = i; s runs from 0 to points().size() - 1.
  Vec3 atParam(float s) const;
  // The point a fraction u of the length along, u in [0, 1].
  Vec3 atFraction(float u) const;

 private:
  std::vector<Vec3> points_;
  std::vector<float> lengths_;  // distance along the curve at each sample
};

}  // namespace plat
