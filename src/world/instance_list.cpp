/*
 * Owns the room's instances in an ordered active list and a deactivated one, and indexes the
 * active ones by object through raw pointers. Moving a unique_ptr leaves the instance where it is,
 * so those pointers survive growth and sorting, but not the freeing of an instance. Dropping or
 * deactivating instances therefore ends in rebuild_object_lists, while add extends the index in
 * place.
 */
#include "world/instance_list.h"

#include <algorithm>

#include "world/object_main.h"

namespace vx {

CInstanceList::~CInstanceList() = default;

// Grows lists on demand: object 5 on an empty table makes six lists. The index must not be
// negative, and the reference holds until the next growth of the same table.
std::vector<CInstance*>& CInstanceList::object_list(ObjectLists& lists, std::int32_t object) {
  if (static_cast<std::size_t>(object) >= lists.size()) lists.resize(static_cast<std::size_t>(object) + 1);
  return lists[static_cast<std::size_t>(object)];
}

void CInstanceList::add_to_object_lists(CInstance* instance) {
  const std::int32_t object = instance->object_index;
  if (object < 0) return;
  object_list(exact_, object).push_back(instance);
  const auto& objects = vx::object_list();
  // The parent relation has no cycles; the bound only keeps a broken one finite.
  std::int32_t current = object;
  // With parents 3 -> 1 -> 0, an instance of 3 enters family_ 3, 1 and 0, but exact_ 3 alone.
  for (int steps = 0; current >= 0 && steps <= objects.count(); ++steps) {
    object_list(family_, current).push_back(instance);
    const CObject* o = objects.get(current);
    current = o ? o->parent : -1;
  }
}

CInstance& CInstanceList::add(std::unique_ptr<CInstance> instance) {
  CInstance* raw = instance.get();
  ++instance_layout_changes;
  active_.push_back(std::move(instance));
  add_to_object_lists(raw);
  return *raw;
}

CInstance* CInstanceList::find(std::int32_t id) {
  // Cached positions are just hints that removal or sorting can make stale, so the bounds, the id
  // and the mark are tested again here.
  for (std::int32_t position : found_) {
    CInstance* cached = at(position);
    if (cached && cached->id == id && !cached->marked) return cached;
  }
  CInstance* marked = nullptr;
  for (std::int32_t i = count() - 1; i >= 0; --i) {
    CInstance* instance = active_[static_cast<std::size_t>(i)].get();
    if (instance->id != id) continue;
    if (instance->marked) {
      // A changed instance leaves its marked old self behind with the same id.
      if (!marked) marked = instance;
      continue;
    }
    // The older hit gives way to the newer one; a marked result is not cached.
    found_[1] = found_[0];
    found_[0] = i;
    return instance;
  }
  return marked;
}

void CInstanceList::remove_marked() {
  if (std::erase_if(active_, [](const std::unique_ptr<CInstance>& i) { return i->marked; }) > 0)
    rebuild_object_lists();
}

void CInstanceList::apply_deactivation() {
  const std::size_t kept_deactivated = deactivated_.size();
  for (auto& instance : active_)
    if (instance->deactivated) deactivated_.push_back(std::move(instance));
  // Moved-from pointers are null and must go before the rebuild dereferences the list.
  std::erase(active_, nullptr);
  // Stops at the old length, since entries beyond it have just been deactivated.
  for (std::size_t i = 0; i < kept_deactivated; ++i)
    if (!deactivated_[i]->deactivated) active_.push_back(std::move(deactivated_[i]));
  std::erase(deactivated_, nullptr);
  rebuild_object_lists();
}

void CInstanceList::sort_by_depth() {
  auto deeper = [](const std::unique_ptr<CInstance>& a, const std::unique_ptr<CInstance>& b) {
    return a->depth > b->depth;
  };
  if (std::is_sorted(active_.begin(), active_.end(), deeper)) return;
  // Insertion sort: stable, and cheap for the nearly sorted list of every step.
  for (std::size_t i = 1; i < active_.size(); ++i) {
    std::unique_ptr<CInstance> moving = std::move(active_[i]);
    std::size_t j = i;
    // The strict comparison keeps equal depths in order: 0, 10, 0 becomes 10, 0, 0 with the zeros
    // unswapped.
    for (; j > 0 && moving->depth > active_[j - 1]->depth; --j) active_[j] = std::move(active_[j - 1]);
    active_[j] = std::move(moving);
  }
}

void CInstanceList::rebuild_object_lists() {
  ++instance_layout_changes;
  for (auto& list : exact_) list.clear();
  for (auto& list : family_) list.clear();
  for (auto& instance : active_) add_to_object_lists(instance.get());
}

void CInstanceList::clear() {
  active_.clear();
  deactivated_.clear();
  // With active_ empty, this just clears the raw pointers, which would otherwise dangle.
  rebuild_object_lists();
  found_[0] = found_[1] = -1;
}

namespace {
CInstanceList* current_list = nullptr;
}  // namespace

CInstanceList& room_instances() {
  static CInstanceList own;
  return current_list ? *current_list : own;
}

void set_room_instances(CInstanceList* list) { current_list = list; }

}  // namespace vx
