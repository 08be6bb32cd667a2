#include "world/run_handle_collision.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "world/event_main.h"
#include "world/instance_list.h"
#include "world/object_lists.h"
#include "world/object_main.h"
#include "world/step_hooks.h"

namespace vx {

namespace {

CollisionSearch search_mode = CollisionSearch::indexed;

// Fewer tests than this are cheaper to try than to index.
constexpr std::int64_t kIndexFrom = 64;

void send_back(CInstance& instance) {
  instance.set_position(instance.xprevious, instance.yprevious);
  instance.set_path_position(instance.path_positionprevious);
}

// One tested pair: the solid handling and both events. True when the pair met (and so
// events may have changed anything).
bool collide(CInstance& a, CInstance& b) {
  if (!meets_instance(a, b, true)) return false;
  if (a.solid || b.solid) {
    send_back(a);
    send_back(b);
  }
  perform_event(&a, &b, a.object_index, kEventCollision, b.object_index);
  perform_event(&b, &a, b.object_index, kEventCollision, a.object_index);
  if (a.solid || b.solid) {
    // An end of path reached here runs no event.
    step_hooks().advance_path(a);
    step_hooks().advance_path(b);
    a.set_position(a.x + a.hspeed, a.y + a.vspeed);
    b.set_position(b.x + b.hspeed, b.y + b.vspeed);
    if (meets_instance(a, b, true)) {
      send_back(a);
      send_back(b);
    }
  }
  return true;
}

// The first instance of the pair at position i against the second's positions from
// `from` on, below nb.
void test_all(CInstance& a, std::int32_t ob, std::int32_t from, std::int32_t nb) {
  CInstanceList& room = room_instances();
  for (std::int32_t j = from; j < nb; ++j)
    if (CInstance* b = room.exact_at(ob, j)) collide(a, *b);
}

void all_pairs(std::int32_t oa, std::int32_t ob) {
  CInstanceList& room = room_instances();
  const std::int32_t na = room.exact_count(oa);
  for (std::int32_t i = 0; i < na; ++i) {
    CInstance* a = room.exact_at(oa, i);
    if (a == nullptr || a->marked) continue;
    test_all(*a, ob, oa == ob ? i : 0, room.exact_count(ob));
  }
}

struct RBox {
  std::int32_t left, top, right, bottom;
  bool operator==(const RBox&) const = default;
};

RBox box_of(const CInstance& i) { return {i.bbox_left, i.bbox_top, i.bbox_right, i.bbox_bottom}; }

// A uniform grid over the boxes of one object's instances, by position in its list.
// Instances whose box changed since the grid was built are kept apart (`moved`) and
// offered to every query; too many of them, or a change of the list, rebuild it.
class CCollisionGrid {
 public:
  void build(std::int32_t object) {
    object_ = object;
    CInstanceList& room = room_instances();
    const std::int32_t n = room.exact_count(object);
    members_.assign(static_cast<std::size_t>(n), nullptr);
    boxes_.resize(static_cast<std::size_t>(n));
    moved_flag_.assign(static_cast<std::size_t>(n), 0);
    stamp_.assign(static_cast<std::size_t>(n), 0);
    moved_.clear();
    bool any = false;
    RBox bounds{0, 0, 0, 0};
    for (std::int32_t j = 0; j < n; ++j) {
      CInstance* b = room.exact_at(object, j);
      members_[static_cast<std::size_t>(j)] = b;
      const RBox box = b ? box_of(*b) : RBox{kNoBoundingBox, kNoBoundingBox, kNoBoundingBox, kNoBoundingBox};
      boxes_[static_cast<std::size_t>(j)] = box;
      if (!b || box.left == kNoBoundingBox) continue;
      if (!any) bounds = box, any = true;
      bounds.left = std::min(bounds.left, box.left), bounds.top = std::min(bounds.top, box.top);
      bounds.right = std::max(bounds.right, box.right), bounds.bottom = std::max(bounds.bottom, box.bottom);
    }
    shape_grid(bounds);
    for (auto& cell : cells_) cell.clear();
    for (std::int32_t j = 0; j < n; ++j) insert(j);
    seen_changes_ = instance_layout_changes;
  }

  // Brings the grid up to date with the list and the boxes after events ran.
  void refresh() {
    if (seen_changes_ == instance_layout_changes) return;
    CInstanceList& room = room_instances();
    const std::int32_t n = room.exact_count(object_);
    const std::int32_t built = static_cast<std::int32_t>(members_.size());
    if (n < built) return build(object_);
    for (std::int32_t j = 0; j < built; ++j) {
      const std::size_t k = static_cast<std::size_t>(j);
      CInstance* b = room.exact_at(object_, j);
      if (b != members_[k]) return build(object_);
      if (!moved_flag_[k] && b && box_of(*b) != boxes_[k]) mark_moved(j);
    }
    for (std::int32_t j = built; j < n; ++j) {
      members_.push_back(room.exact_at(object_, j));
      boxes_.push_back({});
      moved_flag_.push_back(0);
      stamp_.push_back(0);
      mark_moved(j);
    }
    if (moved_.size() > kMaxMoved) return build(object_);
    seen_changes_ = instance_layout_changes;
  }

  // The positions from `from` to below `limit` whose box may share a pixel with the
  // instance's, ascending.
  void candidates(const CInstance& a, std::int32_t from, std::int32_t limit, std::vector<std::int32_t>& out) {
    out.clear();
    if (++current_stamp_ == 0) std::fill(stamp_.begin(), stamp_.end(), 0), current_stamp_ = 1;
    const auto offer = [&](std::int32_t j) {
      const std::size_t k = static_cast<std::size_t>(j);
      if (j < from || j >= limit || stamp_[k] == current_stamp_) return;
      stamp_[k] = current_stamp_;
      out.push_back(j);
    };
    const std::int32_t c0 = column(a.bbox_left), c1 = column(a.bbox_right);
    const std::int32_t r0 = row(a.bbox_top), r1 = row(a.bbox_bottom);
    for (std::int32_t r = r0; r <= r1; ++r)
      for (std::int32_t c = c0; c <= c1; ++c)
        for (std::int32_t j : cells_[cell(c, r)])
          if (!moved_flag_[static_cast<std::size_t>(j)]) offer(j);
    for (std::int32_t j : moved_) offer(j);
    std::sort(out.begin(), out.end());
  }

 private:
  static constexpr std::size_t kMaxMoved = 64;
  static constexpr std::int64_t kMaxCells = 1 << 16;

  void shape_grid(const RBox& bounds) {
    left_ = bounds.left;
    top_ = bounds.top;
    const std::int64_t width = static_cast<std::int64_t>(bounds.right) - bounds.left + 1;
    const std::int64_t height = static_cast<std::int64_t>(bounds.bottom) - bounds.top + 1;
    size_ = 64;
    while ((width / size_ + 1) * (height / size_ + 1) > kMaxCells) size_ *= 2;
    columns_ = static_cast<std::int32_t>(width / size_ + 1);
    rows_ = static_cast<std::int32_t>(height / size_ + 1);
    if (cells_.size() < static_cast<std::size_t>(columns_) * rows_)
      cells_.resize(static_cast<std::size_t>(columns_) * rows_);
  }
  // Coordinates outside the grid fall into its border cells, on both sides alike, so
  // two boxes that share a pixel always share a cell.
  std::int32_t column(std::int32_t x) const {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>((static_cast<std::int64_t>(x) - left_) / size_, 0, columns_ - 1));
  }
  std::int32_t row(std::int32_t y) const {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>((static_cast<std::int64_t>(y) - top_) / size_, 0, rows_ - 1));
  }
  std::size_t cell(std::int32_t c, std::int32_t r) const {
    return static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(c);
  }
  void insert(std::int32_t j) {
    const CInstance* b = members_[static_cast<std::size_t>(j)];
    if (!b) return;
    for (std::int32_t r = row(b->bbox_top), r1 = row(b->bbox_bottom); r <= r1; ++r)
      for (std::int32_t c = column(b->bbox_left), c1 = column(b->bbox_right); c <= c1; ++c) cells_[cell(c, r)].push_back(j);
  }
  void mark_moved(std::int32_t j) {
    moved_flag_[static_cast<std::size_t>(j)] = 1;
    moved_.push_back(j);
  }

  std::int32_t object_ = -1;
  std::vector<CInstance*> members_;
  std::vector<RBox> boxes_;
  std::vector<std::uint8_t> moved_flag_;
  std::vector<std::int32_t> moved_;
  std::vector<std::uint32_t> stamp_;
  std::uint32_t current_stamp_ = 0;
  std::vector<std::vector<std::int32_t>> cells_;
  std::int32_t left_ = 0, top_ = 0, size_ = 64, columns_ = 1, rows_ = 1;
  std::uint64_t seen_changes_ = 0;
};

void indexed_pairs(std::int32_t oa, std::int32_t ob) {
  CInstanceList& room = room_instances();
  const std::int32_t na = room.exact_count(oa);
  if (static_cast<std::int64_t>(na) * room.exact_count(ob) < kIndexFrom) return all_pairs(oa, ob);
  static CCollisionGrid grid;
  static std::vector<std::int32_t> found;
  grid.build(ob);
  for (std::int32_t i = 0; i < na; ++i) {
    CInstance* a = room.exact_at(oa, i);
    if (a == nullptr || a->marked) continue;
    const std::int32_t nb = room.exact_count(ob);
    grid.refresh();
    grid.candidates(*a, oa == ob ? i : 0, nb, found);
    std::size_t k = 0;
    while (k < found.size()) {
      const std::int32_t j = found[k++];
      CInstance* b = room.exact_at(ob, j);
      if (b == nullptr || !collide(*a, *b)) continue;
      // The events may have moved, made or removed instances: look again past j.
      grid.refresh();
      grid.candidates(*a, j + 1, nb, found);
      k = 0;
    }
  }
}

}  // namespace

void set_collision_search(CollisionSearch search) { search_mode = search; }

void handle_collisions() {
  const std::vector<RObjectPair>& pairs = collision_pairs();
  const std::size_t count = pairs.size();
  for (std::size_t p = 0; p < count && p < collision_pairs().size(); ++p) {
    const RObjectPair pair = collision_pairs()[p];
    if (search_mode == CollisionSearch::all_pairs) all_pairs(pair.first, pair.second);
    else indexed_pairs(pair.first, pair.second);
  }
}

void install_collision_hooks() {
  RStepHooks& hooks = step_hooks();
  hooks.collision_events = handle_collisions;
}

}  // namespace vx
