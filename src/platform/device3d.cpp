/*
 * Helper arithmetic for 3D drawing: matrix products and vertex counts.
 */
#include "platform/device3d.h"

namespace vx {

Matrix4 multiply_matrices(const Matrix4& a, const Matrix4& b) {
  Matrix4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      // Row i of a meets column j of b, so swapping the factors generally changes the result.
      for (int k = 0; k < 4; ++k) s += a.m[i * 4 + k] * b.m[k * 4 + j];
      r.m[i * 4 + j] = s;
    }
  return r;
}

int primitive_vertex_count(PrimitiveKind kind, int count) {
  if (count < 1) return 0;
  switch (kind) {
    case PrimitiveKind::PointList: return count;
    case PrimitiveKind::LineList: return count * 2;
    case PrimitiveKind::LineStrip: return count + 1;
    case PrimitiveKind::TriangleList: return count * 3;
    case PrimitiveKind::TriangleStrip:
    // After the first triangle each needs one more vertex: 4 triangles take 6.
    case PrimitiveKind::TriangleFan: return count + 2;
  }
  return 0;
}

}  // namespace vx
