/*
 * Checks the French texts about lessons that collide, sit on unavailable slots under a lock, or
 * share a day when their blocks must not. A case builds a school, names its occurrences by index
 * and says where each one sits; conflicts() then fills in the display names, builds the scheduling
 * model and turns the list into placements. The placements are not entered in the model's
 * occupancy here, so two of them may hold the same teacher, class or room. The full list of texts
 * is compared, in order.
 */
#include "scheduler/report/report_lock_conflicts.hpp"

#include <gtest/gtest.h>

#include "school_builder.hpp"

namespace vorne::scheduler::testing {
namespace {

using model::BlockRelation;
using Texts = std::vector<std::string>;

constexpr model::TimeSlot kLock{0, 0};  // where a locked block says it goes; it is placed anyway

// The occurrence is an index into the result of expand_occurrences: blocks are numbered in
// activity order, so a first activity with two blocks takes 0 and 1.
struct Placed {
  std::size_t occurrence;
  std::uint64_t day, period;
  // Null means that the lesson has no room, and it becomes kNone in the placement.
  const char* room = nullptr;
};

// Without the last two arguments, a course is a single one-period block in no option group. The
// group matters for the class check: two courses of one class in the same period collide unless
// both carry the same group.
model::Activity course(const char* id, const char* teacher, std::vector<std::string> sets,
                       std::vector<model::ActivityBlock> blocks = {block(1)},
                       std::optional<std::string> group = {}) {
  auto activity = lesson(id, {teacher}, std::move(sets), std::move(blocks));
  activity.option_group_id = std::move(group);
  return activity;
}

// Six named days of three periods; M. Diop and M. Fall teach 6e A, 6e B and the group 6e A1.
SchoolBuilder school() {
  // The declaration order fixes the positions that conflicts() names, so a set added in between
  // would shift the labels.
  SchoolBuilder builder;
  builder.grid(6, 3)
      .teacher("t")
      .teacher("u")
      .set("a")
      .set("b")
      .set("a1", model::StudentSetLevel::Group, {"a"})
      .room("r", "Salle 1");
  return builder;
}

Texts conflicts(model::Institution project, const std::vector<Placed>& placed) {
  project.time_grid.days = {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"};
  project.time_grid.periods = {{"8h"}, {"9h"}, {"10h"}};
  project.teachers[0].name = "M. Diop";
  project.teachers[1].name = "M. Fall";
  project.student_sets[0].name = "6e A";
  project.student_sets[1].name = "6e B";
  project.student_sets[2].name = "6e A1";
  project.subjects = {{.id = "maths", .name = "Maths"}};
  // Built from the same project that is passed on with it below, so that indices in the model and
  // records in the project agree.
  const auto model = build_scheduling_model(project);
  std::vector<Placement> placements;
  for (const auto& p : placed) {
    // The braces fill a Placement by position as day, period, occurrence, room index, while Placed
    // starts with the occurrence.
    placements.push_back(
        {p.day, p.period, p.occurrence, p.room ? model.room_index(p.room) : kNone});
  }
  return lock_conflict_texts(project, expand_occurrences(project.activities), model, placements);
}

TEST(LockConflictTexts, NamesEveryCollision) {
  // A locked block says {0, 0} but may be placed elsewhere. The texts follow the placement: a lock
  // placed at day 1, period 2 is reported for Mardi à 10h.
  const auto locked = [](std::uint32_t duration = 1) {
    return std::vector{block(duration, BlockRelation::Free, kLock)};
  };
  const struct {
    const char* name;
    // An unavailable slot is reported at the start of the block even if a later period is hit: a
    // two-period lock at 8h with the teacher away at 9h says 8h. Soft unavailability gives no
    // text.
    model::Institution project;
    std::vector<Placed> placed;
    // Two 2-period lessons from period 0 collide at 8h and at 9h, which gives one text for each
    // period. Three lessons in one period give one text naming all three. One locked lesson among
    // them is enough to change the opening to "Verrous en conflit".
    Texts want;
  } kCases[] = {
      {"nothing placed", school().activity(course("x", "t", {"a"})).build(), {}, {}},
      {"no collision",
       school().activity(course("x", "t", {"a"})).activity(course("y", "t", {"a"})).build(),
       {{0, 0, 0, "r"}, {1, 0, 1, "r"}},
       {}},
      {"a teacher twice over two periods",
       school()
           .activity(course("x", "t", {"a"}, {block(2)}))
           .activity(course("y", "t", {"b"}, {block(2)}))
           .build(),
       {{0, 0, 0}, {1, 0, 0}},
       {"Conflit : M. Diop a deux cours le Lundi à 8h (Maths 6e A / Maths 6e B) — déplacez l'un "
        "des deux",
        "Conflit : M. Diop a deux cours le Lundi à 9h (Maths 6e A / Maths 6e B) — déplacez l'un "
        "des deux"}},
      {"three in one period",
       school()
           .activity(course("x", "t", {"a"}))
           .activity(course("y", "t", {"b"}))
           .activity(course("z", "t", {"a1", "b"}))
           .build(),
       {{0, 1, 2}, {1, 1, 2}, {2, 1, 2}},
       {"Conflit : M. Diop a deux cours le Mardi à 10h (Maths 6e A / Maths 6e B / Maths 6e A1+6e "
        "B) — déplacez l'un des deux",
        "Conflit : la classe 6e B a deux cours le Mardi à 10h (Maths 6e B / Maths 6e A1+6e B)"}},
      {"one of them locked",
       school()
           .activity(course("x", "t", {"a"}, locked()))
           .activity(course("y", "t", {"a"}))
           .build(),
       {{0, 0, 0, "r"}, {1, 0, 0, "r"}},
       {"Verrous en conflit : M. Diop a deux cours le Lundi à 8h (Maths 6e A / Maths 6e A) — "
        "corrigez l'un des deux verrous",
        "Verrous en conflit : la classe 6e A a deux cours le Lundi à 8h (Maths 6e A / Maths 6e A)",
        "Verrous en conflit : la salle Salle 1 est occupée deux fois le Lundi à 8h (Maths 6e A / "
        "Maths 6e A)"}},
      {"one option group shares the class",
       school()
           .activity(course("x", "t", {"a"}, {block(1)}, "G"))
           .activity(course("y", "u", {"a"}, {block(1)}, "G"))
           .build(),
       {{0, 0, 0}, {1, 0, 0}},
       {}},
      {"option group against none",
       school()
           .activity(course("x", "t", {"a"}, {block(1)}, "G"))
           .activity(course("y", "u", {"a"}))
           .build(),
       {{0, 0, 0}, {1, 0, 0}},
       {"Conflit : la classe 6e A a deux cours le Lundi à 8h (Maths 6e A / Maths 6e A)"}},
      {"two option groups",
       school()
           .activity(course("x", "t", {"a"}, {block(1)}, "G"))
           .activity(course("y", "u", {"a"}, {block(1)}, "H"))
           .build(),
       {{0, 0, 0}, {1, 0, 0}},
       {"Conflit : la classe 6e A a deux cours le Lundi à 8h (Maths 6e A / Maths 6e A)"}},
      {"a class and its group",
       school().activity(course("x", "t", {"a"})).activity(course("y", "u", {"a1"})).build(),
       {{0, 0, 0, "r"}, {1, 0, 1, "r"}},
       {}},
      {"blocks meant apart on one day",
       school()
           .activity(course("x", "t", {"a"}, {block(1), block(1, BlockRelation::DifferentDay)}))
           .build(),
       {{0, 2, 0}, {1, 2, 2}},
       {"Conflit : Maths 6e A a deux séances le Mercredi alors qu'elles doivent être sur des jours "
        "différents"}},
      {"both blocks locked",
       school()
           .activity(course("x", "t", {"a"},
                            {block(1, BlockRelation::Free, kLock),
                             block(1, BlockRelation::DifferentDay, kLock)}))
           .build(),
       {{0, 2, 0}, {1, 2, 2}},
       {}},
      {"lock on an unavailable later period",
       school()
           .rule(model::TeacherNotAvailable{"t", {{0, 1}}})
           .rule(model::StudentSetNotAvailable{"a", {{0, 0}}}, false)
           .activity(course("x", "t", {"a"}, locked(2)))
           .build(),
       {{0, 0, 0}},
       {"Verrou sur un créneau indisponible : Maths 6e A le Lundi à 8h (M. Diop est marqué "
        "indisponible)"}},
      {"class unavailable under a lock",
       school()
           .rule(model::StudentSetNotAvailable{"a", {{1, 2}}})
           .activity(course("x", "t", {"a"}, locked()))
           .activity(course("y", "t", {"a"}))
           .build(),
       {{0, 1, 2}, {1, 1, 2}},
       {"Verrou sur un créneau indisponible : Maths 6e A le Mardi à 10h (6e A est marqué "
        "indisponible)",
        "Verrous en conflit : M. Diop a deux cours le Mardi à 10h (Maths 6e A / Maths 6e A) — "
        "corrigez l'un des deux verrous",
        "Verrous en conflit : la classe 6e A a deux cours le Mardi à 10h (Maths 6e A / Maths 6e "
        "A)"}},
      {"unknown subject and day beyond the names",
       [] {
         // The subject is changed after build() so that its id matches no record, which gives "?"
         // in the text.
         auto project =
             school().activity(course("x", "t", {"a"})).activity(course("y", "t", {"b"})).build();
         project.activities[0].subject_id = "gone";
         return project;
       }(),
       {{0, 6, 0}, {1, 6, 0}},
       {"Conflit : M. Diop a deux cours le jour 7 à 8h (? 6e A / Maths 6e B) — déplacez l'un des "
        "deux"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(conflicts(c.project, c.placed), c.want);
  }
}

// Periods beyond the grid have no label, so two of them give one text.
TEST(LockConflictTexts, ListsEqualTextsOnce) {
  // Both blocks start at period 3 and cover 3 and 4, while labels exist for 0 to 2. The two
  // collisions thus yield the same words.
  const auto project = school()
                           .activity(course("x", "t", {"a"}, {block(2)}))
                           .activity(course("y", "t", {"b"}, {block(2)}))
                           .build();
  // The empty label leaves a double space after "à", and the expected text must keep it.
  EXPECT_EQ(conflicts(project, {{0, 0, 3}, {1, 0, 3}}),
            (Texts{"Conflit : M. Diop a deux cours le Lundi à  (Maths 6e A / Maths 6e B) — "
                   "déplacez l'un des deux"}));
}

}  // namespace
}  // namespace vorne::scheduler::testing
