/*
 * Checks how a room is picked for a lesson at a given day, period and length. One fixture holds a
 * small model whose rooms share or lack a label, and tests first occupy rooms, then compare the
 * strict pick_preferred_room with the more forgiving choose_room_for_slot. The strict one looks at
 * the activity's own rooms, while the other also checks the grid and may turn to a room with the
 * same short label.
 */
#include "scheduler/rooms/room_choice.hpp"

#include <gtest/gtest.h>

#include "model_probe.hpp"
#include "scheduler/model/placement.hpp"
#include "school_builder.hpp"

namespace vorne::scheduler::testing {
namespace {

using Kind = RoomChoice::Kind;

model::Activity with_rooms(const char* id, std::optional<std::string> fixed,
                           std::vector<std::string> preferred) {
  // Each activity gets its own teacher and no class, which leaves rooms as the resource these
  // tests compete for.
  auto activity = lesson(id, {"t-" + std::string(id)}, {});
  activity.room_id = std::move(fixed);
  activity.preferred_room_ids = std::move(preferred);
  return activity;
}

// A type that is set wins even when it is empty; the name is read when there is no type. Leading
// white space is skipped, and Unicode spaces separate words just as plain ones do.
TEST(ShortLabel, ReadsTheTypeOrTheFirstWordOfTheName) {
  const struct {
    const char* name;
    model::Room room;
    std::string label;
  } kCases[] = {
      {"type set", {.name = "Salle 3", .room_type = "Labo"}, "Labo"},
      {"empty type", {.name = "Salle 3", .room_type = ""}, ""},
      {"first word", {.name = "  Labo 1"}, "Labo"},
      {"no-break space separates", {.name = "Atelier\u00a0B"}, "Atelier"},
      {"ideographic space separates", {.name = "\u3000Salle\u2003A"}, "Salle"},
      {"accents stay", {.name = "Étude 2"}, "Étude"},
      {"all white space", {.name = "\t \u2028"}, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(short_label(c.room), c.label);
  }
}

class RoomChoiceTest : public ::testing::Test {
 protected:
  // Tests address activities by their position here: 0 "fixed", 1 "preferred", 2 "none", 3
  // "ghost", 4 "blank", 5 "filler". Inserting one in the middle would shift those numbers. R and S
  // are of type Labo and T gets the same label from its name; E1 and E2 both have an empty label.
  RoomChoiceTest()
      : model_(build_scheduling_model(
            SchoolBuilder()
                .grid(2, 6, {4})
                .room("R", "Salle R", "Labo")
                .room("S", "Salle S", "Labo")
                .room("T", "Labo 3")
                .room("P1")
                .room("P2")
                .room("E1", "x", "")
                .room("E2", " ")
                .activity(with_rooms("fixed", "R", {}))
                .activity(with_rooms("preferred", std::nullopt, {"P1", "P2"}))
                .activity(with_rooms("none", std::nullopt, {}))
                .activity(with_rooms("ghost", std::nullopt, {"nowhere"}))
                .activity(with_rooms("blank", "E1", {}))
                .activity(with_rooms("filler", std::nullopt, {}))
                .rule(model::RoomNotAvailable{"P2", {{1, 0}}}, false)
                .build())) {}

  // Places the filler activity for one period without asking whether it fits, so it can stand in
  // several rooms at once.
  void occupy(const char* room_id, std::uint64_t day, std::uint64_t period) {
    place_occurrence(model_, model_.activity(5), 1, day, period, room(model_, room_id), kNone);
  }
  RoomChoice chosen(const char* room_id) { return {Kind::Chosen, room(model_, room_id)}; }

  // GoogleTest builds a new fixture for each test, so rooms occupied in one test are free again in
  // the next.
  SchedulingModel model_;
};

TEST_F(RoomChoiceTest, FixedRoomIsAnsweredUntestedByTheStrictChoice) {
  occupy("R", 0, 0);
  EXPECT_EQ(pick_preferred_room(model_, model_.activity(0), 0, 0, 1), room(model_, "R"));
  // Three periods from period 5 run past the end of a six-period day, yet the strict choice still
  // names the fixed room. Its caller has to check the fit itself.
  EXPECT_EQ(pick_preferred_room(model_, model_.activity(0), 0, 5, 3), room(model_, "R"));
  EXPECT_EQ(choose_room_for_slot(model_, model_.activity(0), 0, 5, 3), RoomChoice{Kind::OutOfGrid});
  EXPECT_EQ(choose_room_for_slot(model_, model_.activity(0), 1, 0, 1), chosen("R"));
}

TEST_F(RoomChoiceTest, PreferredRoomMustBeFreeForTheWholeBlock) {
  occupy("P1", 0, 1);
  // P1 is free at period 0 but taken at 1, so a block of two passes over it and takes P2.
  EXPECT_EQ(pick_preferred_room(model_, model_.activity(1), 0, 0, 2), room(model_, "P2"));
  EXPECT_EQ(choose_room_for_slot(model_, model_.activity(1), 0, 0, 2), chosen("P2"));
  // P2 is unavailable (softly) on day 1 at period 0: an unavailable room is not free.
  occupy("P1", 1, 0);
  EXPECT_EQ(pick_preferred_room(model_, model_.activity(1), 1, 0, 1), kNone);
  EXPECT_EQ(pick_preferred_room(model_, model_.activity(1), 0, 3, 2), kNone);  // covers the break
}

TEST_F(RoomChoiceTest, ActivityWithoutRoomsGetsNone) {
  EXPECT_EQ(pick_preferred_room(model_, model_.activity(2), 0, 0, 1), kNone);
  EXPECT_EQ(choose_room_for_slot(model_, model_.activity(2), 0, 0, 1), RoomChoice{Kind::NoRoom});
  // The grid is checked even when the activity has no rooms: periods 3 and 4 include the break, so
  // the answer is OutOfGrid rather than NoRoom.
  EXPECT_EQ(choose_room_for_slot(model_, model_.activity(2), 0, 3, 2), RoomChoice{Kind::OutOfGrid});
  EXPECT_EQ(choose_room_for_slot(model_, model_.activity(2), 0, 6, 1), RoomChoice{Kind::OutOfGrid});
}

TEST_F(RoomChoiceTest, ForgivingChoiceFallsBackOnRoomsOfTheSameKind) {
  occupy("R", 0, 0);
  EXPECT_EQ(choose_room_for_slot(model_, model_.activity(0), 0, 0, 1), chosen("S"));
  occupy("S", 0, 0);
  EXPECT_EQ(choose_room_for_slot(model_, model_.activity(0), 0, 0, 1), chosen("T"));
  occupy("T", 0, 0);
  // With R, S and T all taken, the answer falls back on the fixed room, still marked Chosen.
  // Chosen therefore does not promise that the room is free.
  EXPECT_EQ(choose_room_for_slot(model_, model_.activity(0), 0, 0, 1), chosen("R"));
}

TEST_F(RoomChoiceTest, EmptyLabelIsSharedOnlyWithEmptyLabels) {
  occupy("E1", 0, 0);
  // R is stored earlier and is free, but its label is not empty, so E2 is taken.
  EXPECT_EQ(choose_room_for_slot(model_, model_.activity(4), 0, 0, 1), chosen("E2"));
}

TEST_F(RoomChoiceTest, UnknownRoomCanBeAnswered) {
  // A room id named by an activity gets an index in the model even though no such room was
  // declared, and nothing occupies it here.
  EXPECT_EQ(pick_preferred_room(model_, model_.activity(3), 0, 0, 1), room(model_, "nowhere"));
  EXPECT_EQ(choose_room_for_slot(model_, model_.activity(3), 0, 0, 1), chosen("nowhere"));
}

TEST_F(RoomChoiceTest, RoomFreeForBlockNeedsAFittingBlock) {
  EXPECT_FALSE(room_free_for_block(model_, room(model_, "R"), 0, 3, 2));
  EXPECT_TRUE(room_free_for_block(model_, room(model_, "R"), 0, 2, 2));
  // An empty list of slots asks for nothing, so the answer is true.
  EXPECT_TRUE(room_free_for_slots({}, model_, room(model_, "R")));
  EXPECT_TRUE(room_free_for_slots({{1, 5}}, model_, room(model_, "R")));
  EXPECT_FALSE(room_free_for_slots({{1, 6}}, model_, room(model_, "R")));   // outside the grid
  EXPECT_FALSE(room_free_for_slots({{1, 0}}, model_, room(model_, "P2")));  // softly unavailable
  EXPECT_EQ(room_candidates(model_.activity(1)),
            (std::vector<Index>{room(model_, "P1"), room(model_, "P2")}));
}

}  // namespace
}  // namespace vorne::scheduler::testing
