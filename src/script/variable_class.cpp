/*
 * Grows the arrays of script variables, reads and writes their cells by id and index, and converts
 * whole lists to and from their saved form. Writing and reading mirror each other field by field,
 * so a change to one needs the same change in the other.
 */
#include "script/variable_class.h"

#include "base/byte_stream.h"
#include "script/variable_main.h"

namespace vx {

namespace {

constexpr std::int32_t kListMarker = 440;

// Both the real and the text are written whatever the kind, so that reading needs no branch to
// stay in step with the stream.
void write_value(CWriteStream& out, const RValue& value) {
  out.write_int(value.kind);
  out.write_double(value.real);
  out.write_string(value.str.view());
}

RValue read_value(CStream& in) {
  RValue value;
  std::int32_t kind = in.read_int();
  value.real = in.read_double();
  std::string text = in.read_string();
  // Only the two kinds exist; anything else in a save is read as a real.
  if (kind == kValueString) value.set_string(RString(text));
  return value;
}

}  // namespace

// Index 64003 is row 2, column 3: the array grows to at least three rows, and row 2 to four cells,
// while missing earlier rows are added empty. Resizing can move cells, so pointers to them taken
// earlier may no longer be valid.
RValue& RVariable::grow_to(std::int32_t index) {
  std::size_t row = static_cast<std::uint32_t>(index) / kArrayRowLength;
  std::size_t column = static_cast<std::uint32_t>(index) % kArrayRowLength;
  if (array.size() <= row) array.resize(row + 1);
  auto& cells = array[row];
  if (cells.size() <= column) cells.resize(column + 1);
  return cells[column];
}

void CVariableList::set(std::int32_t id, std::int32_t index, const RValue& value) {
  obtain(id).cell_for_write(index) = value;
}

bool CVariableList::get(std::int32_t id, std::int32_t index, RValue& out) const {
  // A negative index counts as a miss here, before cell() would turn it into a huge unsigned
  // number.
  if (const RVariable* var = find(id))
    if (const RValue* cell = index >= 0 ? var->cell(index) : nullptr) {
      out = *cell;
      return true;
    }
  if (uninitialized_zero) {
    out.set_real(0);
    return true;
  }
  return false;
}

void CVariableList::write(CWriteStream& out) const {
  out.write_int(kListMarker);
  out.write_int(count());
  for (const RVariable& var : items_) {
    out.write_int(var.id);
    write_value(out, var.value);
    out.write_int(static_cast<std::int32_t>(var.array.size()));
    for (const auto& row : var.array) {
      out.write_int(static_cast<std::int32_t>(row.size()));
      for (const RValue& cell : row) write_value(out, cell);
    }
  }
}

void CVariableList::read(CStream& in) {
  clear();
  // The list is already cleared at this point, so a wrong marker returns with no variables.
  if (in.read_int() != kListMarker) return;
  std::int32_t count = in.read_int();
  for (std::int32_t i = 0; i < count; ++i) {
    RVariable var;
    var.id = in.read_int();
    var.value = read_value(in);
    std::int32_t rows = in.read_int();
    // Each row takes at least 4 bytes: a count larger than the rest is corrupt.
    if (rows < 0 || static_cast<std::size_t>(rows) > in.remaining() / 4) throw StreamError("bad row count");
    var.array.resize(rows);
    for (auto& row : var.array) {
      std::int32_t cells = in.read_int();
      // Checked before reserve, so a corrupt count cannot ask for huge memory. With 160 bytes
      // left, 10 cells pass and 11 throw.
      if (cells < 0 || static_cast<std::size_t>(cells) > in.remaining() / 16) throw StreamError("bad cell count");
      row.reserve(cells);
      for (std::int32_t c = 0; c < cells; ++c) row.push_back(read_value(in));
    }
    items_.push_back(std::move(var));
  }
  // Appending may have moved variables since clear() set its stamp, so the finished list gets a
  // new one.
  restamp();
}

}  // namespace vx
