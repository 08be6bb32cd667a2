// Matrix builders in the row-vector convention (a point p becomes p x M), with
// left-handed cameras and projections: what the view and projection of the 2D and
// 3D drawing and the world transforms are built from.
#pragma once

#include "platform/device3d.h"

namespace vx {

struct Vector3 {
  float x = 0, y = 0, z = 0;
};

Matrix4 matrix_identity();
// a x b: the transformation of a first, then that of b.
Matrix4 matrix_multiply(const Matrix4& a, const Matrix4& b);
Matrix4 matrix_translation(float x, float y, float z);
Matrix4 matrix_scaling(float x, float y, float z);
Matrix4 matrix_rotation_x(float radians);
Matrix4 matrix_rotation_y(float radians);
Matrix4 matrix_rotation_z(float radians);
Matrix4 matrix_rotation_axis(const Vector3& axis, float radians);
// Left-handed camera at eye looking at target.
Matrix4 matrix_look_at_lh(const Vector3& eye, const Vector3& target, const Vector3& up);
Matrix4 matrix_ortho_lh(float width, float height, float znear, float zfar);
Matrix4 matrix_perspective_lh(float width, float height, float znear, float zfar);
Matrix4 matrix_perspective_fov_lh(float fovy, float aspect, float znear, float zfar);
// p x M with the division by w.
Vector3 matrix_transform_point(const Matrix4& m, const Vector3& p);

}  // namespace vx
