// The rules of a synthetic school. Hard rules are read off the planted timetable (a free
// half-day becomes an unavailability, the busiest day becomes a daily limit), so they hold by
// construction; a rule that the timetable happens to break is written soft instead. Slot
// rules the scheduler refuses whatever their weight (unavailability, subject avoidance) are
// always drawn from free slots.

#include <algorithm>
#include <string>
#include <vector>

#include "synthetic_facts.hpp"
#include "synthetic_plan.hpp"

namespace vorne::bench::detail {
namespace {

using model::Constraint;
using model::ConstraintKind;
using model::Slots;

// Ids follow the order of the add calls, so moving one call renumbers every rule after it.
class Rules {
 public:
  void add(ConstraintKind kind, bool is_hard) {
    std::string id = std::to_string(list_.size() + 1);
    // Pads to four digits: the seventh rule is ctr-0007. The min keeps the unsigned subtraction
    // from wrapping once the number has five digits, so 12345 stays as it is.
    id.insert(0, 4 - std::min<std::size_t>(4, id.size()), '0');
    list_.push_back({"ctr-" + id, std::move(kind), is_hard});
  }
  std::vector<Constraint> take() { return std::move(list_); }

 private:
  std::vector<Constraint> list_;
};

// Holds only references, so all four objects must outlive it. A const Context still lets the rule
// functions draw from rng and add to rules.
struct Context {
  const Plan& plan;
  const Facts& facts;
  Rng& rng;
  Rules& rules;
};

Slots slots_of(WeekMask mask) {
  Slots slots;
  for (int day = 0; day < kDays; ++day) {
    for (int period = 0; period < kPeriods; ++period) {
      if ((mask & slot_bit(day, period)) != 0) {
        slots.push_back({static_cast<std::uint64_t>(day), static_cast<std::uint64_t>(period)});
      }
    }
  }
  return slots;
}

// A random share of 0..count-1, at least one when count is not 0.
std::vector<std::size_t> sample(std::size_t count, std::size_t share, Rng& rng) {
  std::vector<std::size_t> indices(count);
  for (std::size_t index = 0; index < count; ++index) indices[index] = index;
  rng.shuffle(indices);
  // Cutting a full shuffle gives distinct indices. With a share of 4, ten items leave two, and
  // three items leave one because 3 / 4 is 0 and is raised to 1; the outer min keeps an empty
  // range empty.
  indices.resize(std::min(count, std::max<std::size_t>(1, count / share)));
  return indices;
}

// Up to `wanted` slots drawn from the mask.
WeekMask some_slots(WeekMask mask, std::size_t wanted, Rng& rng) {
  Slots slots = slots_of(mask);
  rng.shuffle(slots);
  WeekMask chosen = 0;
  // A mask with fewer slots than wanted gives them all, and an empty one gives 0. Returning a mask
  // instead of the shuffled list lets slots_of put the choice back in week order.
  for (std::size_t index = 0; index < std::min(wanted, slots.size()); ++index) {
    chosen |= slot_bit(static_cast<int>(slots[index].day), static_cast<int>(slots[index].period));
  }
  return chosen;
}

// A morning or afternoon, teaching periods only, in which `busy` has nothing; 0 when none.
WeekMask free_half_day(WeekMask busy, Rng& rng) {
  std::vector<WeekMask> halves;
  for (int day = 0; day < kDays; ++day) {
    halves.push_back(run_mask(day, 0, 6) & teaching_mask());
    if (day != kSaturday) halves.push_back(run_mask(day, 6, 3));
  }
  // Shuffling before the search makes the first free half found a random one, not the earliest in
  // the week.
  rng.shuffle(halves);
  for (WeekMask half : halves) {
    if ((half & busy) == 0) return half;
  }
  return 0;
}

const std::string& class_id(const Context& c, std::size_t index) {
  return c.plan.classes[index].id;
}

void teacher_slot_rules(const Context& c) {
  std::size_t turn = 0;
  for (std::size_t t : sample(c.plan.teachers.size(), 4, c.rng)) {
    const WeekMask busy = c.facts.teachers[t].busy;
    if (const WeekMask half = free_half_day(busy, c.rng); half != 0) {
      // Every fourth rule added here is soft; a teacher without a free half-day does not advance
      // the count.
      c.rules.add(model::TeacherNotAvailable{teacher_id(t), slots_of(half)}, ++turn % 4 != 0);
    }
  }
  for (std::size_t t : sample(c.plan.teachers.size(), 8, c.rng)) {
    const WeekMask free = teaching_mask() & ~c.facts.teachers[t].busy;
    c.rules.add(model::TeacherAvoidSlots{teacher_id(t), slots_of(some_slots(free, 3, c.rng))},
                true);
    const std::size_t subject = c.plan.teachers[t].subject;
    c.rules.add(model::TeacherSubjectAvoidSlots{teacher_id(t), c.plan.subjects[subject].id,
                                                slots_of(some_slots(free, 2, c.rng))},
                true);
  }
  // Late Friday is disliked but not forbidden: these may well be broken.
  for (std::size_t t : sample(c.plan.teachers.size(), 10, c.rng)) {
    c.rules.add(model::TeacherAvoidSlots{teacher_id(t), slots_of(run_mask(kFriday, 7, 2))}, false);
  }
}

void teacher_class_rules(const Context& c) {
  for (const std::size_t index : sample(c.plan.lessons.size(), 30, c.rng)) {
    const Lesson& lesson = c.plan.lessons[index];
    if (!lesson.class_index) continue;
    // A slot in which the teacher has nothing at all cannot hold a meeting with this class either,
    // so the teacher's week alone is enough to make the rule hard.
    const WeekMask free = teaching_mask() & ~c.facts.teachers[lesson.teacher].busy;
    c.rules.add(model::TeacherStudentSetAvoidSlots{teacher_id(lesson.teacher),
                                                   class_id(c, *lesson.class_index),
                                                   slots_of(some_slots(free, 2, c.rng))},
                true);
  }
}

// The hour, hole and day-count limits are the planted figures themselves, with no slack: a longest
// day of 5 hours gives a limit of 5. Each group of rules takes its own sample, so one teacher can
// collect several kinds of limit or none.
void teacher_day_rules(const Context& c) {
  const std::size_t teachers = c.plan.teachers.size();
  for (std::size_t t : sample(teachers, 4, c.rng)) {
    c.rules.add(model::MaxActivitiesPerDayTeacher{teacher_id(t), c.facts.teachers[t].max_hours()},
                true);
  }
  for (std::size_t t : sample(teachers, 6, c.rng)) {
    c.rules.add(model::MaxHolesPerDayTeacher{teacher_id(t), c.facts.teachers[t].max_holes()}, true);
    c.rules.add(model::MaxConsecutiveHoursTeacher{teacher_id(t), c.facts.teachers[t].max_run()},
                true);
  }
  for (std::size_t t : sample(teachers, 6, c.rng)) {
    const Week& week = c.facts.teachers[t];
    c.rules.add(model::TeacherMaxDaysPerWeek{teacher_id(t), week.days_worked()}, true);
    c.rules.add(model::MinActivitiesPerDayTeacher{teacher_id(t), week.min_hours_on_worked_days()},
                true);
  }
  for (std::size_t t : sample(teachers, 5, c.rng)) {
    const Week& week = c.facts.teachers[t];
    bool spaced = true;
    for (int day = 0; day < kDays; ++day) spaced = spaced && !week.has_short_gap(day);
    c.rules.add(model::MinGapsBetweenActivitiesTeacher{teacher_id(t), 1}, spaced);
  }
  for (std::size_t t : sample(teachers, 6, c.rng)) {
    int first = kPeriods;
    for (int day = 0; day < kDays; ++day) {
      for (int period = kPeriods - 1; period >= 0; --period) {
        if ((c.facts.teachers[t].busy & slot_bit(day, period)) != 0)
          first = std::min(first, period);
      }
    }
    // First periods of 2 on one day and 1 on another give a start of 1. A start of 0 would forbid
    // nothing, and kPeriods means no lesson was found, so neither gives a rule.
    if (first > 0 && first < kPeriods) {
      c.rules.add(model::TeacherStartsAtPeriod{teacher_id(t), static_cast<std::uint64_t>(first)},
                  true);
    }
  }
  for (std::size_t t : sample(teachers, 5, c.rng)) {
    int lowest = kDays, highest = -1;
    for (int day = 0; day < kDays; ++day) {
      if (c.facts.teachers[t].hours(day) == 0) continue;
      lowest = std::min(lowest, day);
      highest = day;
    }
    const auto span = static_cast<std::uint32_t>(highest - lowest + 1);
    // Work on days 1, 2 and 3 spans three days and counts three, so the rule is hard. Days 0, 1
    // and 3 span four but count three, so the gap makes it soft.
    const bool unbroken = span == c.facts.teachers[t].days_worked();
    c.rules.add(model::TeacherConsecutiveDays{teacher_id(t), span}, unbroken);
  }
}

// A class's holes and shortest day, as both the scheduler (with the lessons of its option groups)
// and the report (with the lessons that name it) measure them.
std::uint32_t most_class_holes(const Context& c, std::size_t k) {
  // The larger count satisfies both measures: with 1 hole in one and 2 in the other, a limit of 1
  // would already be broken. For the shortest day below it is the smaller figure that both reach.
  return std::max(c.facts.classes[k].max_holes(), c.facts.named_classes[k].max_holes());
}
std::uint32_t class_least_hours(const Context& c, std::size_t k) {
  return std::min(c.facts.classes[k].min_hours_on_worked_days(),
                  c.facts.named_classes[k].min_hours_on_worked_days());
}

void class_rules(const Context& c) {
  const std::size_t classes = c.plan.classes.size();
  for (std::size_t k : sample(classes, 3, c.rng)) {
    const Week& week = c.facts.classes[k];
    c.rules.add(model::MaxActivitiesPerDayStudentSet{class_id(c, k), week.max_hours()}, true);
    c.rules.add(model::MaxHolesPerDayStudentSet{class_id(c, k), most_class_holes(c, k)}, true);
  }
  for (std::size_t k : sample(classes, 4, c.rng)) {
    const Week& week = c.facts.classes[k];
    c.rules.add(model::StudentSetMaxDaysPerWeek{class_id(c, k), week.days_worked()}, true);
    c.rules.add(model::MinActivitiesPerDayStudentSet{class_id(c, k), class_least_hours(c, k)},
                true);
    c.rules.add(model::MaxConsecutiveHoursStudentSet{class_id(c, k), week.max_run()}, true);
  }
  for (std::size_t k : sample(classes, 5, c.rng)) {
    const WeekMask free = c.plan.classes[k].allowed & ~c.facts.classes[k].busy;
    c.rules.add(model::StudentSetNotAvailable{class_id(c, k), slots_of(some_slots(free, 2, c.rng))},
                true);
    c.rules.add(model::StudentSetAvoidSlots{class_id(c, k), slots_of(some_slots(free, 2, c.rng))},
                true);
    // Written without looking at the timetable, so it has to be soft: the class may have a lesson
    // in that slot.
    c.rules.add(model::StudentSetAvoidSlots{class_id(c, k), slots_of(slot_bit(kSaturday, 0))},
                false);
  }
}

// Two courses of one class that the timetable already keeps on different days.
void not_same_day_rules(const Context& c) {
  for (std::size_t k : sample(c.plan.classes.size(), 4, c.rng)) {
    std::vector<std::size_t> own;
    for (std::size_t index = 0; index < c.plan.lessons.size(); ++index) {
      if (c.plan.lessons[index].class_index == k) own.push_back(index);
    }
    c.rng.shuffle(own);
    for (std::size_t a = 0; a < own.size(); ++a) {
      // Earlier pairs have been tried, so the search starts after a. Courses on days 0 and 2 and
      // on days 1 and 3 share no day and qualify; a second course on days 1 and 2 would not.
      const auto b = std::find_if(
          own.begin() + static_cast<std::ptrdiff_t>(a) + 1, own.end(), [&](std::size_t other) {
            return (c.facts.lesson_days[own[a]] & c.facts.lesson_days[other]) == 0;
          });
      if (b == own.end()) continue;
      c.rules.add(model::ActivitiesNotSameDay{c.plan.lessons[own[a]].id, c.plan.lessons[*b].id},
                  true);
      break;
    }
  }
}

void room_rules(const Context& c) {
  for (const RoomInfo& room : c.plan.rooms) {
    // The draw happens for home rooms only. Swapping the two conditions would use up random
    // numbers for the other rooms too and change what the same seed draws afterwards.
    if (room.use == RoomUse::Home && !c.rng.chance(1, 8)) continue;
    if (const WeekMask half = free_half_day(room.busy, c.rng); half != 0) {
      c.rules.add(model::RoomNotAvailable{room.id, slots_of(half)}, true);
    }
  }
}

void subject_rules(const Context& c) {
  for (const SubjectInfo& subject : c.plan.subjects) {
    const WeekMask avoided = subject.forbidden & teaching_mask();
    if (subject.room_use == RoomUse::SportsGround) {
      c.rules.add(model::SubjectAvoidSlots{subject.id, slots_of(avoided)}, true);
    }
  }
  for (std::size_t s = 0; s < c.plan.subjects.size(); ++s) {
    const SubjectInfo& subject = c.plan.subjects[s];
    if (!subject.meeting_day) continue;
    // The teachers of a subject teach nothing else here, so the subject's free day is theirs.
    bool free = true;
    for (std::size_t t = 0; t < c.plan.teachers.size(); ++t) {
      if (c.plan.teachers[t].subject == s && c.facts.teachers[t].hours(*subject.meeting_day) > 0) {
        free = false;
      }
    }
    // One teacher of the subject with an hour on that day makes the rule soft instead of dropping
    // it.
    c.rules.add(model::SubjectTeachersDayOff{{subject.id},
                                             static_cast<std::uint64_t>(*subject.meeting_day)},
                free);
  }
  for (std::size_t s = 0; s < c.plan.subjects.size(); ++s) {
    int last = -1;
    for (int period = 0; period < kPeriods; ++period) {
      for (int day = 0; day < kDays; ++day) {
        if ((c.facts.subjects[s] & slot_bit(day, period)) != 0) last = period;
      }
    }
    // The bound is exclusive, hence the + 1 below: a subject last taught in period 4 gets a bound
    // of 5. A subject that is never taught gets no rule, nor does one that reaches the last
    // period, where the bound would exclude nothing.
    if (last >= 0 && last + 1 < kPeriods) {
      c.rules.add(model::SubjectOnlyBeforePeriod{c.plan.subjects[s].id,
                                                 static_cast<std::uint64_t>(last + 1)},
                  true);
    }
  }
  // Not checked against the timetable, so soft. Period 6 is where free_half_day starts the
  // afternoon.
  c.rules.add(model::SubjectOnlyBeforePeriod{"mat-maths", 6}, false);
}

void school_rules(const Context& c) {
  c.rules.add(model::DayEndsAfterPeriod{kSaturday, kLastSaturdayPeriod}, true);
  c.rules.add(model::AllClassesAvoidSlots{slots_of(slot_bit(kFriday, kFreeFridayPeriod))}, true);
  std::uint32_t days_off = kDays, class_holes = 0;
  for (const Week& week : c.facts.teachers)
    days_off = std::min(days_off, kDays - week.days_worked());
  for (std::size_t k = 0; k < c.facts.classes.size(); ++k) {
    class_holes = std::max(class_holes, most_class_holes(c, k));
  }
  // The teacher who works the most days sets the figure. If that teacher has no day off, the rule
  // still asks for one, but soft.
  c.rules.add(model::AllTeachersMinDaysOff{std::max<std::uint32_t>(days_off, 1)}, days_off >= 1);
  c.rules.add(model::AllTeachersMinHoursPerDay{2}, false);
  c.rules.add(model::AllTeachersMaxHolesPerDay{2}, false);
  c.rules.add(model::AllClassesMaxHolesPerDay{class_holes}, true);
  c.rules.add(model::AllClassesMaxHolesPerDay{1}, false);
}

// Whether no teacher meets one class in two different courses on one day.
bool teachers_meet_classes_once_a_day(const Plan& plan) {
  for (std::size_t a = 0; a < plan.lessons.size(); ++a) {
    for (std::size_t b = a + 1; b < plan.lessons.size(); ++b) {
      const Lesson& first = plan.lessons[a];
      const Lesson& second = plan.lessons[b];
      if (first.teacher != second.teacher) continue;
      std::vector<std::size_t> shared = lesson_classes(plan, first);
      const std::vector<std::size_t> others = lesson_classes(plan, second);
      const bool meet = std::any_of(shared.begin(), shared.end(), [&](std::size_t k) {
        return std::find(others.begin(), others.end(), k) != others.end();
      });
      if (!meet) continue;
      // A pair counts only when it shares both a class and a day: two courses for class 3, one on
      // days 0 and 2 and the other on day 2, make the answer false.
      for (int day : first.days) {
        if (std::find(second.days.begin(), second.days.end(), day) != second.days.end()) {
          return false;
        }
      }
    }
  }
  return true;
}

void block_rules(const Context& c) {
  c.rules.add(model::TeacherSameClassOncePerDay{}, teachers_meet_classes_once_a_day(c.plan));
  int earliest_single = kPeriods;
  for (const Lesson& lesson : c.plan.lessons) {
    for (std::size_t block = 0; block < lesson.durations.size(); ++block) {
      if (lesson.durations[block] == 1)
        earliest_single = std::min(earliest_single, lesson.periods[block]);
    }
  }
  // If the earliest single hour starts at period 2, the rule is hard from 2. If one starts at
  // period 0, or there are none at all, it falls back to period 1 and is soft.
  const bool holds = earliest_single > 0 && earliest_single < kPeriods;
  c.rules.add(
      model::OneHourBlocksFromPeriod{holds ? static_cast<std::uint64_t>(earliest_single) : 1},
      holds);
}

}  // namespace

// The plan must already be planted: gather_facts measures its timetable once, and the rule
// functions read those figures.
std::vector<model::Constraint> derive_constraints(const Plan& plan, Rng& rng) {
  const Facts facts = gather_facts(plan);
  Rules rules;
  const Context context{plan, facts, rng, rules};
  // The order of these calls is part of the result. They draw from one random stream and share one
  // numbering, so a swap changes both the picks and the ids for a given seed.
  school_rules(context);
  subject_rules(context);
  room_rules(context);
  teacher_slot_rules(context);
  teacher_class_rules(context);
  teacher_day_rules(context);
  class_rules(context);
  not_same_day_rules(context);
  block_rules(context);
  return rules.take();
}

}  // namespace vorne::bench::detail
