// A resource list: numbered entries indexed from 0 with a parallel array of names. A
// deleted entry stays as an empty slot, so a number never changes meaning. Also the frame
// in which the game file stores a list: section version, count, and one compressed block
// per entry holding the exists flag, the name and the record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/byte_stream.h"
#include "base/record_io.h"

namespace vx {

template <class T>
class CResourceList {
 public:
  // `new_prefix` names entries added at run time ("__newsprite" + index).
  explicit CResourceList(std::string new_prefix) : new_prefix_(std::move(new_prefix)) {}

  int count() const { return static_cast<int>(items_.size()); }
  bool exists(int index) const { return index >= 0 && index < count() && items_[index] != nullptr; }
  T* get(int index) const { return exists(index) ? items_[index].get() : nullptr; }
  std::string name(int index) const { return exists(index) ? names_[index] : std::string("<undefined>"); }
  // First existing entry whose name matches exactly (case-sensitive), or -1.
  int find(std::string_view name) const {
    for (int i = 0; i < count(); ++i)
      if (items_[i] && names_[i] == name) return i;
    return -1;
  }

  // Empties the list and makes room for n empty entries (loading from the game file).
  void reset(int n) {
    items_.clear();
    names_.clear();
    items_.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    names_.resize(items_.size());
  }
  void set(int index, std::unique_ptr<T> item, std::string name) {
    items_[index] = std::move(item);
    names_[index] = std::move(name);
  }
  // Appends a run-time entry named by its index; returns the index.
  int add(std::unique_ptr<T> item) {
    const int index = count();
    items_.push_back(std::move(item));
    names_.push_back(new_prefix_ + std::to_string(index));
    return index;
  }
  // Drops the last entry (an add whose loading failed).
  void drop_last() {
    if (items_.empty()) return;
    items_.pop_back();
    names_.pop_back();
  }
  // Frees the entry; its number stays empty.
  void remove(int index) {
    if (!exists(index)) return;
    items_[index].reset();
    names_[index].clear();
  }
  void clear() { reset(0); }

 private:
  std::string new_prefix_;
  std::vector<std::unique_ptr<T>> items_;
  std::vector<std::string> names_;
};

constexpr std::int32_t kResourceSectionVersion = 800;

// Two lists are equal when they have the same slots, names and resources.
template <class T>
bool operator==(const CResourceList<T>& a, const CResourceList<T>& b) {
  if (a.count() != b.count()) return false;
  for (int i = 0; i < a.count(); ++i) {
    const T* x = a.get(i);
    const T* y = b.get(i);
    if ((x == nullptr) != (y == nullptr) || a.name(i) != b.name(i) || (x && !(*x == *y))) return false;
  }
  return true;
}

// How an entry of a list section carries its name: triggers keep theirs inside the record.
enum class EntryName { stored, in_record };

// Reads a list section. read_record(CStream&, T&) -> bool reads what follows the name;
// false (a wrong version word) fails the section. Truncated data raises StreamError.
template <class T, class ReadRecord>
bool read_resource_list(CStream& stream, CResourceList<T>& list, ReadRecord read_record,
                        EntryName entry_name = EntryName::stored) {
  list.clear();
  if (stream.read_int() != kResourceSectionVersion) return false;
  list.reset(static_cast<int>(read_count(stream, 4)));
  for (int i = 0; i < list.count(); ++i) {
    CStream block = stream.read_compressed_block();
    if (!block.read_bool()) continue;
    std::string name = entry_name == EntryName::stored ? block.read_string() : std::string();
    auto item = std::make_unique<T>();
    if (!read_record(block, *item)) return false;
    list.set(i, std::move(item), std::move(name));
  }
  return true;
}

template <class T, class WriteRecord>
void write_resource_list(CWriteStream& out, const CResourceList<T>& list, WriteRecord write_record,
                         EntryName entry_name = EntryName::stored) {
  out.write_int(kResourceSectionVersion);
  out.write_int(list.count());
  for (int i = 0; i < list.count(); ++i) {
    CWriteStream entry;
    entry.write_bool(list.exists(i));
    if (const T* item = list.get(i)) {
      if (entry_name == EntryName::stored) entry.write_string(list.name(i));
      write_record(entry, *item);
    }
    out.write_compressed_block(entry);
  }
}

}  // namespace vx
