#include "library/path_class.h"

#include "runner/record_io.h"

namespace vx {

bool read_path_record(CStream& stream, CPath& path) {
  path = CPath{};
  if (stream.read_int() != kPathVersion) return false;
  path.kind = stream.read_int();
  path.closed = stream.read_bool();
  path.precision = stream.read_int();
  path.points.resize(read_count(stream, 24));
  for (RPathPoint& p : path.points) {
    p.x = stream.read_double();
    p.y = stream.read_double();
    p.speed = stream.read_double();
  }
  return true;
}

void write_path_record(CWriteStream& out, const CPath& path) {
  out.write_int(kPathVersion);
  out.write_int(path.kind);
  out.write_bool(path.closed);
  out.write_int(path.precision);
  write_count(out, path.points.size());
  for (const RPathPoint& p : path.points) {
    out.write_double(p.x);
    out.write_double(p.y);
    out.write_double(p.speed);
  }
}

}  // namespace vx
