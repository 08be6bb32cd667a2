#include "platform/device3d.h"

namespace vx {

int primitive_vertex_count(PrimitiveKind kind, int count) {
  if (count < 1) return 0;
  switch (kind) {
    case PrimitiveKind::PointList: return count;
    case PrimitiveKind::LineList: return count * 2;
    case PrimitiveKind::LineStrip: return count + 1;
    case PrimitiveKind::TriangleList: return count * 3;
    case PrimitiveKind::TriangleStrip:
    case PrimitiveKind::TriangleFan: return count + 2;
  }
  return 0;
}

}  // namespace vx
