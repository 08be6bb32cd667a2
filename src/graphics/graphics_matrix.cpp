/*
 * Builds 4x4 matrices from sixteen values given row by row. Points are row vectors, so a
 * translation sits in the last row and a perspective divisor in the last column. Angles are in
 * radians. The projections map depth zn to 0 and zf to 1, and need a nonzero size and zn different
 * from zf.
 */
#include "graphics/graphics_matrix.h"

#include <cmath>

namespace vx {

namespace {
Vector3 sub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector3 cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 normalize(const Vector3& v) {
  const float length = std::sqrt(dot(v, v));
  // A zero vector has no direction; returning it unchanged keeps NaN out of the matrices built
  // from it.
  if (length == 0) return v;
  return {v.x / length, v.y / length, v.z / length};
}
Matrix4 rows(float a, float b, float c, float d, float e, float f, float g, float h, float i, float j, float k,
             float l, float m, float n, float o, float p) {
  return Matrix4{{a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p}};
}
}  // namespace

Matrix4 matrix_identity() { return Matrix4{}; }

Matrix4 matrix_multiply(const Matrix4& a, const Matrix4& b) { return multiply_matrices(a, b); }

Matrix4 matrix_translation(float x, float y, float z) { return rows(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1); }

Matrix4 matrix_scaling(float x, float y, float z) { return rows(x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1); }

Matrix4 matrix_rotation_x(float a) {
  const float c = std::cos(a), s = std::sin(a);
  return rows(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
}

Matrix4 matrix_rotation_y(float a) {
  const float c = std::cos(a), s = std::sin(a);
  return rows(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
}

Matrix4 matrix_rotation_z(float a) {
  const float c = std::cos(a), s = std::sin(a);
  return rows(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

// The axis may have any nonzero length. With (0, 0, 1) the terms reduce to those of
// matrix_rotation_z.
Matrix4 matrix_rotation_axis(const Vector3& axis, float a) {
  const Vector3 v = normalize(axis);
  const float c = std::cos(a), s = std::sin(a), t = 1 - c;
  return rows(t * v.x * v.x + c, t * v.x * v.y + s * v.z, t * v.x * v.z - s * v.y, 0,  //
              t * v.x * v.y - s * v.z, t * v.y * v.y + c, t * v.y * v.z + s * v.x, 0,  //
              t * v.x * v.z + s * v.y, t * v.y * v.z - s * v.x, t * v.z * v.z + c, 0,  //
              0, 0, 0, 1);
}

Matrix4 matrix_look_at_lh(const Vector3& eye, const Vector3& target, const Vector3& up) {
  const Vector3 z = normalize(sub(target, eye));
  // The order of the cross product makes the camera left-handed: up (0, 1, 0) and z (0, 0, 1) give
  // x (1, 0, 0). An up parallel to the view direction would leave x and y zero.
  const Vector3 x = normalize(cross(up, z));
  const Vector3 y = cross(z, x);
  return rows(x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0, -dot(x, eye), -dot(y, eye), -dot(z, eye), 1);
}

Matrix4 matrix_ortho_lh(float w, float h, float zn, float zf) {
  // With zn 1 and zf 11, depth 1 gives 0.1 - 0.1 = 0 and depth 11 gives 1.1 - 0.1 = 1.
  return rows(2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, 1 / (zf - zn), 0, 0, 0, zn / (zn - zf), 1);
}

Matrix4 matrix_perspective_lh(float w, float h, float zn, float zf) {
  // Here w and h are the size of the view at the near plane: x = w / 2 at depth zn divides out to
  // 1.
  return rows(2 * zn / w, 0, 0, 0, 0, 2 * zn / h, 0, 0, 0, 0, zf / (zf - zn), 1, 0, 0, zn * zf / (zn - zf), 0);
}

Matrix4 matrix_perspective_fov_lh(float fovy, float aspect, float zn, float zf) {
  const float ys = 1 / std::tan(fovy / 2), xs = ys / aspect;
  return rows(xs, 0, 0, 0, 0, ys, 0, 0, 0, 0, zf / (zf - zn), 1, 0, 0, -zn * zf / (zf - zn), 0);
}

Vector3 matrix_transform_point(const Matrix4& m, const Vector3& p) {
  float r[4];
  for (int j = 0; j < 4; ++j) r[j] = p.x * m.m[j] + p.y * m.m[4 + j] + p.z * m.m[8 + j] + m.m[12 + j];
  // Affine matrices give 1 here. A zero has no finite projection, so the undivided coordinates are
  // returned.
  if (r[3] != 0) return {r[0] / r[3], r[1] / r[3], r[2] / r[3]};
  return {r[0], r[1], r[2]};
}

}  // namespace vx
