/*
 * Decides by plain lookups in string-keyed tables whether a block of an activity may stand at a
 * day and period. build_reference_model turns the project's rules into tables and sizes an empty
 * week. reference_place and reference_unplace then keep that week up to date, while
 * reference_can_place reads it without changing it. All three pass the block through
 * ref_block_slots first, so a block that doesn't fit the grid is refused by the check and ignored
 * by the other two. Unplacing must be given the same block, teachers, sets and room as the placing
 * it undoes.
 */
#include "reference_feasibility.hpp"

#include <algorithm>
#include <unordered_map>

#include "model/school/clock_time.hpp"
#include "reference_day_measures.hpp"
#include "scheduler/model/constraint_compilation.hpp"

namespace vorne::scheduler::testing {
namespace {

// Several hard limits of one kind on one person all hold: the strictest is the one that counts.
void at_most(std::map<std::string, std::uint32_t>& limits, const std::string& id,
             std::uint32_t max) {
  // emplace leaves an existing entry alone, so a second limit has to be merged by hand: 5 and then
  // 3 leaves 3.
  const auto [it, added] = limits.emplace(id, max);
  if (!added) it->second = std::min(it->second, max);
}

// For a minimum the strictest value is the largest, so 1 and then 3 leaves 3.
void at_least(std::map<std::string, std::uint32_t>& limits, const std::string& id,
              std::uint32_t min) {
  const auto [it, added] = limits.emplace(id, min);
  if (!added) it->second = std::max(it->second, min);
}

void add_all(RefSlotSet& set, const model::Slots& slots) {
  for (const auto& slot : slots) set.insert({slot.day, slot.period});
}

// Visitor over the rule kinds, run once for each compiled constraint. Most overloads drop a soft
// rule, since a soft rule must not make a placement illegal.
struct Builder {
  ReferenceModel& m;
  bool hard;
  // This kind and the next three don't look at the hard flag: their slots are forbidden however
  // the constraint is marked.
  void operator()(const model::TeacherNotAvailable& k) {
    add_all(m.teacher_unavailable[k.teacher_id], k.slots);
  }
  void operator()(const model::StudentSetNotAvailable& k) {
    add_all(m.student_set_unavailable[k.student_set_id], k.slots);
  }
  void operator()(const model::RoomNotAvailable& k) {
    add_all(m.room_unavailable[k.room_id], k.slots);
  }
  void operator()(const model::SubjectAvoidSlots& k) {
    add_all(m.subject_avoid_slots[k.subject_id], k.slots);
  }
  void operator()(const model::MaxActivitiesPerDayTeacher& k) {
    if (hard) at_most(m.teacher_max_per_day, k.teacher_id, k.max);
  }
  void operator()(const model::MaxActivitiesPerDayStudentSet& k) {
    if (hard) at_most(m.student_set_max_per_day, k.student_set_id, k.max);
  }
  void operator()(const model::MinGapsBetweenActivitiesTeacher& k) {
    if (hard) at_least(m.teacher_min_gaps, k.teacher_id, k.min_gaps);
  }
  void operator()(const model::MaxHolesPerDayTeacher& k) {
    if (hard) at_most(m.teacher_max_holes_per_day, k.teacher_id, k.max);
  }
  void operator()(const model::MaxHolesPerDayStudentSet& k) {
    if (hard) at_most(m.student_set_max_holes_per_day, k.student_set_id, k.max);
  }
  void operator()(const model::TeacherMaxDaysPerWeek& k) {
    if (hard) at_most(m.teacher_max_days_per_week, k.teacher_id, k.max);
  }
  void operator()(const model::StudentSetMaxDaysPerWeek& k) {
    if (hard) at_most(m.student_set_max_days_per_week, k.student_set_id, k.max);
  }
  void operator()(const model::MaxConsecutiveHoursTeacher& k) {
    if (hard) at_most(m.teacher_max_consecutive_hours, k.teacher_id, k.max);
  }
  void operator()(const model::MaxConsecutiveHoursStudentSet& k) {
    if (hard) at_most(m.student_set_max_consecutive_hours, k.student_set_id, k.max);
  }
  void operator()(const model::TeacherSubjectAvoidSlots& k) {
    if (hard) add_all(m.teacher_subject_avoid_slots[{k.teacher_id, k.subject_id}], k.slots);
  }
  void operator()(const model::TeacherStudentSetAvoidSlots& k) {
    if (hard) add_all(m.teacher_set_avoid_slots[{k.teacher_id, k.student_set_id}], k.slots);
  }
  void operator()(const model::TeacherAvoidSlots& k) {
    if (hard) add_all(m.teacher_avoid_slots[k.teacher_id], k.slots);
  }
  void operator()(const model::StudentSetAvoidSlots& k) {
    if (hard) add_all(m.student_set_avoid_slots[k.student_set_id], k.slots);
  }
  void operator()(const model::ActivitiesNotSameDay& k) {
    if (hard) m.not_same_day_pairs.push_back({k.activity_id_a, k.activity_id_b});
  }
  void operator()(const model::TeacherConsecutiveDays& k) {
    if (hard) at_most(m.teacher_consecutive_days, k.teacher_id, k.days);
  }
  // Nothing in the rule is read: a single hard one turns the check on for every teacher.
  void operator()(const model::TeacherSameClassOncePerDay&) {
    if (hard) m.same_class_once_per_day = true;
  }
  void operator()(const model::OneHourBlocksFromPeriod& k) {
    if (hard) m.one_hour_blocks_from_period = k.period;
  }
  // Lets std::visit compile for the kinds without an overload above, which add nothing to the
  // model. An exact overload is preferred to this template.
  template <class Other>
  void operator()(const Other&) {}
};

std::optional<std::vector<RefSlot>> ref_block_slots(const ReferenceModel& m, std::uint64_t day,
                                                    std::uint64_t period, std::uint32_t duration) {
  // The order matters: period is compared with the grid size before the unsigned subtraction,
  // which would otherwise wrap. With 6 periods, a block of 2 at period 5 is refused because 2 > 1.
  if (day >= m.days || period > m.periods || duration > m.periods - period) return std::nullopt;
  std::vector<RefSlot> slots;
  for (std::uint64_t p = period; p < period + duration; ++p) {
    if (m.break_periods.contains(p)) return std::nullopt;
    // A gap counts only between two covered periods. A block on 2-3 is refused for a gap after 2,
    // but not for one after 1 or after 3.
    if (p > period && m.gap_after.contains(p - 1)) return std::nullopt;
    slots.push_back({day, p});
  }
  return slots;
}

// Each named set, followed by its member classes if it is a group. This is how a group's lesson
// collides with a lesson of one of its classes: both occupy the class. Repeated ids are kept, and
// placing and unplacing expand the list alike, so the counts balance.
std::vector<std::string> ref_occupied(const ReferenceModel& m,
                                      const std::vector<std::string>& ids) {
  std::vector<std::string> out;
  for (const auto& id : ids) {
    out.push_back(id);
    if (auto g = m.group_member_classes.find(id); g != m.group_member_classes.end()) {
      out.insert(out.end(), g->second.begin(), g->second.end());
    }
  }
  return out;
}

// A find that returns null for a missing key, meaning no such rule or nothing placed yet. Unlike
// operator[], it works on the const model and inserts nothing.
template <class Map>
const typename Map::mapped_type* lookup(const Map& map, const typename Map::key_type& key) {
  const auto found = map.find(key);
  return found == map.end() ? nullptr : &found->second;
}

// Steps 6 and 7: the shape of one person's day with the block added.
bool ref_day_shape(const ReferenceModel& m, const std::string& who, std::uint64_t day,
                   std::uint64_t period, std::uint32_t duration,
                   const std::vector<RefSlot>& covered, bool teacher) {
  const auto& avoid = teacher ? m.teacher_avoid_slots : m.student_set_avoid_slots;
  const auto& day_intervals = teacher ? m.teacher_day_intervals : m.student_set_day_intervals;
  const auto& max_days = teacher ? m.teacher_max_days_per_week : m.student_set_max_days_per_week;
  const auto& max_run =
      teacher ? m.teacher_max_consecutive_hours : m.student_set_max_consecutive_hours;
  const auto& max_holes = teacher ? m.teacher_max_holes_per_day : m.student_set_max_holes_per_day;
  if (const auto* slots = lookup(avoid, who)) {
    for (const auto& slot : covered) {
      if (slots->contains(slot)) return false;
    }
  }
  std::vector<RefInterval> existing;
  const auto* per_day = lookup(day_intervals, who);
  if (per_day != nullptr) {
    if (const auto* list = lookup(*per_day, day)) existing = *list;
  }
  // A block on a day already worked adds no day, so the limit on days is tested only when the day
  // is empty.
  if (existing.empty()) {
    if (const auto* max = lookup(max_days, who)) {
      std::uint32_t worked = 0;
      if (per_day != nullptr) {
        // Unplacing leaves empty lists behind in the map, so the number of keys would overstate
        // the days worked.
        for (const auto& [d, list] : *per_day) worked += !list.empty();
      }
      if (worked + 1 > *max) return false;
    }
  }
  // The limits below judge the day as it would be with the block in it. The block may be appended
  // out of order because the measures sort for themselves.
  auto intervals = existing;
  intervals.push_back({period, period + duration});
  // With a limit of 3, a block at 2-4 after lessons at 0-2 makes a run of 4 and is refused.
  if (const auto* max = lookup(max_run, who); max && ref_longest_run(intervals) > *max)
    return false;
  if (teacher) {
    if (const auto* min = lookup(m.teacher_min_gaps, who);
        min && ref_short_gaps(intervals, m.break_periods, *min) != 0) {
      return false;
    }
  }
  if (const auto* max = lookup(max_holes, who)) {
    // Listed from every interval, including periods covered twice, which ref_count_holes counts
    // once.
    std::vector<std::uint64_t> periods;
    for (const auto& [start, end] : intervals) {
      for (std::uint64_t p = start; p < end; ++p) periods.push_back(p);
    }
    if (ref_count_holes(periods, m.break_periods) > *max) return false;
  }
  return true;
}

bool ref_teacher_week(const ReferenceModel& m, const model::Activity& activity,
                      const std::string& teacher, std::uint64_t day,
                      const std::vector<std::string>& occupied) {
  if (const auto* window = lookup(m.teacher_consecutive_days, teacher)) {
    // Starting with the candidate day keeps the set from being empty, so its first and last
    // elements exist below.
    std::set<std::uint64_t> worked{day};
    if (const auto* per_day = lookup(m.teacher_day_intervals, teacher)) {
      for (const auto& [d, list] : *per_day) {
        if (!list.empty()) worked.insert(d);
      }
    }
    // The span from first to last day is what counts, idle days included: days 1 and 4 span 4 and
    // break a window of 3.
    if (*worked.rbegin() - *worked.begin() + 1 > *window) return false;
  }
  if (m.same_class_once_per_day) {
    if (const auto* pairs = lookup(m.teacher_day_classes, {teacher, day})) {
      for (const auto& [other, set] : *pairs) {
        // Other blocks of the same activity are allowed to meet the class again that day. Since
        // both sides hold expanded sets, a group's lesson also clashes with another activity for
        // one of its member classes.
        if (other != activity.id &&
            std::find(occupied.begin(), occupied.end(), set) != occupied.end()) {
          return false;
        }
      }
    }
  }
  return true;
}

// Counts periods, not lessons: a person present several times in one cell adds 1.
std::uint32_t busy_periods(const std::vector<std::map<std::string, int>>& day_cells,
                           const std::string& who) {
  std::uint32_t busy = 0;
  for (const auto& cell : day_cells) busy += cell.contains(who);
  return busy;
}

}  // namespace

ReferenceModel build_reference_model(const model::Institution& project) {
  ReferenceModel m;
  m.days = project.time_grid.days.size();
  m.periods = project.time_grid.periods.size();
  for (std::uint64_t p = 0; p < m.periods; ++p) {
    if (project.time_grid.periods[p].is_break) m.break_periods.insert(p);
    if (model::gap_after_period(project.time_grid, p)) m.gap_after.insert(p);
  }
  for (const auto& constraint : compile_constraints(project)) {
    std::visit(Builder{m, constraint.is_hard}, constraint.kind);
  }
  // A group without member classes gets no entry, so its lessons occupy its own id alone.
  for (const auto& set : project.student_sets) {
    if (set.level == model::StudentSetLevel::Group && !set.member_class_ids.empty()) {
      m.group_member_classes[set.id] = set.member_class_ids;
    }
  }
  // The pointers refer to the project's own vacations, which stay in place while this function
  // runs.
  std::unordered_map<std::string, const model::Vacation*> vacations;
  for (const auto& vacation : project.vacations) vacations[vacation.id] = &vacation;
  for (const auto& set : project.student_sets) {
    if (!set.vacation_id || !vacations.contains(*set.vacation_id)) continue;
    const auto& allowed = vacations[*set.vacation_id]->allowed_slots;
    // An empty list places no restriction on the set; without this line every slot would become
    // unavailable.
    if (allowed.empty()) continue;
    for (std::uint64_t d = 0; d < m.days; ++d) {
      for (std::uint64_t p = 0; p < m.periods; ++p) {
        // The allowed slots are stored as their complement, in the table that
        // StudentSetNotAvailable also fills, so the placement check has one lookup for both. On a
        // grid of 5 days by 6 periods, 4 allowed slots add 26 unavailable ones.
        if (std::find(allowed.begin(), allowed.end(), model::TimeSlot{d, p}) == allowed.end()) {
          m.student_set_unavailable[set.id].insert({d, p});
        }
      }
    }
  }
  // Every day and period gets a cell now, because placing and checking index these tables directly
  // once ref_block_slots has accepted the block.
  m.teachers_at.assign(m.days, std::vector<std::map<std::string, int>>(m.periods));
  m.rooms_at = m.teachers_at;
  m.student_sets_at.assign(m.days, {});
  for (auto& day : m.student_sets_at) day.resize(m.periods);
  return m;
}

// Records the block without testing any rule beyond the grid, so a caller that wants a legal week
// asks reference_can_place first.
void reference_place(ReferenceModel& m, const model::Activity& activity, std::uint32_t duration,
                     std::uint64_t day, std::uint64_t period,
                     const std::optional<std::string>& room,
                     const std::optional<std::string>& group) {
  const auto slots = ref_block_slots(m, day, period, duration);
  if (!slots) return;
  const auto occupied = ref_occupied(m, activity.student_set_ids);
  for (const auto& [d, p] : *slots) {
    for (const auto& teacher : activity.teacher_ids) ++m.teachers_at[d][p][teacher];
    for (const auto& set : occupied) {
      // The count lets lessons of one group share a set's period. The group is overwritten by the
      // latest lesson, which changes nothing when reference_can_place agreed, since it lets only
      // equal groups share.
      auto& entry = m.student_sets_at[d][p][set];
      ++entry.first;
      entry.second = group;
    }
    if (room) ++m.rooms_at[d][p][*room];
  }
  for (const auto& teacher : activity.teacher_ids) {
    m.teacher_day_intervals[teacher][day].push_back({period, period + duration});
  }
  for (const auto& set : occupied) {
    m.student_set_day_intervals[set][day].push_back({period, period + duration});
  }
  // Keeps only the sets the activity names, without their member classes, for the separate hole
  // check in step 7h.
  for (const auto& set : activity.student_set_ids) {
    m.named_day_intervals[set][day].push_back({period, period + duration});
  }
  m.activity_days[activity.id].insert(day);
  // Counted because two blocks of an activity can stand on one day, and the day must stay recorded
  // until the last of them leaves.
  ++m.activity_day_blocks[{activity.id, day}];
  for (const auto& teacher : activity.teacher_ids) {
    auto& pairs = m.teacher_day_classes[{teacher, day}];
    for (const auto& set : occupied) pairs.push_back({activity.id, set});
  }
}

void reference_unplace(ReferenceModel& m, const model::Activity& activity, std::uint32_t duration,
                       std::uint64_t day, std::uint64_t period,
                       const std::optional<std::string>& room) {
  const auto slots = ref_block_slots(m, day, period, duration);
  if (!slots) return;
  const auto occupied = ref_occupied(m, activity.student_set_ids);
  // A cell is erased when its count reaches zero, because the checks test whether the key is
  // present and not what its count is.
  const auto leave = [](auto& cells, const std::string& who) {
    if (auto found = cells.find(who); found != cells.end() && --found->second == 0)
      cells.erase(found);
  };
  for (const auto& [d, p] : *slots) {
    for (const auto& teacher : activity.teacher_ids) leave(m.teachers_at[d][p], teacher);
    for (const auto& set : occupied) {
      auto& cells = m.student_sets_at[d][p];
      if (auto found = cells.find(set); found != cells.end() && --found->second.first == 0) {
        cells.erase(found);
      }
    }
    if (room) leave(m.rooms_at[d][p], *room);
  }
  // Removes one match only: when two lessons sharing a set have the same interval, the other's
  // copy must remain.
  const auto erase_first = [](auto& list, const auto& value) {
    if (auto found = std::find(list.begin(), list.end(), value); found != list.end())
      list.erase(found);
  };
  for (const auto& teacher : activity.teacher_ids) {
    erase_first(m.teacher_day_intervals[teacher][day], RefInterval{period, period + duration});
  }
  for (const auto& set : occupied) {
    erase_first(m.student_set_day_intervals[set][day], RefInterval{period, period + duration});
  }
  for (const auto& set : activity.student_set_ids) {
    erase_first(m.named_day_intervals[set][day], RefInterval{period, period + duration});
  }
  for (const auto& teacher : activity.teacher_ids) {
    auto& pairs = m.teacher_day_classes[{teacher, day}];
    for (const auto& set : occupied) erase_first(pairs, std::pair{activity.id, set});
  }
  auto count = m.activity_day_blocks.find({activity.id, day});
  // With two blocks on the day, the first removal lowers the count to 1 and returns, and the
  // second goes on to erase the day. The early return is why this comes after all the other
  // tables.
  if (count != m.activity_day_blocks.end() && count->second >= 2) {
    --count->second;
    return;
  }
  if (count != m.activity_day_blocks.end()) m.activity_day_blocks.erase(count);
  m.activity_days[activity.id].erase(day);
}

// True if the block can be added to the week as it stands. A block being moved must be unplaced
// first, or it would collide with its own teachers and sets.
bool reference_can_place(const ReferenceModel& m, const model::Activity& activity,
                         std::uint32_t duration, std::uint64_t day, std::uint64_t period,
                         const std::optional<std::string>& room,
                         const std::optional<std::string>& group) {
  // 1. Grid.
  const auto covered = ref_block_slots(m, day, period, duration);
  if (!covered) return false;
  // 2. Occupied sets.
  const auto occupied = ref_occupied(m, activity.student_set_ids);
  // 3. Every covered slot.
  for (const auto& slot : *covered) {
    const auto [d, p] = slot;
    if (const auto* s = lookup(m.subject_avoid_slots, activity.subject_id); s && s->contains(slot))
      return false;
    for (const auto& teacher : activity.teacher_ids) {
      if (m.teachers_at[d][p].contains(teacher)) return false;
      if (const auto* s = lookup(m.teacher_unavailable, teacher); s && s->contains(slot))
        return false;
      if (const auto* s = lookup(m.teacher_subject_avoid_slots, {teacher, activity.subject_id});
          s && s->contains(slot))
        return false;
      // This rule is matched on the sets the activity names, so one written for a class isn't
      // triggered by a lesson that names only a group containing it.
      for (const auto& set : activity.student_set_ids) {
        if (const auto* s = lookup(m.teacher_set_avoid_slots, {teacher, set});
            s && s->contains(slot))
          return false;
      }
    }
    for (const auto& set : occupied) {
      if (const auto* occupant = lookup(m.student_sets_at[d][p], set)) {
        // Sharing needs a group on both sides and the same one; two lessons without a group still
        // collide.
        const bool shared = group && occupant->second && *group == *occupant->second;
        if (!shared) return false;
      }
      if (const auto* s = lookup(m.student_set_unavailable, set); s && s->contains(slot))
        return false;
    }
    if (room) {
      // Rooms have no such exception: even lessons of the same group can't use one room at the
      // same period.
      if (m.rooms_at[d][p].contains(*room)) return false;
      if (const auto* s = lookup(m.room_unavailable, *room); s && s->contains(slot)) return false;
    }
  }
  // 4. Periods per day of the teachers.
  for (const auto& teacher : activity.teacher_ids) {
    if (const auto* max = lookup(m.teacher_max_per_day, teacher)) {
      // Step 3 found the teacher free in every covered period, so the sum counts none twice: 4
      // busy periods plus a block of 2 break a limit of 5.
      if (busy_periods(m.teachers_at[day], teacher) + duration > *max) return false;
    }
  }
  // 5. Periods per day of the student sets: a set the activity names counts the whole block, a
  // member class only the covered periods it does not already have.
  for (const auto& set : occupied) {
    const auto* max = lookup(m.student_set_max_per_day, set);
    if (max == nullptr) continue;
    const bool named = std::find(activity.student_set_ids.begin(), activity.student_set_ids.end(),
                                 set) != activity.student_set_ids.end();
    std::uint32_t busy = 0;
    for (std::uint64_t p = 0; p < m.student_sets_at[day].size(); ++p) {
      const bool held = m.student_sets_at[day][p].contains(set);
      const bool added =
          !named && !held &&
          std::find(covered->begin(), covered->end(), RefSlot{day, p}) != covered->end();
      busy += held || added;
    }
    // The two counts differ when a group shares a period. With 3 busy periods and a one-period
    // block over one of them, a named set counts 4 and a member class 3, so a limit of 3 refuses
    // only the first.
    if (named ? busy + duration > *max : busy > *max) return false;
  }
  // 6 and 7. Day shapes.
  for (const auto& teacher : activity.teacher_ids) {
    if (!ref_day_shape(m, teacher, day, period, duration, *covered, true)) return false;
  }
  for (const auto& set : occupied) {
    if (!ref_day_shape(m, set, day, period, duration, *covered, false)) return false;
  }
  // 7h. The holes of each set it names, among the lessons that name that set.
  for (const auto& set : activity.student_set_ids) {
    // Lessons reaching the set through a group don't fill holes here. If a class has its own
    // lessons at 0 and 2 and a group's at 1, step 7 sees no hole but this step sees one.
    const auto* max = lookup(m.student_set_max_holes_per_day, set);
    if (max == nullptr) continue;
    std::vector<std::uint64_t> periods;
    for (std::uint64_t p = period; p < period + duration; ++p) periods.push_back(p);
    if (const auto* per_day = lookup(m.named_day_intervals, set)) {
      if (const auto* list = lookup(*per_day, day)) {
        for (const auto& [start, end] : *list) {
          for (std::uint64_t p = start; p < end; ++p) periods.push_back(p);
        }
      }
    }
    if (ref_count_holes(periods, m.break_periods) > *max) return false;
  }
  // 8. Activities not on the same day.
  for (const auto& [a, b] : m.not_same_day_pairs) {
    // A pair works in both directions: whichever side is being placed, the days of the other are
    // looked up. Pairs without this activity are skipped.
    const std::string* other = a == activity.id ? &b : b == activity.id ? &a : nullptr;
    if (other == nullptr) continue;
    if (const auto* days = lookup(m.activity_days, *other); days && days->contains(day))
      return false;
  }
  // 9. One-period blocks late in the day.
  if (duration == 1 && m.one_hour_blocks_from_period && period < *m.one_hour_blocks_from_period) {
    // The limit itself is allowed: from period 4, a one-period block at 3 is refused and one at 4
    // passes.
    return false;
  }
  // 10. Blocks on different days.
  if (activity.blocks.size() >= 2 &&
      std::all_of(activity.blocks.begin() + 1, activity.blocks.end(),
                  [](const auto& b) { return b.relation == model::BlockRelation::DifferentDay; })) {
    // The first block's relation isn't consulted, as it has no block before it. One later block
    // with another relation switches the rule off for the whole activity.
    if (const auto* days = lookup(m.activity_days, activity.id); days && days->contains(day))
      return false;
  }
  // 11. Teachers' weeks.
  for (const auto& teacher : activity.teacher_ids) {
    if (!ref_teacher_week(m, activity, teacher, day, occupied)) return false;
  }
  return true;
}

}  // namespace vorne::scheduler::testing
