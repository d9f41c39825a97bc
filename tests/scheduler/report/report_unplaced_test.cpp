/*
 * Checks the French explanation given for a lesson that could not be placed. explain_last() builds
 * a scheduling model, marks the listed sessions as occupying their slots, and asks about the last
 * occurrence of the project. For an unlocked lesson the text counts, over the possible starts of
 * the week, why they are refused, and adds up to three starts that are still free. For a locked
 * lesson it names one reason why its own slot fails. Two tables cover the counts and one covers
 * the locks.
 */
#include "scheduler/report/report_unplaced.hpp"

#include <gtest/gtest.h>

#include "scheduler/model/placement.hpp"
#include "school_builder.hpp"

namespace vorne::scheduler::testing {
namespace {

using model::TimeSlot;

// An index in expand_occurrences order and a start slot. The last index is the lesson under study
// and stays out of the list, since it would otherwise occupy the slots it is asked about.
struct PlacedLesson {
  std::size_t occurrence;
  TimeSlot at;
};

// Places the listed sessions (with their fixed rooms), then explains the last occurrence.
std::string explain_last(const model::Institution& project,
                         const std::vector<PlacedLesson>& placed) {
  auto model = build_scheduling_model(project);
  const auto occurrences = expand_occurrences(project.activities);
  for (const auto& p : placed) {
    const Occurrence& o = occurrences[p.occurrence];
    const ActivityRef& activity = model.activity(o.activity_index);
    // No feasibility check comes before this call, so a case can put one occurrence at several
    // slots, as busy_until does. The group goes in with the lesson because two lessons of one
    // option group may share a class.
    place_occurrence(model, activity, o.duration, p.at.day, p.at.period, activity.fixed_room,
                     model.group_index(o.group));
  }
  // The target must therefore be the last activity added, and the project needs at least one
  // occurrence, or the subtraction would wrap around.
  return explain_unplaced(project, occurrences, model, occurrences.size() - 1);
}

model::Activity with_group(model::Activity activity, std::optional<std::string> group) {
  activity.option_group_id = std::move(group);
  return activity;
}

model::Activity in_room(model::Activity activity, std::optional<std::string> fixed,
                        std::vector<std::string> preferred = {}) {
  activity.room_id = std::move(fixed);
  activity.preferred_room_ids = std::move(preferred);
  return activity;
}

model::Activity locked_at(TimeSlot lock, std::uint32_t duration = 1) {
  return lesson("locked", {"t"}, {"c"}, {block(duration, model::BlockRelation::Free, lock)});
}

// The fallback when no reason was counted: there was no start to try, or a daily maximum of 0
// refused both starts without being one of the counted reasons. A hint about free starts may still
// follow it.
const std::string kNoSlot =
    "Aucun créneau compatible trouvé, en concurrence avec d'autres activités du même enseignant "
    "ou de la même classe.";

// At most two reasons are shown, largest first: with 2 starts refused for the subject, 1 for the
// teacher and 1 for the class, the class is dropped. On a tie the teacher comes before the class.
TEST(ExplainUnplaced, CountsTheReasonsOverTheWeek) {
  using namespace model;
  const auto target = lesson("target", {"t"}, {"c"});
  // The hint names free starts in week order and stops at three, and so does its number: with one
  // of eight starts refused, seven are free, yet the text reads "3 créneaux".
  const struct {
    const char* name;
    // A start that leaves the grid counts for that reason alone. With teachers t and u busy at
    // periods 0 and 1, a two-period lesson from 0 counts once for the teacher, and from 1 once for
    // the grid, although both teachers are busy there too.
    Institution project;
    std::vector<PlacedLesson> placed;
    // The denominators leave out breaks and closed periods. Two days of four periods with one
    // break each give 2 x 3 = 6 starts, and a three-period block fits none of them, hence 6/6. A
    // full day of 4 and a day that ends after period 1 give 4 + 2 = 6.
    std::string want;
  } kCases[] = {
      {"no day", SchoolBuilder().grid(0, 4).activity(target).build(), {}, kNoSlot},
      {"only breaks", SchoolBuilder().grid(2, 2, {0, 1}).activity(target).build(), {}, kNoSlot},
      {"block longer than any stretch",
       SchoolBuilder().grid(2, 4, {2}).activity(lesson("long", {"t"}, {"c"}, {block(3)})).build(),
       {},
       "Cause principale : hors grille horaire ou chevauche une pause (6/6 créneaux)."},
      {"only rules outside the table",
       SchoolBuilder().grid(1, 2).rule(MaxActivitiesPerDayTeacher{"t", 0}).activity(target).build(),
       {},
       kNoSlot},
      {"exactly one free start",
       SchoolBuilder()
           .grid(1, 3)
           .activity(lesson("a", {"t"}, {"x"}, {block(2)}))
           .activity(target)
           .build(),
       {{0, {0, 0}}},
       "Cause principale : l'enseignant est déjà occupé par une autre classe (2/3 créneaux). Une "
       "nouvelle génération pourrait suffire : 1 créneau encore libre pour ce cours (J0 2)."},
      {"only the first three free starts",
       SchoolBuilder().grid(2, 4).rule(TeacherNotAvailable{"t", {{0, 0}}}).activity(target).build(),
       {},
       "Cause principale : l'enseignant est marqué indisponible (1/8 créneaux). Une nouvelle "
       "génération pourrait suffire : 3 créneaux encore libres pour ce cours (J0 1, J0 2, J0 3)."},
      {"teacher before class on a tie",
       SchoolBuilder()
           .grid(1, 2)
           .activity(lesson("a", {"t"}, {"x"}))
           .activity(lesson("b", {"y"}, {"c"}))
           .activity(target)
           .build(),
       {{0, {0, 0}}, {1, {0, 1}}},
       "Cause principale : l'enseignant est déjà occupé par une autre classe (1/2 créneaux) ; la "
       "classe a déjà cours à ce moment (1/2 créneaux)."},
      {"two largest of three",
       SchoolBuilder()
           .grid(1, 4)
           .rule(SubjectAvoidSlots{"maths", {{0, 0}, {0, 1}}})
           .activity(lesson("a", {"t"}, {"x"}))
           .activity(lesson("b", {"y"}, {"c"}))
           .activity(target)
           .build(),
       {{0, {0, 3}}, {1, {0, 2}}},
       "Cause principale : la matière évite ce créneau (préférence horaire) (2/4 créneaux) ; "
       "l'enseignant est déjà occupé par une autre classe (1/4 créneaux)."},
      {"class and its unavailability",
       SchoolBuilder()
           .grid(1, 2)
           .rule(StudentSetNotAvailable{"c", {{0, 0}, {0, 1}}})
           .activity(target)
           .build(),
       {},
       "Cause principale : la classe est marquée indisponible (2/2 créneaux)."},
      {"a group's classes are busy too",
       SchoolBuilder()
           .grid(1, 1)
           .set("c")
           .set("g", StudentSetLevel::Group, {"c"})
           .activity(lesson("a", {"y"}, {"c"}))
           .activity(lesson("target", {"t"}, {"g"}))
           .build(),
       {{0, {0, 0}}},
       "Cause principale : la classe a déjà cours à ce moment (1/1 créneaux)."},
      {"same option group shares the class",
       SchoolBuilder()
           .grid(1, 1)
           .activity(with_group(lesson("a", {"y"}, {"c"}), "G"))
           .activity(with_group(target, "G"))
           .build(),
       {{0, {0, 0}}},
       kNoSlot + " Une nouvelle génération pourrait suffire : 1 créneau encore libre pour ce cours "
                 "(J0 0)."},
      {"option group against none",
       SchoolBuilder()
           .grid(1, 1)
           .activity(with_group(lesson("a", {"y"}, {"c"}), "G"))
           .activity(target)
           .build(),
       {{0, {0, 0}}},
       "Cause principale : la classe a déjà cours à ce moment (1/1 créneaux)."},
      {"two option groups",
       SchoolBuilder()
           .grid(1, 1)
           .activity(with_group(lesson("a", {"y"}, {"c"}), "G"))
           .activity(with_group(target, "H"))
           .build(),
       {{0, {0, 0}}},
       "Cause principale : la classe a déjà cours à ce moment (1/1 créneaux)."},
      {"fixed room busy",
       SchoolBuilder()
           .grid(1, 1)
           .room("R")
           .activity(in_room(lesson("a", {"y"}, {"x"}), "R"))
           .activity(in_room(target, "R"))
           .build(),
       {{0, {0, 0}}},
       "Cause principale : la salle attitrée est déjà occupée (1/1 créneaux)."},
      {"fixed room unavailable",
       SchoolBuilder()
           .grid(1, 1)
           .room("R")
           .rule(RoomNotAvailable{"R", {{0, 0}}})
           .activity(in_room(target, "R"))
           .build(),
       {},
       "Cause principale : la salle attitrée est indisponible (1/1 créneaux)."},
      {"no preferred room free",
       SchoolBuilder()
           .grid(1, 2)
           .room("R")
           .room("Q")
           .activity(in_room(lesson("a", {"y"}, {"x"}), "R"))
           .activity(in_room(target, {}, {"R"}))
           .build(),
       {{0, {0, 0}}},
       "Cause principale : la salle attitrée est déjà occupée (1/2 créneaux). Une nouvelle "
       "génération pourrait suffire : 1 créneau encore libre pour ce cours (J0 1)."},
      {"a day-end rule shortens the week: its closed periods are no starts",
       SchoolBuilder()
           .grid(2, 4)
           .rule(DayEndsAfterPeriod{1, 1})
           .rule(TeacherNotAvailable{"t", {{0, 0}, {0, 1}, {0, 2}, {0, 3}}})
           .activity(target)
           .build(),
       {},
       "Cause principale : l'enseignant est marqué indisponible (4/6 créneaux). Une nouvelle "
       "génération pourrait suffire : 2 créneaux encore libres pour ce cours (J1 0, J1 1)."},
      {"a block running past a day's end leaves the grid",
       SchoolBuilder()
           .grid(1, 3)
           .rule(DayEndsAfterPeriod{0, 1})
           .activity(lesson("long", {"t"}, {"c"}, {block(2)}))
           .build(),
       {},
       "Cause principale : hors grille horaire ou chevauche une pause (1/2 créneaux). Une "
       "nouvelle génération pourrait suffire : 1 créneau encore libre pour ce cours (J0 0)."},
      {"every teacher at every covered slot",
       SchoolBuilder()
           .grid(1, 2)
           .activity(lesson("a", {"t"}, {"x"}, {block(2)}))
           .activity(lesson("b", {"u"}, {"y"}, {block(2)}))
           .activity(lesson("target", {"t", "u"}, {"c"}, {block(2)}))
           .build(),
       {{0, {0, 0}}, {1, {0, 0}}},
       "Cause principale : l'enseignant est déjà occupé par une autre classe (1/2 créneaux) ; "
       "hors grille horaire ou chevauche une pause (1/2 créneaux)."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(explain_last(c.project, c.placed), c.want);
  }
}

// The set "g" of level Group over `members` sets named m0, m1, ..., each with a lesson of its own
// (teacher "y", placed by the caller), and the target lesson given to "g".
SchoolBuilder group_over(std::size_t members, std::size_t periods, std::uint32_t duration) {
  // Members are declared before g, and their lessons before the target. Each member has one lesson
  // of one block, so occurrence number and member number agree, and the target comes last as
  // explain_last() needs.
  SchoolBuilder school;
  school.grid(1, periods);
  std::vector<std::string> names;
  for (std::size_t member = 0; member < members; ++member) {
    names.push_back("m" + std::to_string(member));
    school.set(names.back());
  }
  school.set("g", model::StudentSetLevel::Group, names);
  for (const auto& name : names) {
    // Each member's lesson has its own teacher, none of them t, so the target's teacher stays free
    // and adds no reason.
    school.activity(lesson("own-" + name, {"y-" + name}, {name}, {block(1)}));
  }
  return school.activity(lesson("target", {"t"}, {"g"}, {block(duration)}));
}

TEST(ExplainUnplaced, CountsEachStartOnceWhateverItBlocks) {
  // Every member busy at every period except the last: a start counts once for the classes,
  // however many members and covered periods are busy, so no count passes the starts tried.
  const auto busy_until = [](std::size_t members, std::uint64_t last) {
    std::vector<PlacedLesson> placed;
    for (std::size_t member = 0; member < members; ++member) {
      for (std::uint64_t period = 0; period < last; ++period) {
        placed.push_back({member, {0, period}});
      }
    }
    return placed;
  };
  const struct {
    const char* name;
    model::Institution project;
    std::vector<PlacedLesson> placed;
    // With four periods and a two-period target, starts 0, 1 and 2 each cover a busy period and 3
    // runs off the day, hence 3/4 and 1/4. Counting each busy member and period would give 8 + 8 +
    // 4 = 20 for four starts. With 16 sub-groups and one busy period the count is 1/2, not 16/2.
    std::string want;
  } kCases[] = {
      {"an option group over 4 classes, two periods a session", group_over(4, 4, 2).build(),
       busy_until(4, 3),
       "Cause principale : la classe a déjà cours à ce moment (3/4 créneaux) ; hors grille "
       "horaire ou chevauche une pause (1/4 créneaux)."},
      {"a year group over 16 sub-groups", group_over(16, 2, 1).build(), busy_until(16, 1),
       "Cause principale : la classe a déjà cours à ce moment (1/2 créneaux). Une nouvelle "
       "génération pourrait suffire : 1 créneau encore libre pour ce cours (J0 1)."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(explain_last(c.project, c.placed), c.want);
  }
}

// A lock names one slot, so nothing is counted over the week: the text gives a single reason, and
// an earlier covered period goes before a later one.
TEST(ExplainUnplaced, GivesTheFirstReasonALockFails) {
  using namespace model;
  // Common opening for locks at {0, 0}. The two grid cases write their text in full, since they
  // lock other slots and end differently.
  const std::string kFailed = "Verrouillé sur J0 0, mais ce verrou n'a pas pu être honoré : ";
  const struct {
    const char* name;
    // A two-period lock at 0 meets an avoided period 0 and a busy teacher at period 1; the avoided
    // period is named because it comes first. The busy lesson is occurrence 1, the second block of
    // "a".
    Institution project;
    std::vector<PlacedLesson> placed;
    // A lock outside the grid has no labels to show, so {6, 9} is written with raw numbers. {0, 3}
    // reads J0 3 and fails because its second period would be 4 in a day of 0 to 3. A daily
    // maximum has no reason of its own and gets the general sentence about another hard
    // constraint.
    std::string want;
  } kCases[] = {
      {"lock beyond the grid",
       SchoolBuilder().grid(2, 4).activity(locked_at({6, 9})).build(),
       {},
       "Verrouillé sur jour 6, période 9 : ce créneau déborde de la grille horaire actuelle."},
      {"block running off the day",
       SchoolBuilder().grid(1, 4).activity(locked_at({0, 3}, 2)).build(),
       {},
       "Verrouillé sur J0 3 : ce créneau déborde de la grille horaire actuelle."},
      {"first covered slot first",
       SchoolBuilder()
           .grid(1, 3)
           .rule(SubjectAvoidSlots{"maths", {{0, 0}}})
           .activity(lesson("a", {"t"}, {"x"}, {block(1), block(1)}))
           .activity(locked_at({0, 0}, 2))
           .build(),
       {{1, {0, 1}}},
       kFailed + "la matière évite ce créneau."},
      {"teacher busy",
       SchoolBuilder()
           .grid(1, 1)
           .activity(lesson("a", {"t"}, {"x"}))
           .activity(locked_at({0, 0}))
           .build(),
       {{0, {0, 0}}},
       kFailed + "l'enseignant est déjà occupé par une autre classe à ce moment."},
      {"class unavailable",
       SchoolBuilder()
           .grid(1, 1)
           .rule(StudentSetNotAvailable{"c", {{0, 0}}})
           .activity(locked_at({0, 0}))
           .build(),
       {},
       kFailed + "la classe est marquée indisponible à ce moment."},
      {"no preferred room free",
       SchoolBuilder()
           .grid(1, 1)
           .room("R")
           .rule(RoomNotAvailable{"R", {{0, 0}}})
           .activity(in_room(locked_at({0, 0}), {}, {"R"}))
           .build(),
       {},
       kFailed + "aucune salle du pool choisi n'est libre à ce moment."},
      {"a rule outside the table",
       SchoolBuilder()
           .grid(1, 1)
           .rule(MaxActivitiesPerDayTeacher{"t", 0})
           .activity(locked_at({0, 0}))
           .build(),
       {},
       kFailed + "une autre contrainte dure bloque ce créneau précis."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(explain_last(c.project, c.placed), c.want);
  }
}

}  // namespace
}  // namespace vorne::scheduler::testing
