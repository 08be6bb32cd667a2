/*
 * Answers placement questions by trying them out: the instance is really moved to the asked
 * position, candidates are tested against it there, and a scope guard moves it back. Both tests
 * pass a predicate to find_instance_of, which sets the search order and leaves out marked
 * instances. Self and other are turned into ids by a separate helper that callers apply first.
 */
#include "library/function_game.h"

#include "world/room_main.h"

namespace vx {

std::int32_t self_or_other(std::int32_t obj, const CInstance* self, const CInstance* other) {
  if (obj != kInstanceSelf && obj != kInstanceOther) return obj;
  const CInstance* named = obj == kInstanceSelf ? self : other;
  return named ? named->id : kInstanceNoone;
}

namespace {

// Puts the instance at (x, y) for as long as it lives, then back where it was.
class RTrialPosition {
 public:
  RTrialPosition(CInstance& instance, double x, double y) : instance_(instance), x_(instance.x), y_(instance.y) {
    instance.set_position(x, y);
  }
  // Runs on every way out of the scope, after the return value has been computed.
  ~RTrialPosition() { instance_.set_position(x_, y_); }
  RTrialPosition(const RTrialPosition&) = delete;
  RTrialPosition& operator=(const RTrialPosition&) = delete;

 private:
  CInstance& instance_;
  double x_, y_;
};

}  // namespace

CInstance* first_collision_at(CInstance& instance, double x, double y, bool solid_only) {
  // Must stay a named local: a temporary would move the instance back before the search starts.
  RTrialPosition trial(instance, x, y);
  return find_instance_of(kInstanceAll, [&](const CInstance& other) {
    return (!solid_only || other.solid) && meets_instance(instance, other, true);
  });
}

// obj is used as given; -1 and -2 are not translated here.
CInstance* instance_meeting_at(CInstance& instance, double x, double y, std::int32_t obj) {
  RTrialPosition trial(instance, x, y);
  return find_instance_of(obj, [&](const CInstance& other) { return meets_instance(instance, other, true); });
}

std::int32_t current_room_width() {
  const CRoomState* state = current_room();
  return state ? state->room.width : 0;
}

std::int32_t current_room_height() {
  const CRoomState* state = current_room();
  return state ? state->room.height : 0;
}

void register_function_game() {
  register_place_functions();
  register_motion_functions();
  register_activation_functions();
}

}  // namespace vx
