// A path: control points with a relative speed each, from which a polyline of curve
// points and its length are computed.
#pragma once

#include <cstdint>
#include <vector>

#include "runner/support_stream.h"

namespace vx {

struct RPathPoint {
  double x = 0;
  double y = 0;
  double speed = 100;  // percent of the path speed
  bool operator==(const RPathPoint&) const = default;
};

struct RPathSample {
  double x = 0;
  double y = 0;
  double speed = 0;
  double l = 0;  // distance along the polyline from the first curve point
  bool operator==(const RPathSample&) const = default;
};

class CPath {
 public:
  std::vector<RPathPoint> points;
  std::int32_t kind = 0;  // 0 straight lines, 1 smooth curve
  bool closed = true;
  std::int32_t precision = 4;  // depth of curve subdivision
  std::vector<RPathSample> curve;
  double length = 0;

  bool operator==(const CPath&) const = default;
};

constexpr std::int32_t kPathVersion = 530;

// The stored path record; the precision is kept as stored, not clamped.
bool read_path_record(CStream& stream, CPath& path);
void write_path_record(CWriteStream& out, const CPath& path);

}  // namespace vx
