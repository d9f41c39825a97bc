/*
 * Runs the room repair on small fixed timetables and compares the final rooms and the texts it
 * reports. The helper repair() builds a model and one placement per activity, lets repair_rooms
 * change both, and reads the rooms back from the placements. The tests cover lessons that share a
 * room, lessons that need a room from the shared pool, the model left behind, and the list of
 * rooms a lesson may use.
 */
#include "scheduler/rooms/room_repair.hpp"

#include <gtest/gtest.h>

#include "scheduler/rooms/room_repair_pool.hpp"
#include "school_builder.hpp"

namespace vorne::scheduler::testing {
namespace {

using Texts = std::vector<std::string>;

model::Activity lesson_with_rooms(const char* id, std::vector<std::string> sets,
                           std::optional<std::string> fixed,
                           std::vector<std::string> preferred = {}, std::uint32_t duration = 1) {
  // Every lesson has its own teacher and a single block, so simultaneous lessons do not clash over
  // a teacher and occurrences line up one to one with activities.
  auto activity = lesson(id, {std::string("t-") + id}, std::move(sets), {block(duration)});
  activity.room_id = std::move(fixed);
  activity.preferred_room_ids = std::move(preferred);
  return activity;
}

// A null room means that the lesson starts without one and becomes kNone in the placement.
struct At {
  std::uint64_t day, period;
  const char* room = nullptr;
};

// One activity of one block per placement, in order; answers the texts and the final rooms.
struct Repaired {
  Texts texts;
  std::vector<std::string> rooms;  // "" for none
  SchedulingModel model;
};

Repaired repair(const model::Institution& project, const std::vector<At>& at) {
  // No lesson is placed in this model beforehand; what it holds afterwards comes from
  // repair_rooms.
  Repaired out{{}, {}, build_scheduling_model(project)};
  const auto occurrences = expand_occurrences(project.activities);
  std::vector<Placement> placements;
  for (std::size_t i = 0; i < at.size(); ++i) {
    // The index i serves as the occurrence index. This holds because each activity has one block,
    // so placements must be listed in the order the activities were added.
    placements.push_back(
        {at[i].day, at[i].period, i, at[i].room ? out.model.room_index(at[i].room) : kNone});
  }
  // The placements are changed in place, so the loop below reads the repaired rooms and not the
  // starting ones.
  out.texts = repair_rooms(project, occurrences, out.model, placements);
  for (const auto& p : placements) {
    out.rooms.push_back(p.room == kNone ? "" : out.model.rules().room_ids.name(p.room));
  }
  return out;
}

// Three rooms of three kinds, so that none stands in for another.
SchoolBuilder rooms() {
  SchoolBuilder builder;
  builder.grid(1, 3)
      .room("R1", "Salle 1", "K1")
      .room("R2", "Salle 2", "K2")
      .room("R3", "Salle 3", "K3");
  return builder;
}

// The text is compared character for character, including the count of 2, so any change of wording
// must be made here too.
const std::string kShortage2 =
    "Salles : 2 séance(s) de classes sans salle attitrée n'ont pas trouvé de salle de classe libre "
    "(pas assez de salles à ces heures).";

// When two lessons hold one room, the later one looks for another among its own rooms. With R2
// held by a third lesson, it takes R3 if that is free and listed, or R2 if the third lesson can
// itself move to R3. One lesson may move aside, not two: in the "two lessons in the way" row the
// double lesson stays in R1 although both others could use R3.
TEST(RepairRooms, SettlesSharedRooms) {
  const struct {
    const char* name;
    model::Institution project;
    std::vector<At> at;
    // Rooms are listed in the order of the placements. A conflict that cannot be settled leaves
    // the rooms as they were, so the same room may appear twice.
    std::vector<std::string> want;
  } kCases[] = {
      {"nothing to settle",
       rooms()
           .activity(lesson_with_rooms("a", {"c"}, "R1"))
           .activity(lesson_with_rooms("b", {"c"}, "R1"))
           .build(),
       {{0, 0, "R1"}, {0, 1, "R1"}},
       {"R1", "R1"}},
      {"the later holder moves to its first free room",
       rooms()
           .activity(lesson_with_rooms("a", {"c"}, "R1"))
           .activity(lesson_with_rooms("b", {"d"}, {}, {"R1", "R2", "R3"}))
           .activity(lesson_with_rooms("c", {"e"}, "R2"))
           .build(),
       {{0, 0, "R1"}, {0, 0, "R1"}, {0, 0, "R2"}},
       {"R1", "R3", "R2"}},
      {"one lesson in the way moves aside",
       rooms()
           .activity(lesson_with_rooms("a", {"c"}, "R1"))
           .activity(lesson_with_rooms("b", {"d"}, {}, {"R1", "R2"}))
           .activity(lesson_with_rooms("c", {"e"}, {}, {"R2", "R3"}))
           .build(),
       {{0, 0, "R1"}, {0, 0, "R1"}, {0, 0, "R2"}},
       {"R1", "R2", "R3"}},
      {"two lessons in the way",
       rooms()
           .activity(lesson_with_rooms("a", {"c"}, "R1", {}, 2))
           .activity(lesson_with_rooms("b", {"d"}, {}, {"R1", "R2"}, 2))
           .activity(lesson_with_rooms("c", {"e"}, {}, {"R2", "R3"}))
           .activity(lesson_with_rooms("d", {"f"}, {}, {"R2", "R3"}))
           .build(),
       {{0, 0, "R1"}, {0, 0, "R1"}, {0, 0, "R2"}, {0, 1, "R2"}},
       {"R1", "R1", "R2", "R2"}},
      {"a room unavailable is not taken",
       rooms()
           .rule(model::RoomNotAvailable{"R2", {{0, 0}}})
           .activity(lesson_with_rooms("a", {"c"}, "R1"))
           .activity(lesson_with_rooms("b", {"d"}, {}, {"R1", "R2"}))
           .activity(lesson_with_rooms("c", {"e"}, {}, {"R2", "R3"}))
           .build(),
       {{0, 0, "R1"}, {0, 0, "R1"}, {0, 0, "R2"}},
       {"R1", "R1", "R2"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto out = repair(c.project, c.at);
    EXPECT_EQ(out.rooms, c.want);
    // Rooms still shared after the repair are not reported in the texts.
    EXPECT_EQ(out.texts, Texts{});
  }
}

// Lessons with a class and no room draw from the pool in order of room name. A list of classes
// then keeps the room it got first: "x" finds A taken and gets B, so "x2" of the same class takes
// B again although A is free by then. "x3" has the list d and c, which counts as a different one,
// and starts again with A.
TEST(RepairRooms, GivesPoolRoomsToClassLessons) {
  // R3 is a typed room that no activity names: out of the pool.
  auto pool = [] {
    SchoolBuilder builder;
    // B is stored before A, so the expected order A, B shows that names decide and not storage
    // order.
    builder.grid(1, 3).room("B", "Salle B").room("A", "Salle A").room("L", "Labo", "Labo");
    return builder;
  };
  const struct {
    const char* name;
    model::Institution project;
    std::vector<At> at;
    std::vector<std::string> want;
    // The text counts lessons left without a room: at period 1, A is held and B goes to "x", so
    // "y" and "w" make 2. A lesson without a class gets no room and is not counted.
    Texts texts;
  } kCases[] = {
      {"pool rooms by name",
       pool()
           .activity(lesson_with_rooms("x", {"c"}, {}))
           .activity(lesson_with_rooms("y", {"d"}, {}))
           .build(),
       {{0, 0}, {0, 0}},
       {"Salle A", "Salle B"},
       {}},
      {"three lessons, one free room",
       pool()
           .activity(lesson_with_rooms("fixed", {"z"}, "A"))
           .activity(lesson_with_rooms("x", {"c"}, {}))
           .activity(lesson_with_rooms("y", {"d"}, {}))
           .activity(lesson_with_rooms("w", {"e"}, {}))
           .build(),
       {{0, 1, "A"}, {0, 1}, {0, 1}, {0, 1}},
       {"Salle A", "Salle B", "", ""},
       {kShortage2}},
      {"a class list keeps its first room",
       pool()
           .activity(lesson_with_rooms("fixed", {"z"}, "A"))
           .activity(lesson_with_rooms("x", {"c"}, {}))
           .activity(lesson_with_rooms("x2", {"c"}, {}))
           .activity(lesson_with_rooms("x3", {"d", "c"}, {}))
           .build(),
       {{0, 0, "A"}, {0, 0}, {0, 1}, {0, 2}},
       {"Salle A", "Salle B", "Salle B", "Salle A"},
       {}},
      {"a lesson without class gets none",
       pool().activity(lesson_with_rooms("x", {}, {})).build(),
       {{0, 0}},
       {""},
       {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The table is const, so the home room is set on a copy.
    auto project = c.project;
    for (auto& room : project.rooms) {
      if (room.id == "A") room.main_class_id = "z";  // a home room stays shared when named
    }
    const auto out = repair(project, c.at);
    std::vector<std::string> names;
    for (const auto& id : out.rooms) {
      std::string name;
      // The empty id of a roomless lesson matches no room, so its name stays empty as the table
      // expects.
      for (const auto& room : project.rooms) name = room.id == id ? room.name : name;
      names.push_back(name);
    }
    EXPECT_EQ(names, c.want);
    EXPECT_EQ(out.texts, c.texts);
  }
}

TEST(RepairRooms, LeavesLessonsRoomlessWhenThePoolIsEmpty) {
  auto project = SchoolBuilder()
                     .grid(1, 1)
                     .room("L", "Labo", "Labo")
                     .activity(lesson_with_rooms("x", {"c"}, {}))
                     .activity(lesson_with_rooms("y", {"d"}, {}))
                     .build();
  // If the pool held a room, the checks below would test something else, so the test stops here.
  ASSERT_TRUE(shared_room_pool(project).empty());
  const auto out = repair(project, {{0, 0}, {0, 0}});
  EXPECT_EQ(out.rooms, (std::vector<std::string>{"", ""}));
  // With an empty pool the roomless lessons bring no shortage text, unlike the case where the pool
  // has rooms but too few.
  EXPECT_EQ(out.texts, Texts{});
}

TEST(RepairRooms, RebuildsTheModelFromTheFinalRooms) {
  const auto project = rooms()
                           .activity(lesson_with_rooms("a", {"c"}, "R1"))
                           .activity(lesson_with_rooms("b", {"d"}, {}, {"R1", "R2"}))
                           .build();
  // Both lessons start in R1; the second moves to R2, which is free.
  const auto out = repair(project, {{0, 0, "R1"}, {0, 0, "R1"}});
  const auto& busy = out.model.occupancy().room_busy;
  const auto& model = out.model;
  EXPECT_EQ(busy[model.person_day(model.room_index("R1"), 0)], 1u);
  EXPECT_EQ(busy[model.person_day(model.room_index("R2"), 0)], 1u);
  // A count of 2 would mean that the second lesson was still recorded in the room it left.
  EXPECT_EQ(out.model.occupancy().room_count[model.cell(model.room_index("R1"), 0, 0)], 1u);
}

// The lesson's fixed room comes first, then its preferred ones, then rooms with the same label as
// stored. "lab-untyped" has no type and gets the label Labo from its name, whereas "other" has an
// empty type, which hides the Labo in its name. "lab1" is not repeated.
TEST(EligibleRooms, AddsRoomsOfTheSameKindInStoredOrder) {
  const auto project = SchoolBuilder()
                           .grid(1, 1)
                           .room("lab2", "Labo 2", "Labo")
                           .room("hall", "Salle 1")
                           .room("lab-untyped", "Labo Physique")
                           .room("lab1", "Labo 1", "Labo")
                           .room("other", "Labo X", "")
                           .activity(lesson_with_rooms("a", {"c"}, "lab1", {"ghost"}))
                           .build();
  const auto model = build_scheduling_model(project);
  const auto occurrences = expand_occurrences(project.activities);
  // The lesson is placed without a room, which does not keep its fixed room from heading the list.
  const std::vector<Placement> placements{{0, 0, 0, kNone}};
  std::vector<std::string> names;
  for (Index room :
       eligible_rooms(project, occurrences, model, shared_room_pool(project), 0, placements)) {
    names.push_back(model.rules().room_ids.name(room));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"lab1", "ghost", "lab2", "lab-untyped"}));
}

}  // namespace
}  // namespace vorne::scheduler::testing
