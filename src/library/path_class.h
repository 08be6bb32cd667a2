// A path: control points with a relative speed each, from which a polyline of curve
// points and its length are computed, straight or as a smooth curve, open or closed.
#pragma once

#include <cstdint>
#include <vector>

#include "base/byte_stream.h"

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

// Receives the line strips that draw a path.
class RPathStrips {
 public:
  virtual ~RPathStrips() = default;
  virtual void begin() = 0;
  virtual void vertex(double x, double y) = 0;
  virtual void end() = 0;
};

// The fields are public for the readers and writers of the game file and the project
// format; after changing points, kind, closed or precision directly, call recompute().
// The operations below recompute by themselves.
class CPath {
 public:
  std::vector<RPathPoint> points;
  std::int32_t kind = 0;  // 0 straight lines, 1 smooth curve
  bool closed = true;
  std::int32_t precision = 4;  // depth of curve subdivision
  std::vector<RPathSample> curve;
  double length = 0;

  // The curve points and the length from the points, kind, closed and precision.
  void recompute();

  void clear();
  void set_kind(std::int32_t value);         // outside 0..1 becomes 0
  void set_closed(bool value);
  void set_precision(std::int32_t value);    // clamped to 0..8
  std::int32_t count() const { return static_cast<std::int32_t>(points.size()); }
  // The point, or (0, 0, 1) for an index outside the points.
  RPathPoint point(std::int32_t index) const;
  // Index in 0..count (else nothing); the later points move up.
  void insert_point(std::int32_t index, double x, double y, double speed);
  std::int32_t add_point(double x, double y, double speed);  // the new point's index
  void change_point(std::int32_t index, double x, double y, double speed);
  void delete_point(std::int32_t index);

  // x, y and speed at fraction t (0 the start, 1 the end); (0, 0, 100) without curve points.
  RPathPoint position_at(double t) const;
  // The middle of the control points' bounding box; (0, 0) without points.
  void center(double& cx, double& cy) const;

  // Transformations about the center (shift and append excepted).
  void reverse();
  void mirror();
  void flip();
  void rotate(double angle);  // degrees, counter-clockwise on the screen
  void scale(double xscale, double yscale);
  void shift(double dx, double dy);
  void append(const CPath& other);  // copies of the other's points after these

  // The path as line strips of at most 501 vertices, a vertex every 4 pixels of length;
  // placed so that its start lies at (x, y) unless absolute.
  void draw(double x, double y, bool absolute, RPathStrips& strips) const;

  // The defining fields; the curve follows from them.
  bool operator==(const CPath& other) const {
    return points == other.points && kind == other.kind && closed == other.closed && precision == other.precision;
  }
};

constexpr std::int32_t kPathVersion = 530;

// The stored path record; the precision is kept as stored, not clamped. The curve is
// computed after reading.
bool read_path_record(CStream& stream, CPath& path);
void write_path_record(CWriteStream& out, const CPath& path);

}  // namespace vx
