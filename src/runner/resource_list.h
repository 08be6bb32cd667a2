// The frame in which the game file stores a resource list: section version, count, and
// one compressed block per entry holding the exists flag, the name and the record.
// An entry that does not exist stays an empty slot, so later indices keep their numbers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "graphics/resource_list.h"
#include "runner/record_io.h"
#include "runner/support_stream.h"

namespace vx {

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
