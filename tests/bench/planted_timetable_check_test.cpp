// The check of planted timetables is what vouches for every synthetic school, so each kind of
// fault it must see is planted into a valid school here, one at a time.

#include "planted_timetable_check.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "bench/synthetic_school.hpp"

namespace vorne::bench::testing {
namespace {

using Project = model::Institution;
using Planted = std::vector<PlantedBlock>;

// The reference points into `planted`, so callers edit the timetable in place, and it lasts until
// the vector grows or shrinks. The pair must be planted, since the search result is dereferenced
// without comparing it to the end.
PlantedBlock& block_of(Planted& planted, const std::string& activity, std::uint64_t index) {
  return *std::find_if(planted.begin(), planted.end(), [&](const PlantedBlock& b) {
    return b.activity_id == activity && b.block_index == index;
  });
}

// Moves block 0 alone and leaves its room as it was, so the clash a caller wants comes from the
// teacher or the student set.
void move_to(Planted& planted, const std::string& activity, const PlantedBlock& target) {
  PlantedBlock& moved = block_of(planted, activity, 0);
  moved.day = target.day;
  moved.period = target.period;
}

// Takes the first match in project order, so a mutation hits the same course at each run. A match
// must exist, and the reference is good while `project.activities` is not resized.
const model::Activity& find_activity(const Project& project,
                                     const std::function<bool(const model::Activity&)>& wanted) {
  return *std::find_if(project.activities.begin(), project.activities.end(), wanted);
}

// Leaving out one teacher keeps a later move from booking that teacher twice as well: the clash
// then lies with the class. Only the first set and the first teacher of a course are compared.
const model::Activity& class_activity(const Project& project, const std::string& class_id,
                                      const std::string& not_teacher) {
  return find_activity(project, [&](const model::Activity& a) {
    return a.student_set_ids.front() == class_id && a.teacher_ids.front() != not_teacher;
  });
}

// Two courses of one teacher, the second moved onto the first.
std::string double_book_teacher(Project& project, Planted& planted) {
  const model::Activity& a = project.activities.front();
  // The id test is needed because the first course would otherwise match itself and be moved onto
  // its own slot, which changes nothing.
  const model::Activity& b = find_activity(project, [&](const model::Activity& other) {
    return other.id != a.id && other.teacher_ids == a.teacher_ids;
  });
  move_to(planted, b.id, block_of(planted, a.id, 0));
  return "teacher " + a.teacher_ids.front() + " teaches twice";
}

std::string double_book_class(Project& project, Planted& planted) {
  const model::Activity& a = project.activities.front();
  // Asking for another teacher also rules out `a` itself, so two different courses of the class
  // end up in one slot.
  const model::Activity& b =
      class_activity(project, a.student_set_ids.front(), a.teacher_ids.front());
  move_to(planted, b.id, block_of(planted, a.id, 0));
  return "student set " + a.student_set_ids.front() + " is taught twice";
}

// A course of a class moved onto a session of an option group the class belongs to.
std::string double_book_group_member(Project& project, Planted& planted) {
  const model::Activity& group = find_activity(
      project, [](const model::Activity& a) { return a.option_group_id.has_value(); });
  // The course names the group, not its classes, so the group's record is looked up to reach a
  // member class.
  const model::StudentSet& set = *std::find_if(
      project.student_sets.begin(), project.student_sets.end(),
      [&](const model::StudentSet& s) { return s.id == group.student_set_ids.front(); });
  const std::string member = set.member_class_ids.back();
  // This course names the class and the other names the group, so no identifier is shared. The
  // check finds the clash only if it counts a group's member classes as occupied.
  const model::Activity& own = class_activity(project, member, group.teacher_ids.front());
  move_to(planted, own.id, block_of(planted, group.id, 0));
  return "student set " + member + " is taught twice";
}

// An unlocked block is chosen so that moving it breaks the break or grid rule under test without
// also leaving a locked slot.
const model::Activity& double_period_activity(const Project& project) {
  return find_activity(project, [](const model::Activity& a) {
    return a.blocks.front().duration == 2 && !a.blocks.front().locked_slot;
  });
}

// The fixed id is enough because a mutation adds one rule at most, to its own copy of the project.
void add_rule(Project& project, model::ConstraintKind kind, bool is_hard) {
  project.constraints.push_back({"ctr-test", std::move(kind), is_hard});
}

// A teacher's taught slot named in a rule about that teacher.
model::TimeSlot taught_slot(Project& project, Planted& planted, std::string& teacher) {
  // The teacher's id comes back through `teacher` and the slot as the result. The slot is the
  // first period of the block, even when the block lasts longer.
  const model::Activity& a = project.activities.front();
  teacher = a.teacher_ids.front();
  const PlantedBlock& block = block_of(planted, a.id, 0);
  return {block.day, block.period};
}

// A fault planted into a copy of the school; it answers a part of the fault line it must cause,
// or nothing when the change must go unnoticed.
// A teacher with no lesson in the slot.
std::string free_teacher(const Project& project, const Planted& planted, model::TimeSlot slot) {
  for (const model::Teacher& teacher : project.teachers) {
    const bool busy = std::any_of(planted.begin(), planted.end(), [&](const PlantedBlock& b) {
      const model::Activity& a =
          find_activity(project, [&](const auto& x) { return x.id == b.activity_id; });
      // A duration of 0 counts as one period. A block at period 3 with duration 2 covers 3 and 4:
      // slot 4 passes since 3 <= 4 and 4 < 5, while slot 5 does not.
      const std::uint64_t length = std::max<std::uint64_t>(1, a.blocks[b.block_index].duration);
      return a.teacher_ids.front() == teacher.id && b.day == slot.day && b.period <= slot.period &&
             slot.period < b.period + length;
    });
    if (!busy) return teacher.id;
  }
  return {};
}

// Both copies are passed by reference, since a fault may lie in the project (a rule, a teacher's
// id) as well as in the planted blocks.
struct Mutation {
  const char* name;
  std::function<std::string(Project&, Planted&)> mutate;
};

// Entries are independent and may stand in any order. Those that return an empty string guard
// against false alarms; the others name a fragment of the fault line, so rewording a message in
// the check means changing it here too.
const Mutation kMutations[] = {
    {"untouched school", [](Project&, Planted&) { return std::string(); }},
    {"teacher in two places", double_book_teacher},
    {"class in two places", double_book_class},
    {"group session over a member class's course", double_book_group_member},
    {"option group split",
     [](Project& p, Planted& planted) {
       const auto& g =
           find_activity(p, [](const auto& a) { return a.option_group_id.has_value(); });
       // One course of the group goes to the next day while the others stay. The modulo keeps the
       // day within 0 to 4, so day 4 becomes day 0 rather than a day past the week.
       block_of(planted, g.id, 0).day = (block_of(planted, g.id, 0).day + 1) % 5;
       return std::string("of its group");
     }},
    {"double period across the break",
     [](Project& p, Planted& planted) {
       // Two periods from 2 take periods 2 and 3, which is how the session comes to meet the
       // break.
       block_of(planted, double_period_activity(p).id, 0).period = 2;
       return std::string("covers a break");
     }},
    {"double period past the end of the day",
     [](Project& p, Planted& planted) {
       // Two periods from 8 take 8 and 9, so the session's end has to be tested against the grid,
       // not just its start.
       block_of(planted, double_period_activity(p).id, 0).period = 8;
       return std::string("runs outside the grid");
     }},
    {"day past the week",
     [](Project& p, Planted& planted) {
       block_of(planted, p.activities.front().id, 0).day = 6;
       return std::string("runs outside the grid");
     }},
    {"locked session moved",
     [](Project& p, Planted& planted) {
       const auto& a =
           find_activity(p, [](const auto& x) { return x.blocks.front().locked_slot.has_value(); });
       // Flipping the lowest bit changes the period by exactly one (4 becomes 5, 5 becomes 4) and
       // cannot go below 0.
       block_of(planted, a.id, 0).period ^= 1;
       return std::string("is not at its locked slot");
     }},
    {"room of another class",
     [](Project& p, Planted& planted) {
       block_of(planted, p.activities.front().id, 0).room_id = p.rooms.back().id;
       return std::string("not one of its own");
     }},
    {"session left out",
     [](Project&, Planted& planted) {
       planted.pop_back();
       return std::string("planted 0 times");
     }},
    {"session planted twice",
     [](Project&, Planted& planted) {
       // The copy is identical, so it also clashes with its original over teacher and class. Such
       // extra faults are accepted, as the test looks for one matching line.
       planted.push_back(planted.front());
       return std::string("planted 2 times");
     }},
    {"two sessions of one course on one day",
     [](Project& p, Planted& planted) {
       const auto& a = p.activities.front();
       // Only the day is copied and block 1 keeps its period. The first course must therefore have
       // at least two blocks.
       block_of(planted, a.id, 1).day = block_of(planted, a.id, 0).day;
       return std::string("shares its day");
     }},
    {"morning class taught in the evening",
     [](Project& p, Planted& planted) {
       const auto& set = *std::find_if(p.student_sets.begin(), p.student_sets.end(),
                                       [](const auto& s) { return s.vacation_id == "vac-matin"; });
       const auto& a =
           find_activity(p, [&](const auto& x) { return x.student_set_ids.front() == set.id; });
       block_of(planted, a.id, 0).period = 7;
       return std::string("outside the shift");
     }},
    {"course naming an unknown teacher",
     [](Project& p, Planted&) {
       // Here the project is changed and the timetable left alone: the fault is a reference to no
       // teacher record.
       p.activities.front().teacher_ids = {"ens-999"};
       return std::string("names unknown ens-999");
     }},
    {"hard unavailability on a taught slot",
     [](Project& p, Planted& planted) {
       std::string t;
       const model::TimeSlot slot = taught_slot(p, planted, t);
       add_rule(p, model::TeacherNotAvailable{t, {slot}}, true);
       return std::string("uses a forbidden slot");
     }},
    {"soft unavailability refuses the slot all the same",
     [](Project& p, Planted& planted) {
       std::string t;
       const model::TimeSlot slot = taught_slot(p, planted, t);
       // Same rule as the hard case, with the weight alone changed, and the same fault is expected
       // because unavailability binds whatever its weight.
       add_rule(p, model::TeacherNotAvailable{t, {slot}}, false);
       return std::string("uses a forbidden slot");
     }},
    {"hard unavailability of a teacher free in that slot",
     [](Project& p, Planted& planted) {
       std::string t;
       const model::TimeSlot slot = taught_slot(p, planted, t);
       // The slot is one taught by `t`, but the rule is about someone who has no lesson then, so a
       // check that ignored whom the rule names would report a false fault.
       add_rule(p, model::TeacherNotAvailable{free_teacher(p, planted, slot), {slot}}, true);
       return std::string();
     }},
    {"soft daily limit may be broken",
     [](Project& p, Planted&) {
       // A limit of 0 is exceeded by a single lesson, so silence here comes from the rule being
       // soft. The next entry is the same rule made hard.
       add_rule(p, model::MaxActivitiesPerDayTeacher{p.teachers[0].id, 0}, false);
       return std::string();
     }},
    {"hard daily limit broken",
     [](Project& p, Planted&) {
       add_rule(p, model::MaxActivitiesPerDayTeacher{p.teachers[0].id, 0}, true);
       return std::string("too many hours");
     }},
    {"shorthand for every teacher written out",
     [](Project& p, Planted&) {
       // The rule names no teacher, so the check has to apply it to the teachers one by one before
       // any fault can appear.
       add_rule(p, model::AllTeachersMinDaysOff{6}, true);
       return std::string("too many days");
     }},
    {"school day cut short",
     [](Project& p, Planted&) {
       add_rule(p, model::DayEndsAfterPeriod{0, 0}, true);
       return std::string("uses a forbidden slot");
     }},
};

TEST(PlantedTimetableCheck, FindsEachPlantedFaultAndNothingElseInAValidSchool) {
  // The school is made once and copied for each mutation, so no fault carries over into the next
  // case.
  const SyntheticSchool school = make_school("cem-medium", 3);
  for (const Mutation& m : kMutations) {
    SCOPED_TRACE(m.name);
    Project project = school.project;
    Planted planted = school.planted;
    const std::string expected = m.mutate(project, planted);
    const Faults faults = planted_timetable_faults(project, planted);
    if (expected.empty()) {
      // GoogleTest evaluates the streamed message only on failure, so `front()` is not called on
      // an empty list.
      EXPECT_TRUE(faults.empty()) << faults.front();
      continue;
    }
    // One matching line is enough, because moving a session can break several rules at once. The
    // exact set of faults is not pinned.
    EXPECT_TRUE(std::any_of(
        faults.begin(), faults.end(),
        [&](const std::string& line) { return line.find(expected) != std::string::npos; }))
        << "expected a fault with \"" << expected << "\", found " << faults.size() << " faults";
  }
}

}  // namespace
}  // namespace vorne::bench::testing
