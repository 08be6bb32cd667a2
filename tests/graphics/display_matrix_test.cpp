// The matrix forms behind the view, projection and world transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "graphics/graphics_matrix.h"

namespace vx {
namespace {

void expect_point(const Vector3& p, float x, float y, float z) {
  EXPECT_NEAR(p.x, x, 1e-4f);
  EXPECT_NEAR(p.y, y, 1e-4f);
  EXPECT_NEAR(p.z, z, 1e-4f);
}

TEST(DisplayMatrixTest, RoomProjectionMapsTheViewOntoTheViewport) {
  // a 200 x 100 view at (50, 20), unrotated: its corners reach the viewport's corners
  const Vector3 eye{150, 70, -16000}, target{150, 70, 0}, up{0, 1, 0};
  const Matrix4 m = matrix_multiply(matrix_look_at_lh(eye, target, up), matrix_ortho_lh(200, -100, 1, 32000));
  expect_point(matrix_transform_point(m, {50, 20, 0}), -1, 1, 16000.0f / 31999.0f - 1.0f / 31999.0f);
  expect_point(matrix_transform_point(m, {250, 120, 0}), 1, -1, 15999.0f / 31999.0f);
  // turned by 90 degrees (up = (sin -a, cos -a)): the view's right edge comes to the top
  const float a = std::numbers::pi_v<float> / 2;
  const Matrix4 turned = matrix_multiply(matrix_look_at_lh(eye, target, {std::sin(-a), std::cos(-a), 0}),
                                         matrix_ortho_lh(100, -100, 1, 32000));
  const Vector3 right_middle = matrix_transform_point(turned, {200, 70, 0});
  EXPECT_NEAR(right_middle.x, 0, 1e-4f);
  EXPECT_NEAR(right_middle.y, 1, 1e-4f);
}

TEST(DisplayMatrixTest, WorldTransformsActInOrder) {
  const float quarter = std::numbers::pi_v<float> / 2;
  expect_point(matrix_transform_point(matrix_rotation_z(quarter), {1, 0, 0}), 0, 1, 0);
  expect_point(matrix_transform_point(matrix_rotation_x(quarter), {0, 1, 0}), 0, 0, 1);
  expect_point(matrix_transform_point(matrix_rotation_y(quarter), {0, 0, 1}), 1, 0, 0);
  expect_point(matrix_transform_point(matrix_rotation_axis({0, 0, 2}, quarter), {1, 0, 0}), 0, 1, 0);
  // scale, then move: the translation is not scaled
  const Matrix4 m = matrix_multiply(matrix_scaling(2, 3, 4), matrix_translation(10, 20, 30));
  expect_point(matrix_transform_point(m, {1, 1, 1}), 12, 23, 34);
  expect_point(matrix_transform_point(matrix_multiply(m, matrix_identity()), {0, 0, 0}), 10, 20, 30);
}

TEST(DisplayMatrixTest, PerspectiveFormsPutDepthBetweenTheClipPlanes) {
  const Matrix4 p = matrix_perspective_lh(1, 0.5f, 1, 32000);
  expect_point(matrix_transform_point(p, {0.5f, 0.25f, 1}), 1, 1, 0);
  EXPECT_NEAR(matrix_transform_point(p, {0, 0, 32000}).z, 1, 1e-4f);
  const Matrix4 fov = matrix_perspective_fov_lh(std::numbers::pi_v<float> / 2, 2, 1, 100);
  expect_point(matrix_transform_point(fov, {2, 1, 1}), 1, 1, 0);
  EXPECT_NEAR(matrix_transform_point(fov, {0, 0, 100}).z, 1, 1e-4f);
}

}  // namespace
}  // namespace vx
