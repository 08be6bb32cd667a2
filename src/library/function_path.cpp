/*
 * Lets scripts follow, draw, inspect and edit paths, which they name by an integer index. The
 * inspect and change templates do the shared lookup through path_get and then hand the CPath to a
 * small reader or modifier given as template argument, so each instantiation is itself a function
 * that can be registered. Functions that act on the path list, or that report a missing path, are
 * written out separately. Two registration functions keep the following and drawing functions
 * apart from the resource functions.
 */
#include "library/function_path.h"

#include "graphics/graphics_draw.h"
#include "library/path_main.h"
#include "script/function_table.h"
#include "script/script_host.h"
#include "world/instance_class.h"

namespace vx {

namespace {

// --- following a path ---

VX_BUILTIN(f_path_start) {
  // Without an instance there is nothing to move, so the call does nothing. The last script
  // argument is inverted before it is passed on: a true value reaches start_path as false.
  if (self) start_path(*self, int_argument(args[0]), args[1].real, int_argument(args[2]), !args[3].truth(), 1, 0);
}
VX_BUILTIN(f_path_end) {
  // An index of -1 marks the instance as following no path; its other fields stay as they were.
  if (self) self->path_index = -1;
}

// --- drawing: the curve as line strips in the current colour and alpha ---

class RDeviceStrips final : public RPathStrips {
 public:
  // Each override forwards to the drawing layer, so CPath::draw can produce its vertices without
  // depending on graphics code.
  void begin() override { draw_strip_begin(); }
  void vertex(double x, double y) override { draw_strip_vertex(x, y); }
  void end() override { draw_strip_end(); }
};

VX_BUILTIN(f_draw_path) {
  const CPath* path = path_get(int_argument(args[0]));
  // report_error returns nothing, which allows the message and the early exit to share one
  // statement.
  if (!path) return report_error("Trying to drawn non-existing path.", false);
  RDeviceStrips strips;
  // The third argument chooses absolute placement. When it is true the x and y arguments have no
  // effect, because CPath::draw then uses the path's own coordinates.
  path->draw(args[1].real, args[2].real, args[3].truth(), strips);
}

// --- inspection: -1 when the path does not exist ---

template <double (*Read)(const CPath&, const RValue*)>
void inspect(CInstance*, CInstance*, int, RValue* args, RValue& result) {
  // The parameter list has to match that of the VX_BUILTIN functions, since instantiations such as
  // inspect<length_of> are registered directly. args[0] is always the path index here, so readers
  // find their own argument at a[1].
  const CPath* path = path_get(int_argument(args[0]));
  // Read runs only on an existing path, so the readers need no check of their own.
  result.set_real(path ? Read(*path, args) : -1);
}
double length_of(const CPath& p, const RValue*) { return p.length; }
double kind_of(const CPath& p, const RValue*) { return p.kind; }
double closed_of(const CPath& p, const RValue*) { return p.closed ? 1 : 0; }
double precision_of(const CPath& p, const RValue*) { return p.precision; }
double number_of(const CPath& p, const RValue*) { return p.count(); }
// Point indices start at 0. An index outside the list is no error: CPath::point then supplies 0
// for x and y and 1 for the speed.
double point_x(const CPath& p, const RValue* a) { return p.point(int_argument(a[1])).x; }
double point_y(const CPath& p, const RValue* a) { return p.point(int_argument(a[1])).y; }
double point_speed(const CPath& p, const RValue* a) { return p.point(int_argument(a[1])).speed; }
// The position is a fraction of the path's length, not a point index: 0.5 is halfway along the
// curve. The full position is computed and one component kept, so reading x, y and speed does the
// search three times.
double x_at(const CPath& p, const RValue* a) { return p.position_at(a[1].real).x; }
double y_at(const CPath& p, const RValue* a) { return p.position_at(a[1].real).y; }
double speed_at(const CPath& p, const RValue* a) { return p.position_at(a[1].real).speed; }

VX_BUILTIN(f_path_exists) { result.set_real(path_exists(int_argument(args[0])) ? 1 : 0); }
VX_BUILTIN(f_path_get_name) { result.set_string(RString(path_list().name(int_argument(args[0])))); }

// --- changes: nothing when the path does not exist ---

template <void (*Change)(CPath&, const RValue*)>
void change(CInstance*, CInstance*, int, RValue* args, RValue&) {
  // The result parameter is unnamed and never set, so path_add_point does not hand the new point's
  // index to the script, although CPath::add_point returns it.
  if (CPath* path = path_get(int_argument(args[0]))) Change(*path, args);
}
void set_kind(CPath& p, const RValue* a) { p.set_kind(int_argument(a[1])); }
void set_closed(CPath& p, const RValue* a) { p.set_closed(a[1].truth()); }
// CPath::set_precision limits the value to 0 through 8, so a script that asks for 20 reads back 8.
void set_precision(CPath& p, const RValue* a) { p.set_precision(int_argument(a[1])); }
void add_point(CPath& p, const RValue* a) { p.add_point(a[1].real, a[2].real, a[3].real); }
// The index may equal the number of points, which appends. change_point and delete_point ignore
// that same index.
void insert_point(CPath& p, const RValue* a) { p.insert_point(int_argument(a[1]), a[2].real, a[3].real, a[4].real); }
void change_point(CPath& p, const RValue* a) { p.change_point(int_argument(a[1]), a[2].real, a[3].real, a[4].real); }
void delete_point(CPath& p, const RValue* a) { p.delete_point(int_argument(a[1])); }
void clear_points(CPath& p, const RValue*) { p.clear(); }
void reverse(CPath& p, const RValue*) { p.reverse(); }
void mirror(CPath& p, const RValue*) { p.mirror(); }
void flip(CPath& p, const RValue*) { p.flip(); }
void rotate(CPath& p, const RValue* a) { p.rotate(a[1].real); }
void scale(CPath& p, const RValue* a) { p.scale(a[1].real, a[2].real); }
void shift(CPath& p, const RValue* a) { p.shift(a[1].real, a[2].real); }

// --- the list ---

VX_BUILTIN(f_path_add) { result.set_real(path_add()); }
VX_BUILTIN(f_path_duplicate) {
  const std::int32_t index = path_duplicate(int_argument(args[0]));
  // A negative index signals failure. The early return leaves result unset, so it never carries
  // the negative value as an index.
  if (index < 0) return report_error("Trying to duplicate non-existing path.", false);
  result.set_real(index);
}
VX_BUILTIN(f_path_assign) {
  if (!path_assign(int_argument(args[0]), int_argument(args[1]))) report_error("Error assigning a path.", false);
}
VX_BUILTIN(f_path_append) {
  CPath* path = path_get(int_argument(args[0]));
  if (!path) return report_error("Appending to non-existing path.", false);
  // Both lookups finish before anything changes, so a missing second path leaves the first one as
  // it was. Both arguments may name the same path, which CPath::append handles by copying the
  // points first.
  const CPath* appended = path_get(int_argument(args[1]));
  if (!appended) return report_error("Appending a non-existing path.", false);
  path->append(*appended);
}
VX_BUILTIN(f_path_delete) {
  if (!path_delete(int_argument(args[0]))) return report_error("Trying to delete non-existing path.", false);
  // Set only after a successful deletion, so a script can tell it from the failure above.
  result.set_real(1);
}

}  // namespace

void register_path_functions() {
  register_function("path_start", f_path_start, 4);
  register_function("path_end", f_path_end, 0);
  register_function("draw_path", f_draw_path, 4);
}

void register_path_resource_functions() {
  register_function("path_exists", f_path_exists, 1);
  register_function("path_get_name", f_path_get_name, 1);
  // A second name for the same function.
  register_function("path_name", f_path_get_name, 1);
  register_function("path_get_length", inspect<length_of>, 1);
  register_function("path_get_kind", inspect<kind_of>, 1);
  register_function("path_get_closed", inspect<closed_of>, 1);
  register_function("path_get_precision", inspect<precision_of>, 1);
  register_function("path_get_number", inspect<number_of>, 1);
  // The count 2 covers the path index in args[0] and the reader's own argument in a[1]. A reader
  // or modifier that uses a further argument needs a higher count here.
  register_function("path_get_point_x", inspect<point_x>, 2);
  register_function("path_get_point_y", inspect<point_y>, 2);
  register_function("path_get_point_speed", inspect<point_speed>, 2);
  register_function("path_get_x", inspect<x_at>, 2);
  register_function("path_get_y", inspect<y_at>, 2);
  register_function("path_get_speed", inspect<speed_at>, 2);
  register_function("path_set_kind", change<set_kind>, 2);
  register_function("path_set_closed", change<set_closed>, 2);
  register_function("path_set_precision", change<set_precision>, 2);
  register_function("path_add", f_path_add, 0);
  register_function("path_duplicate", f_path_duplicate, 1);
  register_function("path_assign", f_path_assign, 2);
  register_function("path_append", f_path_append, 2);
  register_function("path_delete", f_path_delete, 1);
  register_function("path_add_point", change<add_point>, 4);
  register_function("path_insert_point", change<insert_point>, 5);
  register_function("path_change_point", change<change_point>, 5);
  register_function("path_delete_point", change<delete_point>, 2);
  register_function("path_clear_points", change<clear_points>, 1);
  register_function("path_reverse", change<reverse>, 1);
  register_function("path_mirror", change<mirror>, 1);
  register_function("path_flip", change<flip>, 1);
  register_function("path_rotate", change<rotate>, 2);
  register_function("path_scale", change<scale>, 3);
  register_function("path_shift", change<shift>, 3);
}

}  // namespace vx
