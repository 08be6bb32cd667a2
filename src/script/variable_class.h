// Variables and variable lists: the storage behind instance, global and local
// variables. A variable has a plain value (also cell 0) and a two-dimensional array
// whose rows grow only as far as the highest cell written.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "script/value.h"

namespace vx {

class CStream;
class CWriteStream;

// Built-in variables have ids below this; user variables are 100000 + name index.
constexpr std::int32_t kFirstUserVariable = 100000;
// Reads and writes treat ids from here on as user variables.
constexpr std::int32_t kUserVariableThreshold = 10000;
// a[i, j] is cell i * kArrayRowLength + j.
constexpr std::int32_t kArrayRowLength = 32000;

struct RVariable {
  std::int32_t id = 0;
  RValue value;
  std::vector<std::vector<RValue>> array;

  // The storage at index (0 = the plain value), or null when that cell does not exist.
  // Callers keep 0 <= index < 32000 * 32000.
  const RValue* cell(std::int32_t index) const {
    if (index == 0) return &value;
    std::size_t row = static_cast<std::uint32_t>(index) / kArrayRowLength;
    std::size_t column = static_cast<std::uint32_t>(index) % kArrayRowLength;
    // Sizes compared, not pointers: a pointer past a vector's end (or into an empty
    // one's null storage) may not even be formed.
    if (row >= array.size()) return nullptr;
    const std::vector<RValue>& cells = array[row];
    if (column >= cells.size()) return nullptr;
    return cells.data() + column;
  }
  RValue* cell(std::int32_t index) { return const_cast<RValue*>(std::as_const(*this).cell(index)); }
  // The storage at index, made first when missing: the rows up to its row and the
  // cells of its row up to it are added as 0 (rows grow by doubling their room, so
  // filling an array cell by cell costs linear time).
  RValue& cell_for_write(std::int32_t index) {
    if (RValue* existing = cell(index)) return *existing;
    return grow_to(index);
  }

 private:
  RValue& grow_to(std::int32_t index);
};

class CVariableList {
 public:
  CVariableList() = default;
  // Copies and moves give both lists fresh stamps.
  CVariableList(const CVariableList& other) : items_(other.items_) {}
  CVariableList(CVariableList&& other) noexcept : items_(std::move(other.items_)) { other.restamp(); }
  CVariableList& operator=(const CVariableList& other) {
    assign(other);
    return *this;
  }
  CVariableList& operator=(CVariableList&& other) noexcept {
    items_ = std::move(other.items_);
    restamp();
    other.restamp();
    return *this;
  }

  // Writes value at index (0 = the plain value); creates the variable and the
  // missing cells (as 0) on the way.
  void set(std::int32_t id, std::int32_t index, const RValue& value);
  // Copies the value at index into out. A miss gives real 0 and true when the
  // uninitialized_zero setting is on, else false with out unchanged.
  bool get(std::int32_t id, std::int32_t index, RValue& out) const;
  // Creates the variable with value 0 if it does not exist.
  void ensure(std::int32_t id) { obtain(id); }
  // The variable with id, appended (value 0, no cells) when the list has none.
  RVariable& obtain(std::int32_t id) {
    if (RVariable* existing = find(id)) return *existing;
    restamp();
    return items_.emplace_back(RVariable{id, RValue(), {}});
  }
  void clear() {
    items_.clear();
    restamp();
  }
  // Deep copy of other.
  void assign(const CVariableList& other) {
    items_ = other.items_;
    restamp();
  }

  // Saved form: 440, count, then each variable with its rows of cells.
  void write(CWriteStream& out) const;
  // Clears, then reads the saved form; a wrong marker leaves the list empty.
  void read(CStream& in);

  std::int32_t count() const { return static_cast<std::int32_t>(items_.size()); }
  const RVariable& item(std::int32_t i) const { return items_[i]; }
  // The variable with id, or null; the last one added is found first.
  RVariable* find(std::int32_t id) {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
      if (it->id == id) return &*it;
    return nullptr;
  }
  const RVariable* find(std::int32_t id) const { return const_cast<CVariableList*>(this)->find(id); }

  // Changes whenever a variable of the list may have moved or gone (one was added, or
  // the list was cleared, copied or read); no two lists ever share a stamp, so a
  // variable found in a list stays valid while the list's stamp is the same.
  std::uint64_t stamp() const { return stamp_; }

 private:
  void restamp() { stamp_ = ++stamps_; }

  static inline std::uint64_t stamps_ = 0;
  std::vector<RVariable> items_;
  std::uint64_t stamp_ = ++stamps_;
};

}  // namespace vx
