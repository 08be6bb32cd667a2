// A resource list: numbered entries indexed from 0 with a parallel array of names. A
// deleted entry stays as an empty slot, so a number never changes meaning.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

}  // namespace vx
