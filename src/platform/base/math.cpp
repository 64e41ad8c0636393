/*
 * Builds, multiplies, applies and inverts affine matrices for column vectors, so the right factor
 * of a product acts first: trs() scales, then rotates, then moves. The builders start from the
 * identity that a new Mat4 holds and write only the cells that differ.
 */
#include "platform/base/math.h"

namespace plat {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}

Mat4 Mat4::translation(Vec3 t) {
  Mat4 r;
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

Mat4 Mat4::scaling(Vec3 s) {
  Mat4 r;
  r.at(0, 0) = s.x;
  r.at(1, 1) = s.y;
  r.at(2, 2) = s.z;
  return r;
}

Mat4 Mat4::rotation(Vec3 e) {
  const float cx = std::cos(e.x * kDegToRad), sx = std::sin(e.x * kDegToRad);
  const float cy = std::cos(e.y * kDegToRad), sy = std::sin(e.y * kDegToRad);
  const float cz = std::cos(e.z * kDegToRad), sz = std::sin(e.z * kDegToRad);
  Mat4 rx, ry, rz;
  rx.at(1, 1) = cx; rx.at(1, 2) = -sx; rx.at(2, 1) = sx; rx.at(2, 2) = cx;
  ry.at(0, 0) = cy; ry.at(0, 2) = sy; ry.at(2, 0) = -sy; ry.at(2, 2) = cy;
  rz.at(0, 0) = cz; rz.at(0, 1) = -sz; rz.at(1, 0) = sz; rz.at(1, 1) = cz;
  // Rightmost first: z, then x, then y. With e = (0, 0, 90) the point (1, 0, 0) lands on about (0,
  // 1, 0).
  return ry * rx * rz;
}

Mat4 Mat4::trs(Vec3 t, Vec3 e, Vec3 s) { return translation(t) * rotation(e) * scaling(s); }

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float v = 0;
      for (int k = 0; k < 4; ++k) v += a.at(row, k) * b.at(k, col);
      r.at(row, col) = v;
    }
  return r;
}

// Takes the bottom row as 0 0 0 1, so there is no divide by w.
Vec3 Mat4::transformPoint(Vec3 p) const {
  return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
          at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
          at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

// Leaves out the translation column, as directions and offsets must not move.
Vec3 Mat4::transformVector(Vec3 v) const {
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
          at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Mat4 Mat4::inverseAffine() const {
  const float a = at(0, 0), b = at(0, 1), c = at(0, 2);
  const float d = at(1, 0), e = at(1, 1), f = at(1, 2);
  const float g = at(2, 0), h = at(2, 1), i = at(2, 2);
  const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  // Very small scales count as singular too: 0.00005 on all axes gives a determinant near
  // 1.25e-13, hence identity.
  if (std::fabs(det) < 1e-12f) return Mat4{};
  const float inv = 1.0f / det;
  Mat4 r;
  r.at(0, 0) = (e * i - f * h) * inv;
  r.at(0, 1) = (c * h - b * i) * inv;
  r.at(0, 2) = (b * f - c * e) * inv;
  r.at(1, 0) = (f * g - d * i) * inv;
  r.at(1, 1) = (a * i - c * g) * inv;
  r.at(1, 2) = (c * d - a * f) * inv;
  r.at(2, 0) = (d * h - e * g) * inv;
  r.at(2, 1) = (b * g - a * h) * inv;
  r.at(2, 2) = (a * e - b * d) * inv;
  const Vec3 t{at(0, 3), at(1, 3), at(2, 3)};
  // The inverse must undo the move in its own turned and scaled space: scale 2 with move 6 inverts
  // to scale 0.5 with move -3.
  const Vec3 it = r.transformVector(t);
  r.at(0, 3) = -it.x;
  r.at(1, 3) = -it.y;
  r.at(2, 3) = -it.z;
  return r;
}

}  // namespace plat
