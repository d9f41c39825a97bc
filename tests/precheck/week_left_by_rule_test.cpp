// A hard rule that by itself leaves someone no teaching period is a slip, refused with a text that
// says why and to whom; a rule that leaves one period, or a soft one, is not.

#include "precheck/week_left_by_rule.hpp"

#include <gtest/gtest.h>

#include "precheck_school.hpp"

namespace vorne::precheck::testing {
namespace {

// Each refusal starts with this text; the cases below give only what follows it.
constexpr char kRefused[] = "Cette contrainte dure ne laisse aucun créneau de cours : ";

// The small school on its five-day week of six periods, the third one a break.
model::Institution school_with_a_break() {
  School school = small_school();
  // Periods count from zero, so index 2 is the third. That leaves periods 0, 1, 3, 4 and 5 for
  // teaching: five a day, 25 a week.
  school.project().time_grid.periods[2].is_break = true;
  return school.build();
}

// Returns the refusal text, or nothing when the rule is acceptable. The id plays no part in the
// expected texts.
std::optional<std::string> emptied(const model::ConstraintKind& kind, bool hard = true) {
  return week_emptied_by(school_with_a_break(), {.id = "r", .kind = kind, .is_hard = hard});
}

// Lists the 25 teaching slots of the week, or 24 when one is to be left free. An empty `left`
// equals no slot, so nothing is skipped then.
model::Slots teaching_slots_but(std::optional<model::TimeSlot> left = std::nullopt) {
  model::Slots slots;
  for (std::uint64_t day = 0; day < 5; ++day) {
    // The break, period 2, is left out on purpose: a rule that blocks just these slots must
    // already count as blocking the whole week.
    for (std::uint64_t period : {0, 1, 3, 4, 5}) {
      if (left != model::TimeSlot{day, period}) slots.push_back({day, period});
    }
  }
  return slots;
}

TEST(WeekEmptiedByRule, NamesWhyAndWhoForEveryWayToEmptyTheWeek) {
  // The cases sit at or past the point where nothing is left. Periods run from 0 to 5, so starting
  // at 6 or ending before 0 leaves none; six hours a day exceed the five teaching periods, as the
  // break does not count. The wording follows the target: a named teacher, class, room or subject,
  // everybody at once, or "cet enseignant" when the id matches no teacher.
  const struct {
    const char* name;
    model::ConstraintKind kind;
    const char* text;  // after kRefused
  } kCases[] = {
      {"five days off on a five-day week", model::AllTeachersMinDaysOff{5},
       "5 jours libres sur une semaine de 5 jours — aucun enseignant ne pourrait plus faire "
       "cours."},
      {"more days off than the week holds", model::AllTeachersMinDaysOff{9},
       "9 jours libres sur une semaine de 5 jours — aucun enseignant ne pourrait plus faire "
       "cours."},
      {"every teaching slot of a teacher",
       model::TeacherNotAvailable{"diallo", teaching_slots_but()},
       "tous les créneaux de cours de la semaine sont bloqués — « M. Diallo » ne pourrait plus "
       "faire cours."},
      {"every teaching slot of a class, avoided hard",
       model::StudentSetAvoidSlots{"6a", teaching_slots_but()},
       "tous les créneaux de cours de la semaine sont bloqués — « 6e A » ne pourrait plus avoir "
       "cours."},
      {"a room blocked all week", model::RoomNotAvailable{"s1", teaching_slots_but()},
       "tous les créneaux de cours de la semaine sont bloqués — la salle « Salle 1 » ne serait "
       "plus jamais libre."},
      {"a teacher who may start after the last period", model::TeacherStartsAtPeriod{"diallo", 6},
       "tous les créneaux de cours de la semaine sont bloqués — « M. Diallo » ne pourrait plus "
       "faire cours."},
      {"a subject only before the first period", model::SubjectOnlyBeforePeriod{"maths", 0},
       "tous les créneaux de cours de la semaine sont bloqués — la matière « Maths » ne pourrait "
       "plus être placée."},
      {"every class avoiding every slot", model::AllClassesAvoidSlots{teaching_slots_but()},
       "tous les créneaux de cours de la semaine sont bloqués — aucune classe ne pourrait plus "
       "avoir cours."},
      {"no day of lessons for a class", model::StudentSetMaxDaysPerWeek{"6a", 0},
       "aucun jour de cours n'est permis dans la semaine — « 6e A » ne pourrait plus avoir cours."},
      {"no hour a day for a teacher", model::MaxActivitiesPerDayTeacher{"diallo", 0},
       "aucune heure de cours n'est permise par jour — « M. Diallo » ne pourrait plus faire "
       "cours."},
      {"no hour in a row for a class", model::MaxConsecutiveHoursStudentSet{"6a", 0},
       "aucune heure de cours n'est permise par jour — « 6e A » ne pourrait plus avoir cours."},
      {"more hours a day than a day holds", model::AllTeachersMinHoursPerDay{6},
       "au moins 6 heures par jour de cours sont demandées, alors qu'une journée compte au plus "
       "5 créneaux de cours — aucun enseignant ne pourrait plus faire cours."},
      {"an unknown teacher", model::TeacherMaxDaysPerWeek{"inconnu", 0},
       "aucun jour de cours n'est permis dans la semaine — cet enseignant ne pourrait plus faire "
       "cours."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(emptied(c.kind), std::string(kRefused) + c.text);
    // The same rule made soft, so that hardness is the only difference between the two calls.
    EXPECT_EQ(emptied(c.kind, false), std::nullopt) << "a soft rule is never refused";
  }
}

TEST(WeekEmptiedByRule, ARuleThatLeavesOnePeriodOrOnlyShapesTheWeekPasses) {
  // Several cases stand one step short of a refused one: four days off leave one day, starting at
  // period 5 leaves the last period of each day, and five hours fit exactly into five teaching
  // periods. The others restrict the week without emptying it, such as forbidding holes or naming
  // no slot at all.
  const struct {
    const char* name;
    model::ConstraintKind kind;
  } kCases[] = {
      {"four days off on a five-day week", model::AllTeachersMinDaysOff{4}},
      {"one teaching slot left",
       model::TeacherNotAvailable{"diallo", teaching_slots_but({{4, 5}})}},
      // The break is no teaching period: blocking it with the others changes nothing.
      {"a teacher who starts at the last period", model::TeacherStartsAtPeriod{"diallo", 5}},
      {"five hours a day on days of five periods", model::MinActivitiesPerDayStudentSet{"6a", 5}},
      {"one day a week", model::TeacherMaxDaysPerWeek{"diallo", 1}},
      {"a day ending before its first period", model::DayEndsAfterPeriod{0, 0}},
      {"no holes at all", model::MaxHolesPerDayTeacher{"diallo", 0}},
      {"no slot listed", model::TeacherNotAvailable{"diallo", {}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(emptied(c.kind), std::nullopt);
  }
}

TEST(WeekEmptiedByRule, AGridWithoutTeachingPeriodsBlamesNoRule) {
  model::Institution project = school_with_a_break();
  // Without days the week has no teaching period before the rule is applied. One day off out of
  // zero days would otherwise look like a rule that takes everything, so the empty grid has to be
  // recognised first.
  project.time_grid.days.clear();
  EXPECT_EQ(week_emptied_by(project, {.id = "r", .kind = model::AllTeachersMinDaysOff{1}}),
            std::nullopt);
}

// Day 0 is the only day left in the grid, so a rule that is harmless on a five-day week takes the
// whole week here. The outcome depends on the grid as well as on the rule.
TEST(WeekEmptiedByRule, ADayOffOnAOneDayWeekEmptiesIt) {
  model::Institution project = school_with_a_break();
  project.time_grid.days = {"Samedi"};
  // `is_hard` is left out, and a refusal is still expected: a rule is hard unless stated
  // otherwise. The text speaks of the teachers of the listed subjects as a group, without naming
  // them.
  EXPECT_EQ(
      week_emptied_by(project, {.id = "r", .kind = model::SubjectTeachersDayOff{{"maths"}, 0}}),
      std::string(kRefused) +
          "tous les créneaux de cours de la semaine sont bloqués — les enseignants de ces "
          "matières ne pourraient plus faire cours.");
  // Period 0 is both the limit and the period that remains, so the limit is inclusive.
  EXPECT_EQ(week_emptied_by(project, {.id = "r", .kind = model::DayEndsAfterPeriod{0, 0}}),
            std::nullopt)
      << "the first period stays";
}

}  // namespace
}  // namespace vorne::precheck::testing
