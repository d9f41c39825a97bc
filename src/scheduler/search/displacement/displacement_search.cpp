#include "scheduler/search/displacement/displacement_search.hpp"

#include <algorithm>
#include <limits>

#include "scheduler/search/displacement/displacement.hpp"

namespace vorne::scheduler::displacement {
namespace {

// A search that places no more sessions for this many iterations is caught in a cycle (two
// sessions of one teacher taking each other's start, say): it ejects a few sessions related to
// the one it tries to place, and goes on from there.
constexpr std::uint64_t kStagnation = 3000;
constexpr std::size_t kKickSize = 3;

}  // namespace

Search::Search(const model::Institution& project, const std::vector<Occurrence>& occurrences,
               SchedulingModel& model, std::vector<Placement>& placements,
               std::vector<std::size_t>& unplaced, GenerationRandom& random)
    : project_(project),
      occurrences_(occurrences),
      model_(model),
      placements_(placements),
      unplaced_(unplaced),
      random_(random),
      best_placements_(placements),
      best_unplaced_(unplaced) {
  build_indexes();
}

void Search::iterate() {
  const std::size_t target = unplaced_[random_.below(unplaced_.size())];
  if (iteration_ - last_progress_ > kStagnation) {
    // The best timetable is kept aside; the kick only moves the search on.
    for (std::size_t kick = 0; kick < kKickSize; ++kick) eject_related(target);
    last_progress_ = iteration_;
    fewest_since_kick_ = unplaced_.size();
  }
  if (place_by_chain(target) || clear_common_hour(target) || exchange_block_days(target)) {
    ++iteration_;
    return;
  }
  const auto best = cheapest_candidate(target);
  if (best) {
    move_to(target, *best);
  } else if (!regroup(target)) {
    eject_related(target);
  }
  ++iteration_;
}

void Search::finish() {
  if (unplaced_.size() <= best_unplaced_.size()) return;
  placements_ = best_placements_;
  unplaced_ = best_unplaced_;
  model_ = build_scheduling_model(project_);
  model_group_ = occurrence_groups(model_, occurrences_);
  for (const Placement& placement : placements_) put(placement);
}

// The days where one of the activity's classes has a free period at which one of its placed
// lessons could start as far as the cell rules go: where the lessons in the way of a lesson
// left out may go.
std::vector<std::uint64_t> Search::class_free_days(const ActivityRef& activity) {
  std::vector<std::uint64_t> found;
  const Occupancy& occupancy = model_.occupancy();
  for (Index set : activity.own_sets) {
    if (set == kNone) continue;
    std::vector<std::size_t> lessons;
    for (std::uint64_t day = 0; day < model_.days(); ++day) {
      for (const DayEntry& entry : set_day_[set * model_.days() + day]) {
        const Occurrence& o = occurrences_[entry.occurrence];
        if (!o.group && !o.lock) lessons.push_back(entry.occurrence);
      }
    }
    for (std::uint64_t day = 0; day < model_.days(); ++day) {
      const DayMask busy = occupancy.set_busy[model_.person_day(set, day)] | model_.break_mask();
      bool usable = false;
      for (std::uint64_t period = 0; period < model_.cell_periods() && !usable; ++period) {
        if ((busy >> period) & 1) continue;
        usable = std::any_of(lessons.begin(), lessons.end(),
                             [&](std::size_t lesson) { return open_start(lesson, day, period); });
      }
      if (usable && std::find(found.begin(), found.end(), day) == found.end()) {
        found.push_back(day);
      }
    }
  }
  return found;
}

// Takes out, for each lesson left out, the movable lessons of its classes on `days` of the days
// where the cell rules let it start (its teachers' unavailable slots, the grid) and on one day
// where its class has a usable free period, drawn at random: the class's week, close to an
// exact cover, is then laid out again around it by the iterations that follow. A lesson in its
// class's way at a start its teacher has free can only leave for the class's free periods,
// which usually lie on another day; a ruin of the open days alone left seeds stuck with one
// lesson out. A lesson whose absence breaks a rule for those beside it stays.
void Search::ruin_around_unplaced(std::size_t days) {
  const std::vector<std::size_t> out = unplaced_;
  for (std::size_t target : out) {
    if (occurrences_[target].group) continue;
    std::vector<std::uint64_t> open_days;
    for (std::uint64_t day = 0; day < model_.days(); ++day) {
      for (std::uint64_t period = 0; period < model_.cell_periods(); ++period) {
        if (open_start(target, day, period)) {
          open_days.push_back(day);
          break;
        }
      }
    }
    random_.shuffle(open_days);
    open_days.resize(std::min(open_days.size(), days));
    const ActivityRef& activity = activity_of(target);
    // And one day where its class has room for the lessons that must make way for it.
    const auto free_days = class_free_days(activity);
    if (!free_days.empty()) {
      const std::uint64_t day = free_days[random_.below(free_days.size())];
      if (std::find(open_days.begin(), open_days.end(), day) == open_days.end()) {
        open_days.push_back(day);
      }
    }
    for (std::uint64_t day : open_days) {
      std::vector<std::size_t> sessions;
      const auto gather = [&](const std::vector<DayEntry>& list) {
        for (const DayEntry& entry : list) sessions.push_back(entry.occurrence);
      };
      for (Index set : activity.own_sets) {
        if (set != kNone) gather(set_day_[set * model_.days() + day]);
      }
      std::sort(sessions.begin(), sessions.end());
      sessions.erase(std::unique(sessions.begin(), sessions.end()), sessions.end());
      random_.shuffle(sessions);
      for (std::size_t session : sessions) {
        const std::size_t position = position_of_[session];
        if (position == kOut || occurrences_[session].lock || occurrences_[session].group) {
          continue;
        }
        eject(position);
      }
    }
  }
  // The search keeps the ruined week as its best so far: it is the week it goes on from.
  best_placements_ = placements_;
  best_unplaced_ = unplaced_;
}

// Keeps the timetable with the fewest sessions unplaced, and when the count was last lowered
// since the latest kick.
void Search::note_progress() {
  if (unplaced_.size() < fewest_since_kick_) {
    fewest_since_kick_ = unplaced_.size();
    last_progress_ = iteration_;
  }
  if (unplaced_.size() < best_unplaced_.size()) {
    best_placements_ = placements_;
    best_unplaced_ = unplaced_;
  }
}

// With no feasible start, a movable session sharing a teacher or a set makes room for later.
void Search::eject_related(std::size_t target) {
  const ActivityRef& activity = activity_of(target);
  // A session stands on one day only: one gathering over the week lists each once.
  std::vector<std::size_t>& near = near_positions_;
  near.clear();
  begin_gathering();
  for (std::uint64_t day = 0; day < model_.days(); ++day) {
    append_near_on_day(activity, day, {}, near);
  }
  std::sort(near.begin(), near.end());
  std::vector<std::size_t> related;
  for (std::size_t position : near) {
    const Placement& p = placements_[position];
    const Occurrence& other = occurrences_[p.occurrence_index];
    if (other.lock || other.group) continue;
    const ActivityRef& other_activity = activity_of(p.occurrence_index);
    if (shares(activity.teachers, other_activity.teachers) ||
        shares(activity.own_sets, other_activity.own_sets)) {
      related.push_back(position);
    }
  }
  const std::size_t pick = random_.below(std::max<std::size_t>(related.size(), 1));
  if (related.empty()) return;
  eject(related[pick]);
}

// Moves the placement at `position` to the unplaced list, unless its absence would break a
// rule for the sessions beside it.
void Search::eject(std::size_t position) {
  const Placement ejected = placements_[position];
  take(ejected);
  if (!removal_ok({ejected}, {position})) {
    put(ejected);
    return;
  }
  erase_at(position);
  mark_tabu(ejected);
  unplaced_.push_back(ejected.occurrence_index);
}

}  // namespace vorne::scheduler::displacement

namespace vorne::scheduler {

void ruin_around_unplaced(const model::Institution& project,
                          const std::vector<Occurrence>& occurrences, SchedulingModel& model,
                          std::vector<Placement>& placements, std::vector<std::size_t>& unplaced,
                          GenerationRandom& random, std::size_t days) {
  std::erase_if(unplaced, [&](std::size_t index) { return occurrences[index].lock.has_value(); });
  if (unplaced.empty()) return;
  displacement::Search search(project, occurrences, model, placements, unplaced, random);
  search.ruin_around_unplaced(days);
}

std::uint64_t displacement_search(const model::Institution& project,
                                  const std::vector<Occurrence>& occurrences,
                                  SchedulingModel& model, std::vector<Placement>& placements,
                                  std::vector<std::size_t>& unplaced, GenerationRandom& random,
                                  const SearchLimits& limits, const SearchSteps& steps) {
  if (unplaced.empty()) return 0;
  std::erase_if(unplaced, [&](std::size_t index) { return occurrences[index].lock.has_value(); });
  if (unplaced.empty()) return 0;
  displacement::Search search(project, occurrences, model, placements, unplaced, random);
  const auto cutoff_reached = [&] {
    return steps.cutoff &&
           steps.counted + search.work() >= steps.cutoff->load(std::memory_order_relaxed);
  };
  while (!unplaced.empty() && search.work() < steps.iterations && !cutoff_reached()) {
    if (limits.clock() >= limits.deadline) break;
    const bool check_cancel = (search.iteration() + 1) % kCancelCheckInterval == 0;
    if (check_cancel && limits.is_cancelled && limits.is_cancelled()) break;
    search.iterate();
  }
  if (unplaced.empty() && steps.cutoff) {
    const std::uint64_t reached = steps.counted + search.work();
    std::uint64_t current = steps.cutoff->load();
    while (reached < current && !steps.cutoff->compare_exchange_weak(current, reached)) {
    }
  }
  search.finish();
  return search.work();
}

}  // namespace vorne::scheduler
