// Planting the timetable: lessons are placed one unit at a time (a unit is one lesson, or the
// synchronised lessons of an option group), most constrained first, and each unit is given the
// busiest teacher of its subject who can still take it, or a new teacher. Teachers are thus
// chosen around the timetable, which is what lets a greedy pass fill a dense school.

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "synthetic_plan.hpp"

namespace vorne::bench::detail {
namespace {

// Turns a laid-out plan into a timetable in one forward pass that never takes back a planted unit.
// plant_timetable runs a Planter: plant_all walks the ordered units, plant_unit tries teachers for
// each, try_place seeks a slot for every block on a draft, and commit copies a complete draft to
// lessons, teachers and rooms. Occupancy is kept as week masks, in the plan for teachers and rooms
// and in class_busy_ for classes. Locks are drawn last because they index the arrays that commit
// sizes.
constexpr std::size_t kNewTeacher = std::numeric_limits<std::size_t>::max();
constexpr std::size_t kTeacherChoices = 4;  // existing teachers tried per lesson of a unit

std::uint32_t max_teacher_hours(SchoolKind kind) {
  switch (kind) {
    case SchoolKind::Cem:
      return 21;
    case SchoolKind::Lycee:
      return 16;
    case SchoolKind::Mixte:
      return 18;
  }
  return 18;
}

// Indexed by the lesson's own block number, not by the order of placement, so commit can copy the
// vectors straight into the lessons.
struct Draft {  // a unit's blocks while they are being placed
  std::vector<int> days, periods;
  std::vector<std::vector<std::size_t>> rooms;  // per lesson of the unit, per block
};

class Planter {
 public:
  Planter(Plan& plan, Rng& rng) : plan_(plan), rng_(rng), class_busy_(plan.classes.size(), 0) {}

  // Stops at the first unit that fits nowhere. The units planted before it keep their slots and
  // teachers in the plan, so after false the plan is half filled.
  bool plant_all() {
    for (const std::vector<std::size_t>& unit : units_by_priority()) {
      if (!plant_unit(unit)) return false;
    }
    return true;
  }

 private:
  std::vector<std::vector<std::size_t>> units_by_priority() {
    std::vector<std::vector<std::size_t>> units;
    for (std::size_t index = 0; index < plan_.lessons.size(); ++index) {
      const Lesson& lesson = plan_.lessons[index];
      // Only the last unit is compared, so the lessons of an option group must stand next to each
      // other in plan.lessons; a lesson between them would split the group into units planted at
      // different times.
      if (lesson.option_group_id && !units.empty() &&
          plan_.lessons[units.back().front()].option_group_id == lesson.option_group_id) {
        units.back().push_back(index);
      } else {
        units.push_back({index});
      }
    }
    // The stable sort below keeps this random order among units of equal priority, so a new
    // attempt with other draws plants them in another order.
    rng_.shuffle(units);
    auto priority = [this](const std::vector<std::size_t>& unit) {
      const Lesson& lesson = plan_.lessons[unit.front()];
      const auto longest = *std::max_element(lesson.durations.begin(), lesson.durations.end());
      // Arrays compare from left to right and the smallest goes first. A two-lesson unit starts
      // with 0 and leads; then a lesson with a room pool and a two-hour block, {1, 0, -2},
      // precedes one in a fixed room, {1, 1, -2}.
      return std::array<int, 3>{unit.size() > 1 ? 0 : 1, lesson.room_pool.empty() ? 1 : 0,
                                -static_cast<int>(longest)};
    };
    std::stable_sort(units.begin(), units.end(),
                     [&](const auto& a, const auto& b) { return priority(a) < priority(b); });
    return units;
  }

  std::vector<std::size_t> teacher_choices(const Lesson& lesson) const {
    std::uint32_t hours = 0;
    for (std::uint32_t duration : lesson.durations) hours += duration;
    std::vector<std::size_t> choices;
    for (std::size_t t = 0; t < plan_.teachers.size(); ++t) {
      const TeacherInfo& teacher = plan_.teachers[t];
      // A lesson is never split between teachers, so all its hours must fit: with a maximum of 21,
      // a teacher at 17 can take 4 more hours and one at 18 cannot.
      if (teacher.subject == lesson.subject && teacher.hours + hours <= teacher.max_hours) {
        choices.push_back(t);
      }
    }
    // Busiest first, so that teachers fill up before new ones are hired.
    std::stable_sort(choices.begin(), choices.end(), [this](std::size_t a, std::size_t b) {
      return plan_.teachers[a].hours > plan_.teachers[b].hours;
    });
    if (choices.size() > kTeacherChoices) choices.resize(kTeacherChoices);
    // Added after the cut to kTeacherChoices, so hiring remains possible however many teachers
    // qualify, and is tried last.
    choices.push_back(kNewTeacher);
    return choices;
  }

  bool plant_unit(const std::vector<std::size_t>& unit) {
    const std::vector<std::size_t> first = teacher_choices(plan_.lessons[unit.front()]);
    const std::vector<std::size_t> second =
        unit.size() > 1 ? teacher_choices(plan_.lessons[unit[1]]) : std::vector{kNewTeacher};
    for (std::size_t a : first) {
      // The second teacher varies fastest, so a pair of two new teachers is the last one tried.
      // For a single lesson the inner loop runs once and b is ignored.
      for (std::size_t b : second) {
        std::vector<std::size_t> teachers = {a};
        if (unit.size() > 1) teachers.push_back(b);
        if (try_place(unit, teachers)) return true;
        if (unit.size() == 1) break;
      }
    }
    return false;
  }

  WeekMask teacher_busy(std::size_t teacher) const {
    return teacher == kNewTeacher ? 0 : plan_.teachers[teacher].busy;
  }

  // The lead lesson's classes and durations stand for the whole unit, whose lessons share each
  // slot. On failure class_busy_ is put back as it was, and nothing else has been written.
  bool try_place(const std::vector<std::size_t>& unit, const std::vector<std::size_t>& teachers) {
    const Lesson& lead = plan_.lessons[unit.front()];
    const std::vector<std::size_t> classes = lesson_classes(plan_, lead);
    WeekMask blocked = 0, allowed = teaching_mask();
    for (std::size_t c : classes) {
      blocked |= class_busy_[c];
      allowed &= plan_.classes[c].allowed;
    }
    for (std::size_t index : unit)
      blocked |= plan_.subjects[plan_.lessons[index].subject].forbidden;
    for (std::size_t teacher : teachers) blocked |= teacher_busy(teacher);

    std::vector<std::size_t> order(lead.durations.size());
    for (std::size_t block = 0; block < order.size(); ++block) order[block] = block;
    // Longest blocks go first, since long free runs are the scarcest; order holds block numbers,
    // so the durations themselves stay in place.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return lead.durations[a] > lead.durations[b];
    });
    Draft draft{
        std::vector<int>(order.size()), std::vector<int>(order.size()),
        std::vector<std::vector<std::size_t>>(unit.size(), std::vector<std::size_t>(order.size()))};
    std::vector<WeekMask> saved;
    for (std::size_t c : classes) saved.push_back(class_busy_[c]);
    WeekMask taken = 0;
    unsigned used_days = 0;
    for (std::size_t block : order) {
      if (!place_block(unit, classes, blocked | taken, allowed, used_days, block, draft)) {
        for (std::size_t i = 0; i < classes.size(); ++i) class_busy_[classes[i]] = saved[i];
        return false;
      }
      const WeekMask covered = run_mask(draft.days[block], draft.periods[block],
                                        static_cast<int>(lead.durations[block]));
      taken |= covered;
      // Closes the day to the lesson's other blocks, so each block gets a day of its own.
      used_days |= 1u << draft.days[block];
      // Seen by the day-load check of the unit's next blocks; restored if the unit fails.
      for (std::size_t c : classes) class_busy_[c] |= covered;
    }
    commit(unit, classes, teachers, draft, taken);
    return true;
  }

  // The free room of a unit's lesson for the covered slots, or none.
  std::optional<std::size_t> free_room(const Lesson& lesson, WeekMask covered) const {
    if (lesson.fixed_room) {
      if ((plan_.rooms[*lesson.fixed_room].busy & covered) != 0) return std::nullopt;
      return lesson.fixed_room;
    }
    // The first free room in pool order wins, so earlier rooms fill up first. A lesson with
    // neither a fixed room nor a pool gets none and cannot be placed.
    for (std::size_t room : lesson.room_pool) {
      if ((plan_.rooms[room].busy & covered) == 0) return room;
    }
    return std::nullopt;
  }

  bool place_block(const std::vector<std::size_t>& unit, const std::vector<std::size_t>& classes,
                   WeekMask blocked, WeekMask allowed, unsigned used_days, std::size_t block,
                   Draft& draft) {
    const int duration = static_cast<int>(plan_.lessons[unit.front()].durations[block]);
    std::uint64_t best_key = std::numeric_limits<std::uint64_t>::max();
    for (int day = 0; day < kDays; ++day) {
      if ((used_days >> day) & 1u) continue;
      // The bound keeps a block inside its day: a two-hour block starts at period 7 at the latest,
      // as from period 8 its second bit would be the next day's first slot.
      for (int period = 0; period + duration <= kPeriods; ++period) {
        const WeekMask covered = run_mask(day, period, duration);
        if ((covered & ~allowed) != 0 || (covered & blocked) != 0) continue;
        const auto key = slot_key(classes, covered, day, duration);
        // Tested before the rooms, so rooms are searched only for a slot that would beat the best
        // one so far.
        if (!key || *key >= best_key) continue;
        std::vector<std::size_t> rooms;
        for (std::size_t index : unit) {
          const std::optional<std::size_t> room = free_room(plan_.lessons[index], covered);
          if (!room) break;
          rooms.push_back(*room);
        }
        // A short list means that some lesson of the unit found no room, so the slot is dropped
        // for all of them.
        if (rooms.size() != unit.size()) continue;
        best_key = *key;
        draft.days[block] = day;
        draft.periods[block] = period;
        for (std::size_t lesson = 0; lesson < unit.size(); ++lesson) {
          draft.rooms[lesson][block] = rooms[lesson];
        }
      }
    }
    return best_key != std::numeric_limits<std::uint64_t>::max();
  }

  // Lighter days first and lessons next to the class's others, so that days stay compact.
  std::optional<std::uint64_t> slot_key(const std::vector<std::size_t>& classes, WeekMask covered,
                                        int day, int duration) {
    std::uint64_t load = 0;
    for (std::size_t c : classes) {
      const auto hours = static_cast<std::uint64_t>(popcount(class_busy_[c] & day_mask(day)));
      // Every class of the audience must stay within the daily limit: 5 hours plus a two-hour
      // block makes 7 and passes, 6 plus 2 is refused.
      if (hours + static_cast<std::uint64_t>(duration) > kMaxClassHoursPerDay) return std::nullopt;
      load = std::max(load, hours);
    }
    // The day's mask cuts off bits shifted over midnight; without it the last period of one day
    // would count as next to the first period of the following day.
    const WeekMask neighbours = ((covered << 1) | (covered >> 1)) & day_mask(day);
    const bool beside = (neighbours & class_busy_[classes.front()]) != 0;
    // The three terms do not overlap, so they rank in turn. With a load of 2, a slot beside
    // another lesson scores 2048 to 2559 and a detached one 2560 to 3071, while a load of 3 starts
    // at 3072; the draw only settles ties.
    return load * 1024 + (beside ? 0 : 512) + rng_.below(512);
  }

  void commit(const std::vector<std::size_t>& unit, const std::vector<std::size_t>& classes,
              const std::vector<std::size_t>& teachers, const Draft& draft, WeekMask taken) {
    for (std::size_t c : classes) class_busy_[c] |= taken;
    for (std::size_t position = 0; position < unit.size(); ++position) {
      Lesson& lesson = plan_.lessons[unit[position]];
      std::size_t teacher = teachers[position];
      if (teacher == kNewTeacher) {
        // The new index is the size before the push. Teachers are referred to by index because
        // this push can move the whole vector.
        teacher = plan_.teachers.size();
        plan_.teachers.push_back({lesson.subject, max_teacher_hours(plan_.kind)});
      }
      lesson.teacher = teacher;
      lesson.days = draft.days;
      lesson.periods = draft.periods;
      lesson.rooms = draft.rooms[position];
      lesson.locked.assign(lesson.durations.size(), false);
      for (std::size_t block = 0; block < lesson.durations.size(); ++block) {
        // block_mask reads the planted start from the lesson, so days and periods must be assigned
        // before this loop.
        const WeekMask covered = block_mask(lesson, block);
        plan_.teachers[teacher].busy |= covered;
        plan_.teachers[teacher].hours += lesson.durations[block];
        plan_.rooms[lesson.rooms[block]].busy |= covered;
      }
    }
  }

  Plan& plan_;
  Rng& rng_;
  // One mask per class, sized when the Planter is built, so the plan's classes must be complete by
  // then. During try_place it also holds the tentative blocks, which slot_key counts.
  std::vector<WeekMask> class_busy_;
};

}  // namespace

// A few sessions outside option groups are locked where they were planted, as a school locks
// the sessions it does not want moved.
void lock_some_blocks(Plan& plan, Rng& rng) {
  std::size_t blocks = 0;
  for (const Lesson& lesson : plan.lessons) blocks += lesson.durations.size();
  // One block in forty, but at least three: 200 blocks give 5, and 80 give 3 instead of 2.
  const std::size_t wanted = std::max<std::size_t>(3, blocks / 40);
  // The cap on tries ends the loop when few blocks qualify, in which case fewer than wanted are
  // locked.
  for (std::size_t tries = 0, locked = 0; locked < wanted && tries < 100 * wanted; ++tries) {
    Lesson& lesson = plan.lessons[rng.below(plan.lessons.size())];
    if (lesson.option_group_id) continue;
    const std::size_t block = rng.below(lesson.durations.size());
    if (lesson.locked[block]) continue;
    lesson.locked[block] = true;
    ++locked;
  }
}

bool plant_timetable(Plan& plan, Rng& rng) {
  if (!Planter(plan, rng).plant_all()) return false;
  lock_some_blocks(plan, rng);
  return true;
}

}  // namespace vorne::bench::detail
