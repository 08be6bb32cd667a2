// The instances of a room: the active list (everything that takes part in the
// game, in order), the deactivated list, and per object the active instances of
// exactly that object and those of the object or any of its descendants.
//
// Walks read a list's length once and fetch by position, so instances created
// during a walk (appended at the end) are not visited and nothing is copied;
// destroyed instances are only marked, every walk skips them, and remove_marked
// drops them once per step. Positions change only when marked instances are
// removed, when deactivation is applied, and when the depth order is restored.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "world/instance_class.h"

namespace vx {

class CInstanceList {
 public:
  CInstanceList() = default;
  ~CInstanceList();
  CInstanceList(const CInstanceList&) = delete;
  CInstanceList& operator=(const CInstanceList&) = delete;

  // The active list.
  std::int32_t count() const { return static_cast<std::int32_t>(active_.size()); }
  CInstance* at(std::int32_t position) const {
    return position >= 0 && position < count() ? active_[static_cast<std::size_t>(position)].get() : nullptr;
  }
  // The deactivated list.
  std::int32_t deactivated_count() const { return static_cast<std::int32_t>(deactivated_.size()); }
  CInstance* deactivated_at(std::int32_t position) const {
    return position >= 0 && position < deactivated_count() ? deactivated_[static_cast<std::size_t>(position)].get()
                                                           : nullptr;
  }
  // Active instances of exactly this object.
  std::int32_t exact_count(std::int32_t object) const { return list_count(exact_, object); }
  CInstance* exact_at(std::int32_t object, std::int32_t position) const { return list_at(exact_, object, position); }
  // Active instances of this object or of any object that has it as an ancestor.
  std::int32_t family_count(std::int32_t object) const { return list_count(family_, object); }
  CInstance* family_at(std::int32_t object, std::int32_t position) const {
    return list_at(family_, object, position);
  }

  // Appends an instance to the active list and to the per-object lists of its
  // object and of each of its ancestors.
  CInstance& add(std::unique_ptr<CInstance> instance);
  // The active instance with this id (marked ones included), or null. The positions
  // of the last two found are checked before the list is searched from the end.
  CInstance* find(std::int32_t id);

  // Drops every marked instance from the active list (keeping the order of the
  // rest) and frees it; the per-object lists are rebuilt when any was dropped.
  void remove_marked();
  // Moves active instances with the deactivated flag to the end of the deactivated
  // list and deactivated ones without it to the end of the active list, then
  // rebuilds the per-object lists.
  void apply_deactivation();
  // Stable insertion sort of the active list by depth, largest first; does nothing
  // when the list is already in order.
  void sort_by_depth();
  // Rebuilds the per-object lists from the active list (after parents changed too).
  void rebuild_object_lists();
  // Frees every instance, active and deactivated.
  void clear();

 private:
  using ObjectLists = std::vector<std::vector<CInstance*>>;
  static std::int32_t list_count(const ObjectLists& lists, std::int32_t object) {
    return object >= 0 && object < static_cast<std::int32_t>(lists.size())
               ? static_cast<std::int32_t>(lists[static_cast<std::size_t>(object)].size())
               : 0;
  }
  static CInstance* list_at(const ObjectLists& lists, std::int32_t object, std::int32_t position) {
    if (position < 0 || position >= list_count(lists, object)) return nullptr;
    return lists[static_cast<std::size_t>(object)][static_cast<std::size_t>(position)];
  }
  void add_to_object_lists(CInstance* instance);
  std::vector<CInstance*>& object_list(ObjectLists& lists, std::int32_t object);

  std::vector<std::unique_ptr<CInstance>> active_;
  std::vector<std::unique_ptr<CInstance>> deactivated_;
  ObjectLists exact_;
  ObjectLists family_;
  std::int32_t found_[2] = {-1, -1};  // positions of the last two instances found by id
};

// The current room's instances. The room module points this at the list of the
// room state being played; until then it is a list of its own (empty at start).
CInstanceList& room_instances();
void set_room_instances(CInstanceList* list);

}  // namespace vx
