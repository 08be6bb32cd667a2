/*
 * Checks entering, leaving and requesting rooms, mostly by comparing the order of log lines
 * written by small scripts. A request such as room_goto only sets pending_room; the change itself
 * is leave_room followed by enter_room, which the tests call in place of the step cycle. The
 * rooms, the room order, the active instances and the log are shared state, so tests clear the log
 * between the phases they compare. One test takes the longer path, writing a game to bytes,
 * reading it back, compiling its objects and entering its first room. The last one tests
 * background scrolling without a fixture.
 */
#include <gtest/gtest.h>

#include "base/game_settings.h"
#include "runner/game_file.h"
#include "runner/runner_shell.h"
#include "script/error_report.h"
#include "world/event_main.h"
#include "world/room_main.h"
#include "world_fixture.h"

using namespace vx;
using namespace vx::test;

namespace {

using Lines = std::vector<std::string>;

// Subtypes of kEventOther; they are passed as the event number when code is attached.
constexpr int kGameStart = 2, kGameEnd = 3, kRoomStart = 4, kRoomEnd = 5;

// Object L logs its create, game start, room start, room end and game end events; room
// r0 holds instances 10 (with creation code) and 11 and has creation code; room r1 holds
// instance 20.
class RoomChange : public WorldFixture {
 public:
  void SetUp() override {
    WorldFixture::SetUp();
    // Errors are neither displayed nor written; the tests read them back through error_last().
    game_settings.display_errors = false;
    game_settings.write_errors = false;
    reset_error_state();
    L = add_object("L");
    add_code(L, kEventCreate, 0, "log('create', id)");
    add_code(L, kEventOther, kGameStart, "log('game start', id)");
    add_code(L, kEventOther, kRoomStart, "log('start', id)");
    add_code(L, kEventOther, kRoomEnd, "log('end', id)");
    add_code(L, kEventOther, kGameEnd, "log('game end', id)");
    auto r0 = std::make_unique<CRoom>();
    r0->creation_code = "log('room code')";
    // Each entry gives x, y, object, id and creation code; an empty text means that the instance
    // logs no "cc" line.
    r0->instances = {{0, 0, L, 10, "log('cc', id)"}, {0, 0, L, 11, ""}};
    auto r1 = std::make_unique<CRoom>();
    r1->instances = {{0, 0, L, 20, ""}};
    rooms.reset(2);
    rooms.set(0, std::move(r0), "r0");
    rooms.set(1, std::move(r1), "r1");
    order = {0, 1};
    // Instances made while a room runs are numbered from 1000, which keeps them apart from the
    // placed ids 10, 11 and 20.
    next_id = 1000;
    // State kept by an earlier test, such as a persistent room or a pending change, must not reach
    // this one.
    reset_room_states();
  }
  // What the step cycle does with a pending room change.
  void change_room() {
    // Copied first, because pending_room is a global that is back at kRoomNone once the new room
    // has been entered.
    const std::int32_t target = pending_room;
    // The flag tells whether the game ends: `true` would add the game end events after the room
    // end events. In enter_room it does the same for game start.
    leave_room(false);
    enter_room(target, false);
  }
  // Keeps the order of the active list and skips marked instances, which may still be in it.
  std::vector<std::int32_t> live_ids() const {
    std::vector<std::int32_t> ids;
    for (const auto& i : lists->active)
      if (!i->marked) ids.push_back(i->id);
    return ids;
  }
  std::int32_t L;
};

TEST_F(RoomChange, EventOrderOfAFirstVisitAndAChange) {
  enter_room(0, true);
  // Creation code and create event run as a pair per instance, so 10 is finished before 11 begins.
  // Game start then runs for both, the room's own code follows, and room start comes last.
  EXPECT_EQ(log, (Lines{"cc 10", "create 10", "create 11", "game start 10", "game start 11", "room code", "start 10",
                        "start 11"}));
  log.clear();
  room_goto(1);
  EXPECT_EQ(pending_room, 1);
  change_room();  // room end runs although the change is already requested
  EXPECT_EQ(log, (Lines{"end 10", "end 11", "create 20", "start 20"}));
  EXPECT_EQ(room_current, 1);
  EXPECT_EQ(pending_room, kRoomNone);
  log.clear();
  leave_room(true);
  EXPECT_EQ(log, (Lines{"end 20", "game end 20"}));
}

TEST_F(RoomChange, InstanceCreatedDuringEntryRunsOnlyItsCreateEvent) {
  const std::int32_t maker = add_object("maker");
  // The create event makes another instance while the room's own list is still being worked
  // through.
  add_code(maker, kEventCreate, 0, "log('maker', id); make(" + std::to_string(L) + ")");
  rooms.get(1)->instances = {{0, 0, maker, 30, "log('cc', id)"}, {0, 0, L, 31, ""}};
  enter_room(1, false);
  // Instance 1000 gets its create event at once, before 31 exists, and has no creation code. Its
  // room start comes after that of 31, behind the instances placed in the room.
  EXPECT_EQ(log, (Lines{"cc 30", "maker 30", "create 1000", "create 31", "start 31", "start 1000"}));
}

TEST_F(RoomChange, RestartRunsEverythingAgainUnlessTheRoomIsPersistent) {
  enter_room(0, true);
  log.clear();
  room_restart();
  change_room();
  // The room is built anew, with creation code and create events, but game start does not repeat
  // because change_room passes `false`.
  EXPECT_EQ(log, (Lines{"end 10", "end 11", "cc 10", "create 10", "create 11", "room code", "start 10", "start 11"}));

  // Set on the running room after entry. The restart then keeps the instances, so only the end and
  // start events run.
  current_room()->room.persistent = true;  // as room_persistent = true
  log.clear();
  room_restart();
  change_room();
  EXPECT_EQ(log, (Lines{"end 10", "end 11", "start 10", "start 11"}));
}

TEST_F(RoomChange, PersistentRoomKeepsItsStateBetweenVisits) {
  rooms.get(0)->persistent = true;
  enter_room(0, true);
  // The raw pointer is compared after the return: the same object must come back, not a new one
  // with equal values.
  FakeInstance* first = lists->active[0].get();
  first->x = 77;
  room_goto(1);
  change_room();
  log.clear();
  room_goto(0);
  change_room();
  EXPECT_EQ(log, (Lines{"end 20", "start 10", "start 11"}));
  EXPECT_EQ(lists->active[0].get(), first);
  EXPECT_EQ(first->x, 77);
}

TEST_F(RoomChange, PersistentInstanceKeepsItsIdAndEndsUpOnce) {
  rooms.get(0)->persistent = true;
  enter_room(0, true);
  lists->active[1]->persistent = true;  // instance 11
  lists->active[1]->x = 5;
  room_goto(1);
  change_room();
  // The persistent instance is placed after the room's own instance 20 and keeps the id 11.
  EXPECT_EQ(live_ids(), (std::vector<std::int32_t>{20, 11}));
  EXPECT_EQ(next_id, 1001);  // the move took a number from the counter
  lists->active[1]->x = 9;   // changed in room 1
  room_goto(0);
  change_room();
  // The kept state of room 0 once held 11 as well. It must appear once, with the x of 9 set in
  // room 1 and not the earlier 5.
  EXPECT_EQ(live_ids(), (std::vector<std::int32_t>{10, 11}));
  EXPECT_EQ(lists->active.back()->x, 9);
  // Nothing may be left in transit, or it would turn up again at the next change.
  EXPECT_EQ(carried_count(), 0);
}

TEST_F(RoomChange, CreationCodeErrorsAreShownAndTheRoomGoesOn) {
  // This text does not compile, while the room's code below compiles but reads an unknown
  // variable. Neither may stop the entry.
  rooms.get(0)->instances[0].creation_code = "x = ";
  rooms.get(0)->creation_code = "log(nothing_here)";
  enter_room(0, true);
  EXPECT_EQ(log, (Lines{"create 10", "create 11", "game start 10", "game start 11", "start 10", "start 11"}));
  // The room's code runs after that of the instance, so its error is the last one. Searching
  // backwards from position 0 tests for a prefix and leaves the rest of the message open.
  EXPECT_EQ(error_last().rfind("EXECUTION ERROR in creation code of room r0\r", 0), 0u) << error_last();
  EXPECT_FALSE(error_aborting());
}

TEST_F(RoomChange, CompileErrorInInstanceCreationCode) {
  rooms.get(1)->instances[0].creation_code = "x = ";
  enter_room(1, false);
  EXPECT_EQ(error_last().rfind("COMPILATION ERROR in creation code for instance 20 in room r1\r", 0), 0u)
      << error_last();
  // The failed creation code is skipped, yet the create and room start events of instance 20 still
  // run.
  EXPECT_EQ(log, (Lines{"create 20", "start 20"}));
}

TEST_F(RoomChange, RequestsAndTheirFatalErrors) {
  enter_room(0, true);
  struct Case {
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*request)();
    std::int32_t current;
    const char* message;  // nullptr: no error
    std::int32_t pending;
  };
  // The order is {0, 1}, so going back from 0 or forward from 1 leaves it. Such requests report a
  // message beginning with "!" and set kRoomFatalError instead of a room number.
  const Case cases[] = {
      {[] { room_goto(5); }, 0, "!Unexisting room number: 5", kRoomFatalError},
      {[] { room_goto_previous(); }, 0, "!Moving to previous room before the first room.", kRoomFatalError},
      {[] { room_goto_next(); }, 1, "!Moving to next room after the last room.", kRoomFatalError},
      {[] { room_goto_next(); }, 0, nullptr, 1},
      {[] { room_goto_previous(); }, 1, nullptr, 0},
      {[] { room_restart(); }, 1, nullptr, 1},
  };
  for (const Case& c : cases) {
    reported.clear();
    // Reset for each row, because a failed request leaves kRoomFatalError behind.
    pending_room = kRoomNone;
    room_current = c.current;
    c.request();
    EXPECT_EQ(pending_room, c.pending);
    EXPECT_EQ(reported, c.message ? Lines{c.message} : Lines{});
  }
}

TEST_F(RoomChange, PreviousAndNextInTheOrder) {
  rooms.set(1, std::make_unique<CRoom>(), "r1");
  rooms.add(std::make_unique<CRoom>());  // room 2
  rooms.add(std::make_unique<CRoom>());  // room 3, not in the order
  order = {0, 2, 1};
  struct Case {
    std::int32_t room, previous, next;
  };
  // Neighbours follow the order {0, 2, 1} and not the numbers: after 0 comes 2, and after 2 comes
  // 1. Room 3 exists but is not in the order, and 9 and -1 do not exist; these three give -1 on
  // both sides.
  const Case cases[] = {{0, -1, 2}, {2, 0, 1}, {1, 2, -1}, {3, -1, -1}, {9, -1, -1}, {-1, -1, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(room_previous(c.room), c.previous) << c.room;
    EXPECT_EQ(room_next(c.room), c.next) << c.room;
  }
  EXPECT_EQ(room_first(), 0);
  // The last room is the end of the order, not the highest number, which would be 3.
  EXPECT_EQ(room_last(), 1);
}

// A game whose objects hold only the editor's code actions, written to game data and
// read back, prepared as the runner does and started in its first room.
class DragAndDropGame : public WorldFixture {};

// Ignores settings and progress and answers true for each library, so the test sees only the load
// status and the data.
struct QuietObserver : ILoadObserver {
  void settings_read(const RGameSettings&, bool) override {}
  void progress(int, const std::string&) override {}
  bool library_read(const std::string&, const Bytes&) override { return true; }
};

CAction editor_code_action(const std::string& code) {
  CAction a;
  a.library_id = 1;
  a.action_id = 603;
  a.kind = kActionCode;
  a.has_applies_to = true;
  a.applies_to = -1;
  a.execution_kind = kExecuteCode;
  // The count and the two lists below must agree: one argument, whose text is the script.
  a.argument_count = 1;
  a.argument_kinds = {1};
  a.argument_texts = {code};
  return a;
}

TEST_F(DragAndDropGame, CreateAndRoomEventsInOrder) {
  CGameData game;
  auto& r = game.resources;
  for (const char* name : {"first", "second"}) {
    auto object = std::make_unique<CObject>();
    object->event_at(kEventCreate, 0).actions = {editor_code_action(std::string("log('create ") + name + "', id)")};
    object->event_at(kEventOther, kRoomStart).actions = {editor_code_action(std::string("log('start ") + name + "')")};
    object->event_at(kEventOther, kGameStart).actions = {editor_code_action(std::string("log('game ") + name + "')")};
    r.objects.add(std::move(object));
  }
  auto room = std::make_unique<CRoom>();
  // Object 1, "second", is placed first. The log must therefore follow the order of placement and
  // not that of the objects.
  room->instances = {{0, 0, 1, 100001, ""}, {0, 0, 0, 100002, ""}};
  room->creation_code = "log('room')";
  r.rooms.add(std::move(room));
  r.room_order = {0};
  const Bytes bytes = write_game_data(game);
  // Reading begins at byte 4 of what write_game_data produced and ends with the last byte.
  CStream stream(std::make_shared<const Bytes>(bytes), 4, bytes.size());
  CGameData loaded;
  QuietObserver observer;
  ASSERT_EQ(read_game_data(stream, loaded, observer), LoadStatus::ok);

  // The lists are passed as pointers into `loaded`, which has to outlive the room entry below.
  set_object_list(&loaded.resources.objects);
  set_room_list(&loaded.resources.rooms);
  set_room_order(&loaded.resources.room_order);
  // Turns the actions read from the data into runnable code, which has to happen before the first
  // create event.
  ASSERT_TRUE(compile_objects());
  reset_room_states();
  enter_room(room_first(), true);
  EXPECT_EQ(log, (Lines{"create second 100001", "create first 100002", "game second", "game first", "room",
                        "start second", "start first"}));
}

}  // namespace

TEST(RoomLayers, ScrollByTheirSpeeds) {
  vx::CRoom room;
  room.backgrounds[0].hspeed = 1.5;
  room.backgrounds[7].vspeed = -2;
  // Two steps double the speeds: 1.5 gives x = 3 and -2 gives y = -4. Layer 3 has no speed set and
  // stays at 0.
  room.scroll_backgrounds();
  room.scroll_backgrounds();
  EXPECT_EQ(room.backgrounds[0].x, 3);
  EXPECT_EQ(room.backgrounds[7].y, -4);
  EXPECT_EQ(room.backgrounds[3].x, 0);
}
