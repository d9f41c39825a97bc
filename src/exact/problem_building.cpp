#include "exact/problem_building.hpp"

#include <algorithm>
#include <bit>
#include <limits>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "exact/problem_rules.hpp"
#include "scheduler/scheduler.hpp"

namespace vorne::exact {
namespace {

using scheduler::DayMask;
using scheduler::Index;
using scheduler::kNone;
using PlacementKey = std::pair<std::string_view, std::uint64_t>;  // (activity id, block index)

// (activity id, block index) -> start; of two placements of one block, the later is kept.
std::map<PlacementKey, exchange::GridPoint> index_starts(
    const std::vector<model::PlacedActivity>& placed) {
  std::map<PlacementKey, exchange::GridPoint> starts;
  for (const model::PlacedActivity& block : placed) {
    starts[{block.activity_id, block.block_index}] = {block.start.day, block.start.period};
  }
  return starts;
}

// (activity id, block index) -> position of the room the current timetable gives the block.
std::map<PlacementKey, std::uint32_t> previous_room_indices(const model::Institution& project,
                                                            const PositionIndex& rooms) {
  std::map<PlacementKey, std::uint32_t> previous;
  if (!project.last_generation) return previous;
  for (const model::PlacedActivity& block : project.last_generation->placements) {
    if (!block.room_id) continue;
    if (const auto found = rooms.find(*block.room_id); found != rooms.end()) {
      previous[{block.activity_id, block.block_index}] = found->second;
    }
  }
  return previous;
}

template <class Map>
auto entry(const Map& map, const PlacementKey& key) -> std::optional<typename Map::mapped_type> {
  const auto found = map.find(key);
  if (found == map.end()) return std::nullopt;
  return found->second;
}

// A day or a period of a start, as the problem file holds it (32 bits).
std::uint32_t start_position(std::uint64_t position) {
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>(position, std::numeric_limits<std::uint32_t>::max()));
}

// The slots a start may take: every (day, period) of the grid outside the breaks.
std::vector<exchange::GridPoint> candidate_slots(const model::TimeGrid& grid) {
  std::vector<exchange::GridPoint> slots;
  for (std::uint64_t day = 0; day < grid.days.size(); ++day) {
    for (std::uint64_t period = 0; period < grid.periods.size(); ++period) {
      if (!grid.periods[period].is_break) slots.emplace_back(day, period);
    }
  }
  return slots;
}

// The avoided-slot masks that weigh on one session, once for each time they count: per teacher
// of the activity (repeats counted), its own, with the subject, and with each of the activity's
// sets; then per set of the activity, the set's own.
std::vector<const AvoidTables::PerDay*> avoid_masks_of(const AvoidTables& avoid,
                                                       const model::Activity& activity) {
  std::vector<const AvoidTables::PerDay*> masks;
  const auto add = [&](const auto& table, const auto& key) {
    if (const auto found = table.find(key); found != table.end()) masks.push_back(&found->second);
  };
  for (const std::string& teacher : activity.teacher_ids) {
    add(avoid.teacher, teacher);
    add(avoid.teacher_subject, std::pair{teacher, activity.subject_id});
    for (const std::string& set : activity.student_set_ids) {
      add(avoid.teacher_student_set, std::pair{teacher, set});
    }
  }
  for (const std::string& set : activity.student_set_ids) add(avoid.student_set, set);
  return masks;
}

// Soft avoided slots hit by a block at (day, covered periods).
std::uint32_t avoid_cost(const std::vector<const AvoidTables::PerDay*>& masks, std::uint64_t day,
                         DayMask covered) {
  std::uint32_t cost = 0;
  for (const AvoidTables::PerDay* per_day : masks) {
    cost += static_cast<std::uint32_t>(std::popcount((*per_day)[day] & covered));
  }
  return cost;
}

// Whether the session may start there on an empty timetable. An activity with preferred rooms
// but no fixed room needs one of them free; the room found is the one the test examines.
bool exact_start_is_feasible(const scheduler::SchedulingModel& model,
                             const model::Activity& activity, const scheduler::Occurrence& session,
                             Index group, std::uint64_t day, std::uint64_t period) {
  const scheduler::ActivityRef& ref = model.activity(session.activity_index);
  const Index room = scheduler::pick_preferred_room(model, ref, day, period, session.duration);
  if (!activity.room_id && !activity.preferred_room_ids.empty() && room == kNone) return false;
  return scheduler::can_place(model, ref, session.duration, day, period, room, group);
}

// Sessions, numbered as `expand_occurrences` numbers them, with what each may do.
class SessionBuilder {
 public:
  SessionBuilder(const model::Institution& project, const scheduler::SchedulingModel& model,
                 const PositionIndexes& indexes, const AvoidTables& avoid,
                 const std::optional<std::vector<model::PlacedActivity>>& previous,
                 const std::vector<model::PlacedActivity>& warm_start)
      : project_(project),
        model_(model),
        indexes_(indexes),
        avoid_(avoid),
        candidates_(candidate_slots(project.time_grid)),
        hints_(index_starts(warm_start)),
        previous_rooms_(previous_room_indices(project, indexes.rooms)) {
    if (previous) previous_starts_ = index_starts(*previous);
    labels_.reserve(project.rooms.size());
    for (const model::Room& room : project.rooms) labels_.push_back(scheduler::short_label(room));
    const auto pool = scheduler::shared_room_pool(project);
    for (std::uint32_t position = 0; position < project.rooms.size(); ++position) {
      if (pool.contains(project.rooms[position].id)) pool_.push_back(position);
    }
  }

  exchange::Session build(const scheduler::Occurrence& session) const {
    const model::Activity& activity = project_.activities[session.activity_index];
    exchange::Session built;
    built.activity = session.activity_index;
    built.block = session.block_index;
    built.duration = session.duration;
    built.different_day = session.relation == model::BlockRelation::DifferentDay;
    built.adjacent_same_day = session.relation == model::BlockRelation::AdjacentSameDay;
    built.group = session.group;
    if (session.lock) built.lock = exchange::GridPoint{session.lock->day, session.lock->period};
    built.starts = starts_of(session, activity);
    built.teachers = indices_of_ids(indexes_.teachers, activity.teacher_ids);
    built.sets = indices_of_ids(indexes_.student_sets,
                                scheduler::occupied_student_sets(model_, activity.student_set_ids));
    fill_rooms(activity, built);
    const PlacementKey key{activity.id, session.block_index};
    if (previous_starts_) built.previous = entry(*previous_starts_, key);
    built.hint = entry(hints_, key);
    built.previous_room = entry(previous_rooms_, key);
    return built;
  }

 private:
  std::vector<exchange::Start> starts_of(const scheduler::Occurrence& session,
                                         const model::Activity& activity) const {
    // A lock is a command: its start is given as it stands, untested. One beyond 32 bits lies
    // outside every grid and is written as the largest start, which the solver drops as it drops
    // any start outside the grid; the lock itself keeps its place.
    if (session.lock)
      return {{start_position(session.lock->day), start_position(session.lock->period), 0}};
    const Index group = model_.group_index(session.group);
    const auto masks = avoid_masks_of(avoid_, activity);
    std::vector<exchange::Start> starts;
    for (const auto& [day, period] : candidates_) {
      if (!exact_start_is_feasible(model_, activity, session, group, day, period)) continue;
      const DayMask covered = model_.block_mask(day, period, session.duration);
      starts.push_back({static_cast<std::uint32_t>(day), static_cast<std::uint32_t>(period),
                        avoid_cost(masks, day, covered)});
    }
    return starts;
  }

  // The activity's own rooms (fixed, then preferred, repeats kept), then the project's other
  // rooms of the same kinds; the shared pool for a class lesson that names no room.
  void fill_rooms(const model::Activity& activity, exchange::Session& built) const {
    std::vector<std::string> own_ids;
    if (activity.room_id) own_ids.push_back(*activity.room_id);
    own_ids.insert(own_ids.end(), activity.preferred_room_ids.begin(),
                   activity.preferred_room_ids.end());
    built.rooms = indices_of_ids(indexes_.rooms, own_ids);
    built.wanted = built.rooms.size();
    if (!built.rooms.empty()) {
      std::set<std::string_view> kinds;
      for (std::uint32_t position : built.rooms) kinds.insert(labels_[position]);
      const std::set<std::uint32_t> own(built.rooms.begin(), built.rooms.end());
      for (std::uint32_t position = 0; position < labels_.size(); ++position) {
        if (!own.contains(position) && kinds.contains(labels_[position])) {
          built.rooms.push_back(position);
        }
      }
    }
    if (!activity.room_id && activity.preferred_room_ids.empty() &&
        !activity.student_set_ids.empty()) {
      built.optional_rooms = pool_;
    }
  }

  const model::Institution& project_;
  const scheduler::SchedulingModel& model_;
  const PositionIndexes& indexes_;
  const AvoidTables& avoid_;
  std::vector<exchange::GridPoint> candidates_;
  std::optional<std::map<PlacementKey, exchange::GridPoint>> previous_starts_;
  std::map<PlacementKey, exchange::GridPoint> hints_;
  std::map<PlacementKey, std::uint32_t> previous_rooms_;
  std::vector<std::string> labels_;  // short label of each room
  std::vector<std::uint32_t> pool_;
};

// Each room's kind and the slots at which it may not be used, as the model holds them.
std::vector<exchange::Room> build_exact_rooms(const model::Institution& project,
                                              const scheduler::SchedulingModel& model) {
  std::vector<exchange::Room> rooms;
  rooms.reserve(project.rooms.size());
  for (const model::Room& room : project.rooms) {
    exchange::Room built{scheduler::short_label(room), {}};
    const Index index = model.room_index(room.id);
    const auto& per_day = model.rules().room_unavailable[index];
    for (std::uint64_t day = 0; day < per_day.size(); ++day) {
      for (DayMask left = per_day[day]; left != 0; left &= left - 1) {
        built.unavailable.emplace_back(day, std::countr_zero(left));
      }
    }
    rooms.push_back(std::move(built));
  }
  return rooms;
}

std::vector<std::uint32_t> class_set_indices(const model::Institution& project) {
  std::vector<std::uint32_t> classes;
  for (std::uint32_t position = 0; position < project.student_sets.size(); ++position) {
    if (project.student_sets[position].level == model::StudentSetLevel::Class) {
      classes.push_back(position);
    }
  }
  return classes;
}

}  // namespace

exchange::Problem build_exact_problem(
    const model::Institution& project,
    const std::optional<std::vector<model::PlacedActivity>>& previous,
    const std::vector<model::PlacedActivity>& warm_start, bool minimal_change) {
  const std::vector<scheduler::Occurrence> sessions =
      scheduler::expand_occurrences(project.activities);
  const scheduler::SchedulingModel model = scheduler::build_scheduling_model(project);
  const PositionIndexes indexes = index_positions(project);
  RuleTables rules = gather_rule_tables(project, indexes, model.days(), model.cell_periods());

  exchange::Problem problem;
  problem.days = project.time_grid.days.size();
  for (const model::Period& period : project.time_grid.periods) {
    problem.breaks.push_back(period.is_break);
  }
  problem.n_teachers = project.teachers.size();
  problem.n_sets = project.student_sets.size();
  problem.classes = class_set_indices(project);
  const SessionBuilder builder(project, model, indexes, rules.avoid, previous, warm_start);
  problem.sessions.reserve(sessions.size());
  for (const scheduler::Occurrence& session : sessions) {
    problem.sessions.push_back(builder.build(session));
  }
  problem.rooms = build_exact_rooms(project, model);
  problem.teacher_limits = std::move(rules.teacher_limits);
  problem.set_limits = std::move(rules.set_limits);
  problem.not_same_day = std::move(rules.not_same_day);
  problem.same_class_once_per_day = rules.same_class_once_per_day;
  problem.consecutive_days_teacher = std::move(rules.consecutive_days_teacher);
  problem.minimal_change = minimal_change;
  problem.min_gaps_teacher = std::move(rules.min_gaps_teacher);
  return problem;
}

void write_exact_problem(const exchange::Problem& problem, std::string& out) {
  json::CompactWriter writer(out);
  model::write(writer, problem);
}

}  // namespace vorne::exact
