// A resource list: resources indexed from 0 with a parallel list of names. A deleted or
// never-stored entry stays as an empty slot, so an index never changes meaning.
// Also the frame in which the game file stores a list: section version, count, and one
// compressed block per entry holding the exists flag, the name and the record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runner/record_io.h"
#include "runner/support_stream.h"

namespace vx {

constexpr std::int32_t kResourceSectionVersion = 800;

template <class T>
class CResourceList {
 public:
  int count() const { return static_cast<int>(items_.size()); }
  bool exists(int index) const { return index >= 0 && index < count() && items_[index] != nullptr; }
  T* get(int index) { return exists(index) ? items_[index].get() : nullptr; }
  const T* get(int index) const { return exists(index) ? items_[index].get() : nullptr; }
  // The stored name; empty for an empty slot or an index out of range.
  const std::string& name(int index) const {
    static const std::string none;
    return index >= 0 && index < count() ? names_[index] : none;
  }
  // The lowest existing index with exactly this name, or -1.
  int find(std::string_view name) const {
    for (int i = 0; i < count(); ++i)
      if (items_[i] && names_[i] == name) return i;
    return -1;
  }

  void clear() {
    items_.clear();
    names_.clear();
  }
  // Sizes the list to n empty slots.
  void reset(std::size_t n) {
    clear();
    items_.resize(n);
    names_.resize(n);
  }
  void set(int index, std::string name, std::unique_ptr<T> item) {
    names_[index] = std::move(name);
    items_[index] = std::move(item);
  }
  int add(std::string name, std::unique_ptr<T> item) {
    items_.push_back(std::move(item));
    names_.push_back(std::move(name));
    return count() - 1;
  }
  // Frees the resource and empties its slot; the index is never reused.
  void remove(int index) {
    if (!exists(index)) return;
    items_[index].reset();
    names_[index].clear();
  }

  bool operator==(const CResourceList& other) const {
    if (names_ != other.names_ || items_.size() != other.items_.size()) return false;
    for (std::size_t i = 0; i < items_.size(); ++i) {
      const T* a = items_[i].get();
      const T* b = other.items_[i].get();
      if ((a == nullptr) != (b == nullptr) || (a && !(*a == *b))) return false;
    }
    return true;
  }

 private:
  std::vector<std::unique_ptr<T>> items_;
  std::vector<std::string> names_;
};

// How an entry of a list section carries its name: triggers keep theirs inside the record.
enum class EntryName { stored, in_record };

// Reads a list section. read_record(CStream&, T&) -> bool reads what follows the name;
// false (a wrong version word) fails the section. Truncated data raises StreamError.
template <class T, class ReadRecord>
bool read_resource_list(CStream& stream, CResourceList<T>& list, ReadRecord read_record,
                        EntryName entry_name = EntryName::stored) {
  list.clear();
  if (stream.read_int() != kResourceSectionVersion) return false;
  list.reset(read_count(stream, 4));
  for (int i = 0; i < list.count(); ++i) {
    CStream block = stream.read_compressed_block();
    if (!block.read_bool()) continue;
    std::string name = entry_name == EntryName::stored ? block.read_string() : std::string();
    auto item = std::make_unique<T>();
    if (!read_record(block, *item)) return false;
    list.set(i, std::move(name), std::move(item));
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
