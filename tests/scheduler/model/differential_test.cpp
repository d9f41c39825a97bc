// The fast feasibility test against the literal reference, on random schools and on the shared
// fixture, with places and removals interleaved (some forced without a test, as locks are).

#include <gtest/gtest.h>

#include <random>

#include "reference_feasibility.hpp"
#include "scheduler/scheduler.hpp"
#include "school_builder.hpp"

namespace vorne::scheduler::testing {
namespace {

using model::StudentSetLevel;

// One seeded engine feeds all the choices made through it, so adding, removing or reordering a
// draw changes everything that follows for the same seed.
class Draw {
 public:
  explicit Draw(std::uint64_t seed) : engine_(seed) {}
  // The result lies in 0 to bound - 1. The bound must be at least 1, because with 0 the
  // subtraction wraps to the largest 64-bit value.
  std::uint64_t below(std::uint64_t bound) {
    return std::uniform_int_distribution<std::uint64_t>(0, bound - 1)(engine_);
  }
  bool chance(int percent) { return below(100) < static_cast<std::uint64_t>(percent); }
  template <class T>
  const T& pick(const std::vector<T>& items) {
    // The list must not be empty, since below needs a bound of at least 1.
    return items[below(items.size())];
  }

 private:
  std::mt19937_64 engine_;
};

// Gives 0 to 5 slots, possibly repeated. Both bounds reach one past the grid: with 5 days a slot
// can name day 5, which does not exist, and both models have to treat it alike.
model::Slots random_slots(Draw& draw, std::size_t days, std::size_t periods) {
  model::Slots slots;
  for (std::uint64_t i = draw.below(6); i > 0; --i)
    slots.push_back({draw.below(days + 1), draw.below(periods + 1)});
  return slots;
}

model::ConstraintKind random_rule(Draw& draw, const std::vector<std::string>& teachers,
                                  const std::vector<std::string>& sets,
                                  const std::vector<std::string>& activities, std::size_t days,
                                  std::size_t periods) {
  // The teacher, set, slots and small number are drawn before the switch, whether or not the
  // chosen rule uses them.
  const auto t = draw.pick(teachers);
  const auto s = draw.pick(sets);
  const auto slots = random_slots(draw, days, periods);
  // The value is 0 to 4 and each case shifts it into its own range: small + 2 gives 2 to 6, small
  // % 3 gives 0 to 2. Limits of 0 are kept in several rules as an edge case.
  const auto small = static_cast<std::uint32_t>(draw.below(5));
  switch (draw.below(28)) {
    case 0:
      return model::TeacherNotAvailable{t, slots};
    case 1:
      return model::StudentSetNotAvailable{s, slots};
    case 2:
      return model::RoomNotAvailable{"r" + std::to_string(draw.below(4)), slots};
    case 3:
      return model::SubjectAvoidSlots{draw.chance(50) ? "maths" : "svt", slots};
    case 4:
      return model::MaxActivitiesPerDayTeacher{t, small + 2};
    case 5:
      return model::MaxActivitiesPerDayStudentSet{s, small + 1};
    case 6:
      return model::MinGapsBetweenActivitiesTeacher{t, small % 3};
    case 7:
      return model::MaxHolesPerDayTeacher{t, small % 3};
    case 8:
      return model::MaxHolesPerDayStudentSet{s, small % 3};
    case 9:
      return model::TeacherMaxDaysPerWeek{t, small};
    case 10:
      return model::StudentSetMaxDaysPerWeek{s, small + 1};
    case 11:
      return model::MaxConsecutiveHoursTeacher{t, small + 1};
    case 12:
      return model::MaxConsecutiveHoursStudentSet{s, small + 1};
    case 13:
      return model::TeacherAvoidSlots{t, slots};
    case 14:
      return model::StudentSetAvoidSlots{s, slots};
    case 15:
      // Both picks come from the same list, so the rule can pair an activity with itself.
      return model::ActivitiesNotSameDay{draw.pick(activities), draw.pick(activities)};
    case 16:
      return model::TeacherConsecutiveDays{t, small};
    case 17:
      return model::TeacherSameClassOncePerDay{};
    case 18:
      return model::OneHourBlocksFromPeriod{draw.below(periods)};
    case 19:
      return model::SubjectTeachersDayOff{{"svt"}, draw.below(days)};
    case 20:
      return model::DayEndsAfterPeriod{draw.below(days), draw.below(periods)};
    case 21:
      return model::AllClassesAvoidSlots{slots};
    case 22:
      return model::TeacherStartsAtPeriod{t, draw.below(3)};
    case 23:
      // The limit is the length of the day or one or two periods less. random_school has at least
      // 7 periods, so this cannot wrap below zero.
      return model::SubjectOnlyBeforePeriod{"maths", periods - draw.below(3)};
    case 24:
      return model::AllTeachersMaxHolesPerDay{small % 3};
    case 25:
      return model::TeacherSubjectAvoidSlots{t, draw.chance(50) ? "maths" : "svt", slots};
    case 26:
      return model::TeacherStudentSetAvoidSlots{t, s, slots};
    default:
      // Takes the value 27, the last one below(28) can give. A further case needs a higher bound
      // in the switch, or it is never drawn.
      return model::AllClassesMaxHolesPerDay{small % 3};
  }
}

// Builds a small school full of awkward input: a teacher the school does not know, two groups that
// overlap in c1, a repeated activity id and activities without sets. The seed decides the grid
// size, the activities and the rules, while teachers, sets and rooms stay fixed.
model::Institution random_school(std::uint64_t seed) {
  Draw draw(seed);
  const std::size_t days = 5 + draw.below(2);
  const std::size_t periods = 7 + draw.below(4);
  SchoolBuilder school;
  school.grid(days, periods, {3}).vacation("matin", {{0, 0}, {0, 1}, {1, 0}, {2, 2}, {3, 0}});
  // The unknown teacher must stay last, because the loop below stops one short of the end and so
  // never adds it. Lessons and rules can still name it.
  const std::vector<std::string> teachers{"t0", "t1", "t2", "t3", "t4", "inconnu"};
  for (std::size_t i = 0; i + 1 < teachers.size(); ++i)
    school.teacher(teachers[i], {i % 2 ? "svt" : "maths"});
  for (int c = 0; c < 6; ++c)
    school.set("c" + std::to_string(c), StudentSetLevel::Class, {},
               c == 5 ? std::optional<std::string>("matin") : std::nullopt);
  school.set("g0", StudentSetLevel::Group, {"c0", "c1"})
      .set("g1", StudentSetLevel::Group, {"c1", "c2"});
  school.set("y6", StudentSetLevel::Year).set("s0", StudentSetLevel::Subgroup);
  for (int r = 0; r < 4; ++r)
    school.room("r" + std::to_string(r), r < 2 ? "Salle " + std::to_string(r) : "Labo");
  const std::vector<std::string> sets{"c0", "c1", "c2", "c3", "c4", "c5", "g0", "g1", "y6", "s0"};
  std::vector<std::string> activity_ids;
  for (int a = 0; a < 18; ++a) {
    // Two activities share an id on purpose: they share their days too.
    activity_ids.push_back(a == 17 ? "a0" : "a" + std::to_string(a));
    auto activity = lesson(activity_ids.back(), {draw.pick(teachers)}, {draw.pick(sets)}, {});
    // The second teacher can be the same as the first.
    if (draw.chance(20)) activity.teacher_ids.push_back(draw.pick(teachers));
    if (draw.chance(15)) activity.student_set_ids.push_back(draw.pick(sets));
    // This also drops a set added just above, leaving the activity with no students at all.
    if (draw.chance(20)) activity.student_set_ids.clear();
    activity.subject_id = draw.chance(50) ? "maths" : "svt";
    // The count is drawn once, so an activity gets 0 to 3 blocks of 1 to 3 periods each.
    for (auto b = draw.below(4); b > 0; --b) {
      activity.blocks.push_back(block(static_cast<std::uint32_t>(draw.below(3) + 1),
                                      static_cast<model::BlockRelation>(draw.below(3))));
    }
    if (draw.chance(30)) activity.option_group_id = draw.chance(70) ? "og-a" : "og-b";
    if (draw.chance(30)) activity.room_id = "r" + std::to_string(draw.below(4));
    if (draw.chance(30)) activity.preferred_room_ids = {"r2", "r3"};
    school.activity(activity);
  }
  // Adds 8 to 19 rules, about three in four of them hard. Several can limit the same teacher or
  // set, so the models must also agree on how rules combine.
  for (auto c = 8 + draw.below(12); c > 0; --c) {
    school.rule(random_rule(draw, teachers, sets, activity_ids, days, periods), draw.chance(75));
  }
  return school.build();
}

// Keeps what is needed to take a block out of both models again. The activity is a position and
// not an id, since ids can repeat, and the room stays an id because the reference works with ids.
struct Placed {
  std::size_t activity;
  std::uint32_t duration;
  std::uint64_t day, period;
  std::optional<std::string> room, group;
};

// Runs `operations` random steps and fails with the seed at the first disagreement.
void run_differential(const model::Institution& project, std::uint64_t seed, int queries) {
  SchedulingModel fast = build_scheduling_model(project);
  ReferenceModel reference = build_reference_model(project);
  Draw draw(seed);
  std::vector<Placed> placed;
  // The empty entry lets a query pass no room.
  const std::vector<std::optional<std::string>> rooms = [&] {
    std::vector<std::optional<std::string>> list{std::nullopt};
    for (const auto& room : project.rooms) list.push_back(room.id);
    return list;
  }();
  // There is one entry per activity, so a group that many activities share is picked more often.
  std::vector<std::optional<std::string>> groups{std::nullopt};
  for (const auto& activity : project.activities) groups.push_back(activity.option_group_id);
  const std::uint64_t days = project.time_grid.days.size();
  const std::uint64_t periods = project.time_grid.periods.size();
  // Only queries count towards the total; a removal step leaves the counter as it is.
  for (int asked = 0; asked < queries;) {
    if (!placed.empty() && draw.chance(12)) {
      const std::size_t chosen = draw.below(placed.size());
      // The copy comes first because the next line overwrites this element with the last one. The
      // order of the list does not matter, so nothing needs to be shifted.
      const Placed gone = placed[chosen];
      placed[chosen] = placed.back();
      placed.pop_back();
      const auto& activity = project.activities[gone.activity];
      // The removal must repeat the duration, slot and room of the placement, or the two models
      // would no longer hold the same timetable. The option group is not needed here.
      unplace_occurrence(fast, fast.activity(gone.activity), gone.duration, gone.day, gone.period,
                         gone.room ? fast.room_index(*gone.room) : kNone);
      reference_unplace(reference, activity, gone.duration, gone.day, gone.period, gone.room);
      continue;
    }
    // Day and period can be one past the grid, and a block of up to 3 periods can run over the end
    // of the day, so refusals at the edges are compared too.
    Placed q{draw.below(project.activities.size()),
             static_cast<std::uint32_t>(draw.below(3) + 1),
             draw.below(days + 1),
             draw.below(periods + 1),
             draw.pick(rooms),
             std::nullopt};
    const auto& activity = project.activities[q.activity];
    // The query usually passes the activity's own option group, and otherwise one that may belong
    // to another activity or be empty.
    q.group = draw.chance(70) ? activity.option_group_id : draw.pick(groups);
    const Index room = q.room ? fast.room_index(*q.room) : kNone;
    const bool fast_answer = can_place(fast, fast.activity(q.activity), q.duration, q.day, q.period,
                                       room, fast.group_index(q.group));
    const bool reference_answer =
        reference_can_place(reference, activity, q.duration, q.day, q.period, q.room, q.group);
    // A failed ASSERT_EQ leaves only this function, so the remaining seeds of the calling test
    // still run.
    ASSERT_EQ(fast_answer, reference_answer)
        << "seed " << seed << ", query " << asked << ": activity " << activity.id << " day "
        << q.day << " period " << q.period << " duration " << q.duration;
    ++asked;
    // About one query in 25 is placed even if refused, which creates timetables that already break
    // rules. A zero block mask is left out, so a forced block is one for which the grid gives a
    // mask.
    const bool forced = draw.chance(4) && fast.block_mask(q.day, q.period, q.duration) != 0;
    if ((fast_answer && draw.chance(35)) || forced) {
      place_occurrence(fast, fast.activity(q.activity), q.duration, q.day, q.period, room,
                       fast.group_index(q.group));
      reference_place(reference, activity, q.duration, q.day, q.period, q.room, q.group);
      placed.push_back(q);
    }
  }
}

TEST(FeasibilityDifferential, AgreesWithReferenceOnRandomSchools) {
  for (std::uint64_t seed : {11u, 12u, 13u, 14u, 15u, 16u}) {
    // The multiplied seed gives the queries another random sequence than the one that built the
    // school: 11 becomes 87109.
    run_differential(random_school(seed), seed * 7919, 12000);
  }
}

TEST(FeasibilityDifferential, AgreesWithReferenceOnFixtureProject) {
  run_differential(fixture_project(), 424242, 12000);
}

TEST(FeasibilityDifferential, AgreesAfterOccupancyReset) {
  const auto project = random_school(99);
  SchedulingModel model = build_scheduling_model(project);
  // Placed without asking can_place, only to leave something for the reset to remove.
  place_occurrence(model, model.activity(0), 2, 0, 0, kNone, kNone);
  model.reset_occupancy();
  // Nothing is ever placed in the reference, so the reset model has to answer like one that was
  // never used.
  const auto reference = build_reference_model(project);
  for (std::size_t a = 0; a < project.activities.size(); ++a) {
    // Periods 0 to 7 fit the day of 8 or more periods; with 7, the last query lies outside the
    // grid and both must refuse it.
    for (std::uint64_t period = 0; period < 8; ++period) {
      EXPECT_EQ(can_place(model, model.activity(a), 1, 1, period, kNone, kNone),
                reference_can_place(reference, project.activities[a], 1, 1, period, {}, {}));
    }
  }
}

}  // namespace
}  // namespace vorne::scheduler::testing
