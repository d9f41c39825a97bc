#include "scheduler/search/generation_search.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "scheduler/generation/generation_candidates.hpp"
#include "scheduler/generation/generation_removal.hpp"
#include "scheduler/model/feasibility.hpp"
#include "scheduler/model/placement.hpp"
#include "scheduler/rooms/room_choice.hpp"
#include "scheduler/search/stamp_marks.hpp"

namespace vorne::scheduler {
namespace {

constexpr std::uint64_t kCheapEnough = 10;  // no idle period, no conflict, no tabu: stop looking
// A search that places no more sessions for this many iterations is caught in a cycle (two
// sessions of one teacher taking each other's start, say): it ejects a few sessions related to
// the one it tries to place, and goes on from there.
constexpr std::uint64_t kStagnation = 3000;
constexpr std::size_t kKickSize = 3;
// An ejection chain moves at most this many sessions (the target and the lessons it displaces
// one after the other) and looks at this many starts in all before it gives up.
constexpr std::size_t kChainDepth = 3;
constexpr std::size_t kChainBudget = 400;
// A step of a chain may displace this many lessons, each then placed by a chain of its own.
constexpr std::size_t kChainWidth = 2;

struct Candidate {
  std::uint64_t cost = 0;
  std::uint64_t day = 0;
  std::uint64_t period = 0;
  Index room = kNone;
  std::vector<std::size_t> conflicts;  // positions in the Placement list, ascending
};

bool shares(const std::vector<Index>& a, const std::vector<Index>& b) {
  return std::any_of(a.begin(), a.end(),
                     [&](Index x) { return std::find(b.begin(), b.end(), x) != b.end(); });
}

// The position lists hold a handful of entries, where an insertion sort costs less than
// std::sort's setup; integers come out in one order whatever the sort.
void sort_unique(std::vector<std::size_t>& positions) {
  if (positions.size() > 32) {
    std::sort(positions.begin(), positions.end());
  } else {
    for (std::size_t next = 1; next < positions.size(); ++next) {
      const std::size_t value = positions[next];
      std::size_t slot = next;
      for (; slot > 0 && positions[slot - 1] > value; --slot) positions[slot] = positions[slot - 1];
      positions[slot] = value;
    }
  }
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
}

bool any_relation(const model::Activity& activity, bool (*test)(model::BlockRelation)) {
  return std::any_of(activity.blocks.begin(), activity.blocks.end(),
                     [&](const model::ActivityBlock& block) { return test(block.relation); });
}

class Search {
 public:
  Search(const model::Institution& project, const std::vector<Occurrence>& occurrences,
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

  void iterate() {
    const std::size_t target = unplaced_[random_.below(unplaced_.size())];
    if (iteration_ - last_progress_ > kStagnation) {
      // The best timetable is kept aside; the kick only moves the search on.
      for (std::size_t kick = 0; kick < kKickSize; ++kick) eject_related(target);
      last_progress_ = iteration_;
      fewest_since_kick_ = unplaced_.size();
    }
    if (place_by_chain(target) || exchange_block_days(target)) {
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

  void finish() {
    if (unplaced_.size() <= best_unplaced_.size()) return;
    placements_ = best_placements_;
    unplaced_ = best_unplaced_;
    model_ = build_scheduling_model(project_);
    model_group_ = occurrence_groups(model_, occurrences_);
    for (const Placement& placement : placements_) put(placement);
  }

  std::uint64_t iteration() const { return iteration_; }

  // The days where one of the activity's classes has a free period at which one of its placed
  // lessons could start as far as the cell rules go: where the lessons in the way of a lesson
  // left out may go.
  std::vector<std::uint64_t> class_free_days(const ActivityRef& activity) {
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
          usable = std::any_of(lessons.begin(), lessons.end(), [&](std::size_t lesson) {
            return open_start(lesson, day, period);
          });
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
  void ruin_around_unplaced(std::size_t days) {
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

 private:
  static constexpr std::size_t kOut = std::numeric_limits<std::size_t>::max();

  // A placed session in a teacher's, a class's or a room's list of one day, with the periods it
  // covers there: most sessions of a list lie clear of the start being tested, and the test
  // that tells so reads the list alone.
  struct DayEntry {
    std::size_t occurrence = 0;
    std::uint64_t start = 0;
    std::uint64_t end = 0;  // one past its last period
  };

  // The indexes over the Placement list, so that no move scans every placement: where each
  // session stands in the list, and the sessions each teacher, occupied set and room holds on
  // each day. Every change of the list goes through push, erase_at and replace_at.
  void build_indexes() {
    const std::uint64_t days = std::max<std::uint64_t>(model_.days(), 1);
    std::size_t people = 0;
    for (const ActivityRef& a : model_.rules().activities) {
      for (Index t : a.teachers) {
        if (t != kNone) people = std::max<std::size_t>(people, std::size_t{t} + 1);
      }
      for (Index set : a.occupied_sets) {
        if (set != kNone) people = std::max<std::size_t>(people, std::size_t{set} + 1);
      }
    }
    people = std::max({people, model_.rules().teacher_ids.size(),
                       model_.rules().student_set_ids.size()});
    teacher_day_.assign(people * days, {});
    set_day_.assign(people * days, {});
    room_day_.assign((model_.rules().room_ids.size() + 1) * days, {});
    position_of_.assign(occurrences_.size(), kOut);
    gathered_.reset(occurrences_.size());
    move_counts_.assign(occurrences_.size(), 0);
    tabu_.assign(occurrences_.size() * days * std::max<std::uint64_t>(model_.periods(), 1), 0);
    mates_.assign(occurrences_.size(), {});
    siblings_.assign(occurrences_.size(), {});
    std::map<std::pair<std::string, std::uint32_t>, std::vector<std::size_t>> blocks;
    std::map<std::size_t, std::vector<std::size_t>> activities;
    for (std::size_t index = 0; index < occurrences_.size(); ++index) {
      const Occurrence& o = occurrences_[index];
      if (o.group) blocks[{*o.group, o.block_index}].push_back(index);
      activities[o.activity_index].push_back(index);
    }
    for (const auto& [key, members] : blocks) {
      for (std::size_t member : members) mates_[member] = members;
    }
    model_group_ = occurrence_groups(model_, occurrences_);
    for (const auto& [key, members] : activities) {
      for (std::size_t member : members) siblings_[member] = members;
    }
    for (std::size_t position = 0; position < placements_.size(); ++position) {
      index_add(position);
    }
  }

  template <typename Fn>
  void for_each_list(const Placement& p, Fn&& fn) {
    if (p.day >= model_.days()) return;
    const ActivityRef& activity = activity_of(p.occurrence_index);
    for (Index t : activity.teachers) {
      if (t != kNone) fn(teacher_day_[t * model_.days() + p.day]);
    }
    for (Index set : activity.occupied_sets) {
      if (set != kNone) fn(set_day_[set * model_.days() + p.day]);
    }
    if (p.room != kNone) fn(room_day_[p.room * model_.days() + p.day]);
  }
  void index_add(std::size_t position) {
    const Placement& p = placements_[position];
    position_of_[p.occurrence_index] = position;
    const DayEntry entry{p.occurrence_index, p.period,
                         p.period + occurrences_[p.occurrence_index].duration};
    for_each_list(p, [&](std::vector<DayEntry>& list) {
      if (std::none_of(list.begin(), list.end(),
                       [&](const DayEntry& e) { return e.occurrence == entry.occurrence; })) {
        list.push_back(entry);
      }
    });
  }
  void index_remove(const Placement& p) {
    position_of_[p.occurrence_index] = kOut;
    for_each_list(p, [&](std::vector<DayEntry>& list) {
      std::erase_if(list, [&](const DayEntry& e) { return e.occurrence == p.occurrence_index; });
    });
  }
  void push(const Placement& p) {
    placements_.push_back(p);
    index_add(placements_.size() - 1);
  }
  void erase_at(std::size_t position) {
    index_remove(placements_[position]);
    placements_.erase(placements_.begin() + static_cast<std::ptrdiff_t>(position));
    for (std::size_t later = position; later < placements_.size(); ++later) {
      position_of_[placements_[later].occurrence_index] = later;
    }
  }
  void replace_at(std::size_t position, const Placement& p) {
    index_remove(placements_[position]);
    placements_[position] = p;
    index_add(position);
  }

  // The positions, ascending, of the placements on `day` that share a teacher or an occupied set
  // with the activity, or stand in one of `rooms`.
  std::vector<std::size_t> near_on_day(const ActivityRef& activity, std::uint64_t day,
                                       const std::vector<Index>& rooms = {}) {
    std::vector<std::size_t> positions;
    begin_gathering();
    append_near_on_day(activity, day, rooms, positions);
    sort_unique(positions);
    return positions;
  }
  // The same positions appended to `positions` in the order the day lists hold them, each once
  // since the last begin_gathering: callers that gather several lists sort once, and a session
  // met in a teacher's list and its classes' lists costs no more in that sort.
  void append_near_on_day(const ActivityRef& activity, std::uint64_t day,
                          std::span<const Index> rooms, std::vector<std::size_t>& positions) {
    if (day >= model_.days()) return;
    const auto gather = [&](const std::vector<DayEntry>& list) {
      for (const DayEntry& entry : list) {
        if (!gathered_.insert(entry.occurrence)) continue;
        positions.push_back(position_of_[entry.occurrence]);
      }
    };
    for (Index t : activity.teachers) {
      if (t != kNone) gather(teacher_day_[t * model_.days() + day]);
    }
    for (Index set : activity.occupied_sets) {
      if (set != kNone) gather(set_day_[set * model_.days() + day]);
    }
    for (Index room : rooms) {
      if (room != kNone) gather(room_day_[room * model_.days() + day]);
    }
  }
  void begin_gathering() { gathered_.clear(); }

  // The placed partners of the session's option-group block, ascending; a locked one makes it
  // none with `locked` set.
  std::vector<std::size_t> placed_mates(std::size_t occurrence, bool& locked) const {
    std::vector<std::size_t> positions;
    locked = false;
    for (std::size_t mate : mates_[occurrence]) {
      if (position_of_[mate] == kOut) continue;
      if (occurrences_[mate].lock) locked = true;
      positions.push_back(position_of_[mate]);
    }
    sort_unique(positions);
    return positions;
  }

  // removal_keeps_rules over the placements the removed sessions leave beside them only, in the
  // order of the Placement list. It runs for nearly every start the search looks at: the
  // positions are marked in a bit per position (each word cleared as it is read) rather than
  // listed and sorted, and the list passed on is kept from one call to the next.
  bool removal_ok(const std::vector<Placement>& removed, const std::vector<std::size_t>& skipped) {
    std::vector<std::uint64_t>& marks = removal_marks_;
    marks.resize(std::max(marks.size(), (placements_.size() + 63) / 64));
    std::size_t first_word = marks.size();
    std::size_t last_word = 0;
    const auto mark = [&](const std::vector<DayEntry>& list) {
      for (const DayEntry& entry : list) {
        const std::size_t position = position_of_[entry.occurrence];
        marks[position / 64] |= std::uint64_t{1} << (position % 64);
        first_word = std::min(first_word, position / 64);
        last_word = std::max(last_word, position / 64);
      }
    };
    const std::uint64_t days = model_.days();
    for (const Placement& r : removed) {
      if (r.day >= days) continue;
      const ActivityRef& activity = activity_of(r.occurrence_index);
      for (Index t : activity.teachers) {
        if (t != kNone) mark(teacher_day_[t * days + r.day]);
      }
      for (Index set : activity.occupied_sets) {
        if (set != kNone) mark(set_day_[set * days + r.day]);
      }
    }
    std::vector<Placement>& kept = removal_kept_;
    kept.clear();
    for (std::size_t word = first_word; word <= last_word && word < marks.size(); ++word) {
      for (std::uint64_t bits = marks[word]; bits != 0; bits &= bits - 1) {
        const std::size_t position = word * 64 + std::countr_zero(bits);
        if (std::find(skipped.begin(), skipped.end(), position) != skipped.end()) continue;
        kept.push_back(placements_[position]);
      }
      marks[word] = 0;
    }
    return removal_keeps_rules(model_, occurrences_, kept, removed);
  }

  const ActivityRef& activity_of(std::size_t occurrence) const {
    return model_.activity(occurrences_[occurrence].activity_index);
  }
  void put(const Placement& p) {
    const Occurrence& o = occurrences_[p.occurrence_index];
    place_occurrence(model_, activity_of(p.occurrence_index), o.duration, p.day, p.period, p.room,
                     model_group_[p.occurrence_index]);
  }
  void take(const Placement& p) {
    unplace_occurrence(model_, activity_of(p.occurrence_index),
                       occurrences_[p.occurrence_index].duration, p.day, p.period, p.room);
  }
  std::size_t tabu_cell(std::size_t occurrence, std::uint64_t day, std::uint64_t period) const {
    return (occurrence * model_.days() + day) * model_.periods() + period;
  }
  bool tabu(std::size_t occurrence, std::uint64_t day, std::uint64_t period) const {
    if (day >= model_.days() || period >= model_.periods()) return false;
    return tabu_[tabu_cell(occurrence, day, period)] > iteration_ + 1;
  }
  // Whether the session may start at (day, period) as far as the cell rules that hold whatever
  // is placed go (the grid, unavailable and avoided slots): a start they refuse is refused at
  // every turn, so it is skipped before its conflicts are gathered. On the tight schools an
  // option group's teacher is unavailable on most starts, and the group moves spent a sixth of
  // the displacement's time finding each of them refused.
  bool open_start(std::size_t occurrence, std::uint64_t day, std::uint64_t period) {
    if (day >= model_.days() || period >= model_.cell_periods()) return false;
    if (open_starts_.empty()) open_starts_.resize(occurrences_.size());
    const std::vector<DayMask>& starts = open_starts_[occurrence];
    if (starts.empty()) return (fill_open_starts(occurrence)[day] >> period) & 1;
    return (starts[day] >> period) & 1;
  }
  // Kept out of line: a session's starts are filled once, and open_start is asked at every start
  // the search looks at.
  [[gnu::noinline]] const std::vector<DayMask>& fill_open_starts(std::size_t occurrence) {
    if (!empty_model_) {
      empty_model_.emplace(model_);
      empty_model_->reset_occupancy();
    }
    std::vector<DayMask>& starts = open_starts_[occurrence];
    starts.assign(model_.days(), 0);
    const ActivityRef& activity = activity_of(occurrence);
    const std::uint32_t duration = occurrences_[occurrence].duration;
    for (std::uint64_t d = 0; d < model_.days(); ++d) {
      for (std::uint64_t p = 0; p < model_.cell_periods(); ++p) {
        if (cells_allow(*empty_model_, activity, duration, d, p, kNone, kNone)) {
          starts[d] |= DayMask{1} << p;
        }
      }
    }
    return starts;
  }

  void mark_tabu(const Placement& p) {
    const std::uint64_t until = iteration_ + 9 + random_.below(8);
    if (p.day < model_.days() && p.period < model_.periods()) {
      tabu_[tabu_cell(p.occurrence_index, p.day, p.period)] = until;
    }
  }

  std::vector<model::TimeSlot> candidates_for(std::size_t target) {
    std::vector<model::TimeSlot> slots;
    candidates_for(target, slots);
    return slots;
  }
  // The same starts written into `slots`, whose room the chains keep from one call to the next.
  void candidates_for(std::size_t target, std::vector<model::TimeSlot>& slots) {
    const Occurrence& occurrence = occurrences_[target];
    const model::Activity& activity = project_.activities[occurrence.activity_index];
    if (const std::size_t partner = first_placed_mate(target); partner != kOut) {
      slots.assign(1, model::TimeSlot{placements_[partner].day, placements_[partner].period});
    } else if (any_relation(activity, [](model::BlockRelation r) {
                 return r == model::BlockRelation::AdjacentSameDay;
               })) {
      slots =
          candidate_slots(model_, occurrences_, placements_, target, activity_of(target), random_);
    } else {
      if (model_.days() <= kMaskedDays) {
        std::uint64_t skipped = 0;
        for_each_other_block_day(target,
                                 [&](std::uint64_t day) { skipped |= std::uint64_t{1} << day; });
        slots = week_starts(skipped);
      } else {
        non_break_slots(model_, days_of_other_blocks(target), slots);
      }
    }
    random_.shuffle(slots);
  }

  // The lowest position of a placed partner of the session's option-group block, or kOut.
  std::size_t first_placed_mate(std::size_t occurrence) const {
    std::size_t first = kOut;
    for (std::size_t mate : mates_[occurrence]) first = std::min(first, position_of_[mate]);
    return first;
  }

  // Calls `fn` with the day of each of the activity's other blocks, only when its blocks are tied
  // to each other by day.
  template <typename Fn>
  void for_each_other_block_day(std::size_t target, Fn&& fn) const {
    const Occurrence& occurrence = occurrences_[target];
    const model::Activity& activity = project_.activities[occurrence.activity_index];
    if (!any_relation(activity,
                      [](model::BlockRelation r) { return r != model::BlockRelation::Free; })) {
      return;
    }
    for (std::size_t sibling : siblings_[target]) {
      if (position_of_[sibling] == kOut) continue;
      const Placement& placement = placements_[position_of_[sibling]];
      if (occurrences_[sibling].block_index != occurrence.block_index &&
          placement.day < model_.days()) {
        fn(placement.day);
      }
    }
  }
  std::vector<bool> days_of_other_blocks(std::size_t target) const {
    std::vector<bool> days(model_.days(), false);
    for_each_other_block_day(target, [&](std::uint64_t day) { days[day] = true; });
    return days;
  }

  // The starts off the breaks on the days outside `skipped` (a bit per day, for a week of at most
  // 64 days), in non_break_slots' order. A session's list changes only with its other blocks'
  // days, and the chains ask for one at most of the starts they look at: each list is built once.
  const std::vector<model::TimeSlot>& week_starts(std::uint64_t skipped) {
    const auto [found, added] = week_starts_.try_emplace(skipped);
    if (added) {
      std::vector<bool> skip(model_.days(), false);
      for (std::uint64_t day = 0; day < model_.days(); ++day) skip[day] = (skipped >> day) & 1;
      non_break_slots(model_, skip, found->second);
    }
    return found->second;
  }
  static constexpr std::uint64_t kMaskedDays = 64;

  bool conflicts_with(std::size_t target, const Placement& placement) const {
    const ActivityRef& activity = activity_of(target);
    const ActivityRef& other_activity = activity_of(placement.occurrence_index);
    if (shares(activity.teachers, other_activity.teachers)) return true;
    const bool same_group = model_group_[target] != kNone &&
                            model_group_[target] == model_group_[placement.occurrence_index];
    if (!same_group && shares(other_activity.occupied_sets, activity.occupied_sets)) return true;
    return activity.fixed_room != kNone && placement.room == activity.fixed_room;
  }

  // Calls `visit` with each placed session in the target's way at the start (overlapping it, with
  // a teacher, a class or the target's room in common), once each, until it answers false. The
  // sessions are read from the day lists of the target's people and room, each list as it
  // stands; `visit` may mark more sessions as met (gathered_), which are then passed over. A
  // session in one of the target's teachers' lists or in its room's shares that teacher or room;
  // one in a class's list shares that class, which a partner of the target's own option group may
  // do.
  template <typename Visit>
  void for_each_in_the_way(std::size_t target, std::uint64_t day, std::uint64_t start,
                           Visit&& visit) {
    if (day >= model_.days()) return;
    begin_gathering();
    const std::uint64_t end = start + occurrences_[target].duration;
    const ActivityRef& activity = activity_of(target);
    const Index own_group = model_group_[target];
    bool going = true;
    const auto walk = [&](const std::vector<DayEntry>& list, bool shares_by_list) {
      for (const DayEntry& entry : list) {
        if (!going) return;
        if (entry.start >= end || start >= entry.end) continue;
        const std::size_t occurrence = entry.occurrence;
        if (gathered_.marked(occurrence)) continue;
        const bool same_group = own_group != kNone && model_group_[occurrence] == own_group;
        if (!shares_by_list && same_group &&
            !conflicts_with(target, placements_[position_of_[occurrence]])) {
          continue;
        }
        gathered_.mark(occurrence);
        going = visit(occurrence);
      }
    };
    const std::uint64_t days = model_.days();
    for (Index t : activity.teachers) {
      if (t != kNone) walk(teacher_day_[t * days + day], true);
    }
    for (Index set : activity.occupied_sets) {
      if (set != kNone) walk(set_day_[set * days + day], false);
    }
    if (activity.fixed_room != kNone) walk(room_day_[activity.fixed_room * days + day], true);
  }

  // Fills `conflicts` (cleared first: callers keep one list for all the starts they look at) and
  // answers false when a locked session, or an option group for a target of one, is in the way.
  bool movable_conflicts(std::size_t target, std::uint64_t day, std::uint64_t start,
                         std::vector<std::size_t>& conflicts) {
    conflicts.clear();
    const bool grouped = model_group_[target] != kNone;
    bool refused = false;
    for_each_in_the_way(target, day, start, [&](std::size_t occurrence) {
      if (occurrences_[occurrence].lock) {
        refused = true;
        return false;
      }
      if (model_group_[occurrence] == kNone) {
        conflicts.push_back(position_of_[occurrence]);
        return true;
      }
      // An option group in the way leaves whole, every partner of that block with it; it meets
      // again later, where its members find a common start.
      if (grouped) {
        refused = true;
        return false;
      }
      for (std::size_t mate : mates_[occurrence]) {
        gathered_.mark(mate);
        if (position_of_[mate] == kOut) continue;
        if (occurrences_[mate].lock) {
          refused = true;
          return false;
        }
        conflicts.push_back(position_of_[mate]);
      }
      return true;
    });
    if (refused) return false;
    sort_unique(conflicts);
    return true;
  }

  // Whether the session may take the start with only sessions that `leaving` names (by their
  // occurrence) in its way: movable_conflicts' answer with those taken off its list, without
  // the list, for the starts where a list left non-empty is refused all the same.
  template <typename Leaving>
  bool way_clear(std::size_t session, std::uint64_t day, std::uint64_t start, Leaving&& leaving) {
    const bool grouped = model_group_[session] != kNone;
    bool clear = true;
    for_each_in_the_way(session, day, start, [&](std::size_t occurrence) {
      if (occurrences_[occurrence].lock) {
        clear = false;
      } else if (model_group_[occurrence] == kNone) {
        clear = leaving(occurrence);
      } else if (grouped) {
        clear = false;
      } else {
        for (std::size_t mate : mates_[occurrence]) {
          gathered_.mark(mate);
          if (position_of_[mate] == kOut) continue;
          if (occurrences_[mate].lock || !leaving(mate)) {
            clear = false;
            break;
          }
        }
      }
      return clear;
    });
    return clear;
  }

  // The room of a feasible start once the conflicts are lifted, or none when it is infeasible.
  // The conflicts may gain one session there (see below).
  std::optional<Index> feasible_room(std::size_t target, std::uint64_t day, std::uint64_t start,
                                     std::vector<std::size_t>& conflicts) {
    const Occurrence& occurrence = occurrences_[target];
    const ActivityRef& activity = activity_of(target);
    std::vector<Placement>& lifted = lifted_;
    lifted.clear();
    for (std::size_t position : conflicts) {
      lifted.push_back(placements_[position]);
      take(placements_[position]);
    }
    const bool names_rooms = activity.fixed_room != kNone || !activity.preferred_rooms.empty();
    const Index group = model_group_[target];
    Index room = pick_preferred_room(model_, activity, day, start, occurrence.duration);
    bool feasible = !(room == kNone && names_rooms) &&
                    can_place(model_, activity, occurrence.duration, day, start, room, group);
    if (!feasible) {
      // Refused by the shape of a day (a daily limit, a run too long, a hole): one more session
      // of that day, sharing a teacher or a class, may be displaced too.
      std::vector<std::size_t>& near = near_positions_;
      near.clear();
      begin_gathering();
      append_near_on_day(activity, day, activity.preferred_rooms, near);
      sort_unique(near);
      for (std::size_t position : near) {
        if (feasible) break;
        const Placement& p = placements_[position];
        const Occurrence& other = occurrences_[p.occurrence_index];
        if (p.day != day || other.lock || other.group) continue;
        if (std::find(conflicts.begin(), conflicts.end(), position) != conflicts.end()) continue;
        const ActivityRef& other_activity = activity_of(p.occurrence_index);
        const bool holds_room =
            p.room != kNone && p.period < start + occurrence.duration &&
            start < p.period + other.duration &&
            std::find(activity.preferred_rooms.begin(), activity.preferred_rooms.end(), p.room) !=
                activity.preferred_rooms.end();
        if (!holds_room && !shares(activity.teachers, other_activity.teachers) &&
            !shares(activity.occupied_sets, other_activity.occupied_sets)) {
          continue;
        }
        take(p);
        room = pick_preferred_room(model_, activity, day, start, occurrence.duration);
        feasible = !(room == kNone && names_rooms) &&
                   can_place(model_, activity, occurrence.duration, day, start, room, group);
        if (feasible) {
          lifted.push_back(p);
          conflicts.insert(std::upper_bound(conflicts.begin(), conflicts.end(), position),
                           position);
        } else {
          put(p);
        }
      }
    }
    if (feasible && !lifted.empty()) {
      // The sessions left beside the displaced ones are judged with U in place: U usually fills
      // the very periods they leave, so their absence alone would refuse most exchanges.
      const Placement placed{day, start, target, room};
      put(placed);
      feasible = removal_ok(lifted, conflicts);
      take(placed);
    }
    for (std::size_t position : conflicts) put(placements_[position]);
    if (!feasible) return std::nullopt;
    return room;
  }

  std::uint64_t cost_of(std::size_t target, const SpanTable& spans, std::uint64_t day,
                        std::uint64_t start, const std::vector<std::size_t>& conflicts) {
    std::uint64_t cost = 15ULL * gap_cost(spans, day, start, occurrences_[target].duration);
    cost += random_.below(10);
    cost += 100ULL * conflicts.size();
    for (std::size_t position : conflicts) {
      // A session of an option group weighs twice: its whole group leaves with it.
      if (occurrences_[placements_[position].occurrence_index].group) cost += 100;
      cost += 10ULL * move_counts_[placements_[position].occurrence_index];
    }
    if (tabu(target, day, start)) cost += 1000;
    return cost;
  }

  std::optional<Candidate> cheapest_candidate(std::size_t target) {
    std::vector<model::TimeSlot>& slots = candidate_slots_;
    candidates_for(target, slots);
    const SpanTable spans = day_spans_for_occurrence(model_, activity_of(target));
    std::optional<Candidate> best;
    std::vector<std::size_t>& conflicts = candidate_conflicts_;
    for (const model::TimeSlot& slot : slots) {
      if (!open_start(target, slot.day, slot.period)) continue;
      if (!movable_conflicts(target, slot.day, slot.period, conflicts)) continue;
      const auto room = feasible_room(target, slot.day, slot.period, conflicts);
      if (!room) continue;
      const std::uint64_t cost = cost_of(target, spans, slot.day, slot.period, conflicts);
      if (!best || cost < best->cost) {
        best = Candidate{cost, slot.day, slot.period, *room, conflicts};
        if (cost < kCheapEnough) break;
      }
    }
    return best;
  }

  void move_to(std::size_t target, const Candidate& candidate) {
    for (auto position = candidate.conflicts.rbegin(); position != candidate.conflicts.rend();
         ++position) {
      const Placement displaced = placements_[*position];
      erase_at(*position);
      take(displaced);
      mark_tabu(displaced);
      ++move_counts_[displaced.occurrence_index];
      unplaced_.push_back(displaced.occurrence_index);
    }
    const Placement placed{candidate.day, candidate.period, target, candidate.room};
    put(placed);
    push(placed);
    std::erase(unplaced_, target);
    note_progress();
  }

  // A session of an option group is offered only its placed partners' start, and the search never
  // displaces a session of an option group: a partner placed where the session cannot go (its
  // teacher unavailable, its week full) would hold the group apart for good. So, when the start is
  // refused, the group is moved as a whole to a start where every member fits; the movable
  // sessions it displaces there take the start it leaves when they fit, so that the classes' days
  // keep their shape, and another option group in the way leaves whole, to meet again later. When
  // no start takes the whole group, the partners are only taken out.
  bool regroup(std::size_t target) {
    const Occurrence& occurrence = occurrences_[target];
    if (!occurrence.group) return false;
    bool locked = false;
    const std::vector<std::size_t> partners = placed_mates(target, locked);
    if (locked) return false;
    if (partners.empty()) return false;
    std::vector<Placement> left;
    for (std::size_t position : partners) {
      left.push_back(placements_[position]);
      take(placements_[position]);
    }
    if (auto move = cheapest_group_move(target, partners, left)) {
      apply_group_move(target, partners, *move);
      return true;
    }
    if (!removal_ok(left, partners)) {
      for (const Placement& p : left) put(p);
      return false;
    }
    for (auto position = partners.rbegin(); position != partners.rend(); ++position) {
      erase_at(*position);
    }
    for (const Placement& p : left) {
      mark_tabu(p);
      unplaced_.push_back(p.occurrence_index);
    }
    return true;
  }

  struct GroupMove {
    std::uint64_t cost = 0;
    std::vector<Placement> members;  // the partners in their order, then the target
    std::vector<std::size_t> conflicts;
    std::vector<std::optional<Placement>> refilled;  // per conflict: its place in the left start
    // A session of that day moved into the start, or taken out (no Placement) to close the gap.
    std::optional<std::pair<std::size_t, std::optional<Placement>>> filler;
  };

  std::optional<GroupMove> cheapest_group_move(std::size_t target,
                                               const std::vector<std::size_t>& partners,
                                               const std::vector<Placement>& left) {
    std::vector<model::TimeSlot> slots = non_break_slots(model_);
    random_.shuffle(slots);
    std::vector<std::size_t> members;
    for (const Placement& p : left) members.push_back(p.occurrence_index);
    members.push_back(target);
    std::optional<GroupMove> best;
    for (const model::TimeSlot& slot : slots) {
      if (slot.day == left.front().day && slot.period == left.front().period) continue;
      auto move = group_move_at(members, partners, left, slot);
      if (move && (!best || move->cost < best->cost)) {
        best = std::move(move);
        if (best->cost < 100) break;
      }
    }
    return best;
  }

  // `members` are the partners' sessions in their order, then the target.
  std::optional<GroupMove> group_move_at(const std::vector<std::size_t>& members,
                                         const std::vector<std::size_t>& partners,
                                         const std::vector<Placement>& left, model::TimeSlot slot) {
    for (std::size_t member : members) {
      if (!open_start(member, slot.day, slot.period)) return std::nullopt;
    }
    GroupMove move;
    std::vector<std::size_t>& near = group_near_;
    near.clear();
    begin_gathering();
    for (std::size_t member : members) {
      const ActivityRef& activity = activity_of(member);
      append_near_on_day(activity, slot.day, std::span(&activity.fixed_room, 1), near);
    }
    sort_unique(near);
    for (std::size_t position : near) {
      if (std::find(partners.begin(), partners.end(), position) != partners.end()) continue;
      const Placement& p = placements_[position];
      const Occurrence& other = occurrences_[p.occurrence_index];
      const bool hit = std::any_of(members.begin(), members.end(), [&](std::size_t member) {
        const std::uint64_t end = slot.period + occurrences_[member].duration;
        return p.day == slot.day && p.period < end && slot.period < p.period + other.duration &&
               conflicts_with(member, p);
      });
      if (!hit) continue;
      if (other.lock) return std::nullopt;
      if (other.group) {
        // Another option group in the way leaves with all its partners; it meets again later.
        bool locked = false;
        const auto mates = placed_mates(p.occurrence_index, locked);
        if (locked) return std::nullopt;
        move.conflicts.insert(move.conflicts.end(), mates.begin(), mates.end());
        continue;
      }
      move.conflicts.push_back(position);
    }
    std::sort(move.conflicts.begin(), move.conflicts.end());
    move.conflicts.erase(std::unique(move.conflicts.begin(), move.conflicts.end()),
                         move.conflicts.end());
    for (std::size_t position : move.conflicts) take(placements_[position]);
    bool feasible = true;
    for (std::size_t member : members) {
      const Occurrence& o = occurrences_[member];
      const ActivityRef& activity = activity_of(member);
      const Index room = pick_preferred_room(model_, activity, slot.day, slot.period, o.duration);
      const bool names_rooms = activity.fixed_room != kNone || !activity.preferred_rooms.empty();
      if ((room == kNone && names_rooms) || !can_place(model_, activity, o.duration, slot.day,
                                                       slot.period, room, model_group_[member])) {
        feasible = false;
        break;
      }
      move.members.push_back({slot.day, slot.period, member, room});
      put(move.members.back());
    }
    std::uint64_t unplaced = 0;
    if (feasible) {
      std::vector<Placement> removed = left;
      for (std::size_t position : move.conflicts) {
        const Placement& p = placements_[position];
        const bool grouped = occurrences_[p.occurrence_index].group.has_value();
        move.refilled.push_back(grouped ? std::nullopt : refill(p, slot, left.front()));
        if (move.refilled.back()) {
          put(*move.refilled.back());
        } else {
          ++unplaced;
        }
        removed.push_back(p);
      }
      std::vector<std::size_t> skipped = partners;
      skipped.insert(skipped.end(), move.conflicts.begin(), move.conflicts.end());
      feasible = removal_ok(removed, skipped);
      if (!feasible) {
        move.filler = fill_left_start(left, removed, skipped);
        feasible = move.filler.has_value();
      }
    }
    if (move.filler) {
      if (move.filler->second) take(*move.filler->second);
      put(placements_[move.filler->first]);
    }
    for (const auto& p : move.refilled) {
      if (p) take(*p);
    }
    for (const Placement& p : move.members) take(p);
    for (std::size_t position : move.conflicts) put(placements_[position]);
    if (!feasible) return std::nullopt;
    if (move.filler && !move.filler->second) ++unplaced;
    move.cost = 100 * unplaced + random_.below(10);
    for (const Placement& p : move.members) {
      if (tabu(p.occurrence_index, p.day, p.period)) move.cost += 1000;
    }
    return move;
  }

  // The displaced session at the same offset in the start the group leaves, when it fits there.
  std::optional<Placement> refill(const Placement& displaced, model::TimeSlot taken,
                                  const Placement& vacated) {
    if (displaced.period + vacated.period < taken.period) return std::nullopt;
    return movable_to(displaced, vacated.day, displaced.period + vacated.period - taken.period);
  }

  // The Placement of a session that is out of the model at (day, period), when it may go there.
  std::optional<Placement> movable_to(const Placement& from, std::uint64_t day,
                                      std::uint64_t period) {
    const Occurrence& o = occurrences_[from.occurrence_index];
    const ActivityRef& activity = activity_of(from.occurrence_index);
    if (model_.block_mask(day, period, o.duration) == 0) return std::nullopt;
    const Index room = pick_preferred_room(model_, activity, day, period, o.duration);
    const bool names_rooms = activity.fixed_room != kNone || !activity.preferred_rooms.empty();
    if (room == kNone && names_rooms) return std::nullopt;
    if (!can_place(model_, activity, o.duration, day, period, room, kNone)) return std::nullopt;
    return Placement{day, period, from.occurrence_index, room};
  }

  // A group leaving the middle of its classes' day leaves a hole there; a movable session of the
  // same day that shares a class or a teacher with the group may close it by moving into the start
  // or, failing that, by leaving the day. On success the model holds the change.
  std::optional<std::pair<std::size_t, std::optional<Placement>>> fill_left_start(
      const std::vector<Placement>& left, std::vector<Placement> removed,
      std::vector<std::size_t> skipped) {
    const Placement& vacated = left.front();
    std::vector<std::size_t> related;
    std::vector<std::size_t> near;
    begin_gathering();
    for (const Placement& partner : left) {
      append_near_on_day(activity_of(partner.occurrence_index), vacated.day, {}, near);
    }
    sort_unique(near);
    for (std::size_t position : near) {
      const Placement& p = placements_[position];
      if (p.day != vacated.day) continue;
      if (std::find(skipped.begin(), skipped.end(), position) != skipped.end()) continue;
      const Occurrence& other = occurrences_[p.occurrence_index];
      if (other.lock || other.group) continue;
      const ActivityRef& activity = activity_of(p.occurrence_index);
      const bool near = std::any_of(left.begin(), left.end(), [&](const Placement& partner) {
        const ActivityRef& group_activity = activity_of(partner.occurrence_index);
        return shares(activity.teachers, group_activity.teachers) ||
               shares(activity.occupied_sets, group_activity.occupied_sets);
      });
      if (!near) continue;
      related.push_back(position);
      take(p);
      if (auto moved = movable_to(p, vacated.day, vacated.period)) {
        put(*moved);
        removed.push_back(p);
        skipped.push_back(position);
        if (removal_ok(removed, skipped)) {
          return std::pair{position, moved};
        }
        removed.pop_back();
        skipped.pop_back();
        take(*moved);
      }
      put(p);
    }
    for (std::size_t position : related) {
      const Placement& p = placements_[position];
      take(p);
      removed.push_back(p);
      skipped.push_back(position);
      if (removal_ok(removed, skipped)) {
        return std::pair{position, std::optional<Placement>{}};
      }
      removed.pop_back();
      skipped.pop_back();
      put(p);
    }
    return std::nullopt;
  }

  void apply_group_move(std::size_t target, const std::vector<std::size_t>& partners,
                        const GroupMove& move) {
    for (std::size_t index = 0; index < partners.size(); ++index) {
      mark_tabu(placements_[partners[index]]);
      replace_at(partners[index], move.members[index]);
      put(move.members[index]);
    }
    std::vector<std::size_t> leaving;
    if (move.filler) {
      const auto& [position, moved] = *move.filler;
      if (moved) {
        take(placements_[position]);
        mark_tabu(placements_[position]);
        replace_at(position, *moved);
        put(*moved);
      } else {
        leaving.push_back(position);
      }
    }
    for (std::size_t index = 0; index < move.conflicts.size(); ++index) {
      const std::size_t position = move.conflicts[index];
      if (!move.refilled[index]) {
        leaving.push_back(position);
        continue;
      }
      take(placements_[position]);
      mark_tabu(placements_[position]);
      ++move_counts_[placements_[position].occurrence_index];
      replace_at(position, *move.refilled[index]);
      put(placements_[position]);
    }
    std::sort(leaving.begin(), leaving.end(), std::greater<>());
    for (std::size_t position : leaving) {
      const Placement displaced = placements_[position];
      erase_at(position);
      take(displaced);
      mark_tabu(displaced);
      ++move_counts_[displaced.occurrence_index];
      unplaced_.push_back(displaced.occurrence_index);
    }
    put(move.members.back());
    push(move.members.back());
    std::erase(unplaced_, target);
    note_progress();
  }

  // An ejection chain, tried before the single ejection: the target goes to a start where one
  // or two movable lessons are in its way, each of them to a start where one or two more are,
  // and so on, until every lesson displaced finds a start that is free; or the whole option group
  // in the way meets again at a start free for all its members. Nobody is left out, and the
  // chain is judged once made: a lesson whose absence alone breaks a rule (a hole in its class's
  // day) may still leave when a later lesson of the chain fills its place, where the single
  // ejection is refused. No session of a chain goes back to a start it left lately (the tabu
  // marks) and none moves twice in one chain; a target of an option group is left to regroup.
  struct ChainStep {
    std::size_t occurrence = 0;
    std::optional<Placement> from;  // none for the target
    Placement to;
  };

  // The lists of one level of a chain. A chain is at most kChainDepth levels deep and calls one
  // level from the one above only, so each level has its lists, kept from one chain to the next.
  // The lessons in the way at one start, at most kChainWidth, and their places, held in place
  // rather than on the heap: a chain lists them for most of the starts it looks at.
  template <typename T>
  class ShortList {
   public:
    void push_back(const T& item) { items_[size_++] = item; }
    std::size_t size() const { return size_; }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + size_; }

   private:
    std::array<T, kChainWidth> items_{};
    std::size_t size_ = 0;
  };
  using Others = ShortList<std::size_t>;
  using WayList = std::vector<std::pair<model::TimeSlot, Others>>;
  using GroupWayList = std::vector<std::pair<model::TimeSlot, std::vector<std::size_t>>>;
  struct ChainFrame {
    std::vector<model::TimeSlot> slots;
    std::vector<std::size_t> conflicts;
    WayList in_the_way, two_in_the_way, refused_by_day;
    GroupWayList group_in_the_way;

    void clear() {
      slots.clear();
      conflicts.clear();
      in_the_way.clear();
      two_in_the_way.clear();
      refused_by_day.clear();
      group_in_the_way.clear();
    }
  };

  bool place_by_chain(std::size_t target) {
    if (occurrences_[target].group) return false;
    std::size_t budget = kChainBudget;
    std::vector<ChainStep>& steps = chain_steps_;
    steps.clear();
    if (!extend_chain(target, kChainDepth, budget, steps)) return false;
    commit_chain(target, steps);
    return true;
  }

  // The Placement list ends as the single ejections would leave it: the moved lessons leave
  // their positions and come back after the target, in the chain's order.
  void commit_chain(std::size_t target, const std::vector<ChainStep>& steps) {
    std::vector<std::size_t> positions;
    for (const ChainStep& step : steps) positions.push_back(position_of_[step.occurrence]);
    std::sort(positions.begin(), positions.end(), std::greater<>());
    for (std::size_t position : positions) erase_at(position);
    for (const ChainStep& step : steps) {
      push(step.to);
      if (!step.from) continue;
      mark_tabu(*step.from);
      ++move_counts_[step.occurrence];
    }
    std::erase(unplaced_, target);
    note_progress();
  }

  // A block of a lesson whose blocks fall on different days is out, and a block of the same
  // lesson with another length holds a day where the out block could go: the out block takes a
  // start of that day overlapping the placed one, and the placed one goes to a free start on a
  // day free of the lesson. On the tight lycée a one-hour block of French sat on the one day a
  // two-hour block could take, and the day left for the two-hour block was full; no other move
  // exchanges blocks of different lengths. The starts are read in order, with no draw, and each
  // step passes the feasibility test and the removal check as a chain's do.
  bool exchange_block_days(std::size_t target) {
    const Occurrence& occurrence = occurrences_[target];
    if (occurrence.group) return false;
    const model::Activity& lesson = project_.activities[occurrence.activity_index];
    const auto on_different_days = [](model::BlockRelation r) {
      return r == model::BlockRelation::DifferentDay;
    };
    const auto adjacent = [](model::BlockRelation r) {
      return r == model::BlockRelation::AdjacentSameDay;
    };
    if (!any_relation(lesson, on_different_days) || any_relation(lesson, adjacent)) return false;
    const std::uint32_t duration = occurrence.duration;
    std::vector<ChainStep> steps;
    for (std::size_t sibling : siblings_[target]) {
      if (!exchangeable_sibling(target, sibling)) continue;
      const std::size_t own = position_of_[sibling];
      const Occurrence& other = occurrences_[sibling];
      const Placement from = placements_[own];
      const std::uint64_t first = from.period + 1 > duration ? from.period + 1 - duration : 0;
      take(from);
      for (std::uint64_t period = first; period < from.period + other.duration; ++period) {
        if (!step_to_free_start(target, std::nullopt, {from.day, period}, own, steps)) {
          continue;
        }
        if (place_block_elsewhere(sibling, from, steps)) {
          commit_chain(target, steps);
          return true;
        }
        undo_chain_step(steps);
      }
      put(from);
    }
    return exchange_block_days_by_chain(target);
  }

  // The exchange when no free start takes the placed block away: the out block takes any start
  // of the placed block's day that its absence leaves free, and the placed block goes to another
  // day by an ejection chain, as a lesson the out block displaced would. On the medium tight
  // lycée a class's two-hour physics block found its one day left full, while the day of the
  // one-hour block had two free periods later on; the one-hour block's only other day had its
  // class free for one period, with every laboratory held there by another class's lesson that
  // had to move on first. The chains' budget bounds the whole exchange.
  bool exchange_block_days_by_chain(std::size_t target) {
    std::size_t budget = kChainBudget;
    std::vector<ChainStep> steps;
    for (std::size_t sibling : siblings_[target]) {
      if (!exchangeable_sibling(target, sibling)) continue;
      const std::size_t own = position_of_[sibling];
      const Placement from = placements_[own];
      take(from);
      held_.push_back(sibling);
      for (std::uint64_t period = 0; period < model_.cell_periods() && budget > 0; ++period) {
        --budget;
        if (!step_to_free_start(target, std::nullopt, {from.day, period}, own, steps)) {
          continue;
        }
        if (extend_chain(sibling, kChainDepth - 1, budget, steps)) {
          held_.pop_back();
          commit_chain(target, steps);
          return true;
        }
        undo_chain_step(steps);
      }
      held_.pop_back();
      put(from);
    }
    return false;
  }

  // A placed block of the target's lesson with another length, free to change days: what the
  // two exchanges above trade the target's day with.
  bool exchangeable_sibling(std::size_t target, std::size_t sibling) const {
    if (sibling == target || position_of_[sibling] == kOut) return false;
    const Occurrence& other = occurrences_[sibling];
    return other.duration != occurrences_[target].duration && !other.lock && !other.group;
  }

  // With the block out of the model (its entry still at `from`), puts it at a start free for it
  // on another day; on success `steps` holds the move.
  bool place_block_elsewhere(std::size_t block, const Placement& from,
                             std::vector<ChainStep>& steps) {
    const std::size_t own = position_of_[block];
    for (std::uint64_t day = 0; day < model_.days(); ++day) {
      if (day == from.day) continue;
      for (std::uint64_t period = 0; period < model_.cell_periods(); ++period) {
        if (!step_to_free_start(block, from, {day, period}, own, steps)) continue;
        if (chain_holds(steps)) return true;
        undo_chain_step(steps);
      }
    }
    return false;
  }

  // One step of the block exchange: `session` goes to `slot` when the start is open to it and
  // nothing stands in its way but the block at position `own`, which the exchange moves.
  bool step_to_free_start(std::size_t session, const std::optional<Placement>& from,
                          model::TimeSlot slot, std::size_t own, std::vector<ChainStep>& steps) {
    if (tabu(session, slot.day, slot.period) || !open_start(session, slot.day, slot.period)) {
      return false;
    }
    const auto leaving = [&](std::size_t other) { return position_of_[other] == own; };
    return way_clear(session, slot.day, slot.period, leaving) &&
           chain_step(session, from, slot, steps);
  }

  // With `session` out of the model, places it by a chain of at most `depth` sessions; on
  // success the model and the list hold the chain, else they are as they were.
  bool extend_chain(std::size_t session, std::size_t depth, std::size_t& budget,
                    std::vector<ChainStep>& steps) {
    const std::size_t own = position_of_[session];
    std::optional<Placement> from;
    if (own != kOut) from = placements_[own];
    ChainFrame& frame = chain_frames_[depth];
    frame.clear();
    auto& [slots, conflicts, in_the_way, two_in_the_way, refused_by_day, group_in_the_way] = frame;
    candidates_for(session, slots);
    // Sessions the chain holds out of the model (this one, those still to be placed) are in
    // nobody's way.
    const auto held_out = [&](std::size_t other) {
      const bool moved = std::any_of(steps.begin(), steps.end(), [&](const ChainStep& step) {
        return step.occurrence == other;
      });
      return other == session ||
             (!moved && std::find(held_.begin(), held_.end(), other) != held_.end());
    };
    for (const model::TimeSlot& slot : slots) {
      if (budget == 0) return false;
      --budget;
      if (from && slot.day == from->day && slot.period == from->period) continue;
      if (tabu(session, slot.day, slot.period)) continue;
      if (!open_start(session, slot.day, slot.period)) continue;
      if (depth < 2) {
        // The chain's last lesson displaces nobody: whether anyone stays in its way is enough.
        if (!way_clear(session, slot.day, slot.period, held_out)) continue;
        if (!chain_step(session, from, slot, steps)) continue;
        if (chain_holds(steps)) return true;
        undo_chain_step(steps);
        continue;
      }
      if (!movable_conflicts(session, slot.day, slot.period, conflicts)) continue;
      std::erase_if(conflicts, [&](std::size_t position) {
        return held_out(placements_[position].occurrence_index);
      });
      if (conflicts.empty()) {
        if (!chain_step(session, from, slot, steps)) {
          // Refused by the shape of a day: a lesson of that day may make room (below).
          refused_by_day.emplace_back(slot, Others{});
          continue;
        }
        if (chain_holds(steps)) return true;
        undo_chain_step(steps);
        continue;
      }
      const bool group_moved = std::any_of(steps.begin(), steps.end(), [&](const ChainStep& step) {
        return std::any_of(conflicts.begin(), conflicts.end(), [&](std::size_t position) {
          return placements_[position].occurrence_index == step.occurrence;
        });
      });
      if (group_moved) continue;
      if (is_one_group_block(conflicts)) {
        group_in_the_way.emplace_back(slot, conflicts);
        continue;
      }
      if (conflicts.size() > kChainWidth) continue;
      Others others;
      for (std::size_t position : conflicts) {
        const std::size_t other = placements_[position].occurrence_index;
        const bool moved = std::any_of(steps.begin(), steps.end(), [&](const ChainStep& step) {
          return step.occurrence == other;
        });
        if (moved || occurrences_[other].group) break;
        others.push_back(other);
      }
      if (others.size() != conflicts.size()) continue;
      (others.size() == 1 ? in_the_way : two_in_the_way).emplace_back(slot, others);
    }
    in_the_way.insert(in_the_way.end(), two_in_the_way.begin(), two_in_the_way.end());
    in_the_way.insert(in_the_way.end(), refused_by_day.begin(), refused_by_day.end());
    for (auto& [slot, others] : in_the_way) {
      if (budget == 0) return false;
      ShortList<Placement> held;
      for (std::size_t other : others) held.push_back(placements_[position_of_[other]]);
      for (const Placement& p : held) take(p);
      const std::size_t before = steps.size();
      const std::size_t held_before = held_.size();
      held_.insert(held_.end(), others.begin(), others.end());
      bool placed = chain_step(session, from, slot, steps);
      if (!placed && others.size() < kChainWidth) {
        // Refused by the shape of a day (a daily limit, a hole, a run too long): one more
        // lesson of that day, sharing a teacher or a class, may be displaced too.
        if (auto extra = make_room(session, from, slot, steps, budget)) {
          held.push_back(*extra);
          others.push_back(extra->occurrence_index);
          held_.push_back(extra->occurrence_index);
          placed = true;
        }
      }
      if (placed) {
        for (std::size_t other : others) {
          if (!extend_chain(other, depth - 1, budget, steps)) {
            placed = false;
            break;
          }
        }
        // The lessons the chains of the first ones displaced (their frames have returned) go
        // back to their starts here; the session and the lessons it displaced are this frame's.
        while (!placed && steps.size() > before) {
          const ChainStep step = steps.back();
          undo_chain_step(steps);
          const bool own = step.occurrence == session ||
                           std::find(others.begin(), others.end(), step.occurrence) != others.end();
          if (!own && step.from) put(*step.from);
        }
      }
      held_.resize(held_before);
      if (placed) return true;
      for (const Placement& p : held) put(p);
    }
    for (const auto& [slot, positions] : group_in_the_way) {
      if (budget == 0) return false;
      std::vector<Placement> held;
      for (std::size_t position : positions) held.push_back(placements_[position]);
      for (const Placement& p : held) take(p);
      if (chain_step(session, from, slot, steps)) {
        if (move_group_in_chain(held, budget, steps)) return true;
        undo_chain_step(steps);
      }
      for (const Placement& p : held) put(p);
    }
    return false;
  }

  // A lesson of the slot's day whose absence lets the session in: on success it is out of the
  // model and the session placed. Either one sharing a teacher or a class with the session (the
  // day's shape refused it), or, when every room the session may take is held over the slot, a
  // lesson holding one of them: the chain then goes on through the room. On the tight lycée a
  // sports ground alone stays open on one afternoon, the only half-day a PE teacher has left, and
  // the lesson of another teacher there was never moved, the chains seeing teachers and classes
  // only.
  std::optional<Placement> make_room(std::size_t session, const std::optional<Placement>& from,
                                     model::TimeSlot slot, std::vector<ChainStep>& steps,
                                     std::size_t& budget) {
    const ActivityRef& activity = activity_of(session);
    std::vector<std::size_t> positions = near_on_day(activity, slot.day);
    const std::uint32_t duration = occurrences_[session].duration;
    if (!activity.preferred_rooms.empty() &&
        pick_preferred_room(model_, activity, slot.day, slot.period, duration) == kNone) {
      for (Index room : activity.preferred_rooms) {
        for (const DayEntry& entry : room_day_[room * model_.days() + slot.day]) {
          const std::size_t position = position_of_[entry.occurrence];
          const bool overlaps = entry.start < slot.period + duration && slot.period < entry.end;
          if (overlaps &&
              std::find(positions.begin(), positions.end(), position) == positions.end()) {
            positions.push_back(position);
          }
        }
      }
    }
    for (std::size_t position : positions) {
      if (budget == 0) return std::nullopt;
      const Placement p = placements_[position];
      const std::size_t other = p.occurrence_index;
      if (other == session || occurrences_[other].lock || occurrences_[other].group) continue;
      if (std::find(held_.begin(), held_.end(), other) != held_.end()) continue;
      if (std::any_of(steps.begin(), steps.end(),
                      [&](const ChainStep& step) { return step.occurrence == other; })) {
        continue;
      }
      --budget;
      take(p);
      if (chain_step(session, from, slot, steps)) return p;
      put(p);
    }
    return std::nullopt;
  }

  // Whether the positions are every placed partner of one option-group block.
  // `positions` is ascending with no repeat, as are a block's placed partners: the two lists are
  // equal when they are as long and each partner is among the positions.
  bool is_one_group_block(const std::vector<std::size_t>& positions) const {
    const std::size_t first = placements_[positions.front()].occurrence_index;
    if (!occurrences_[first].group) return false;
    std::size_t placed = 0;
    for (std::size_t mate : mates_[first]) {
      const std::size_t position = position_of_[mate];
      if (position == kOut) continue;
      if (occurrences_[mate].lock) return false;
      if (!std::binary_search(positions.begin(), positions.end(), position)) return false;
      ++placed;
    }
    return placed == positions.size();
  }

  // The option group `held` (out of the model) meets whole at a start where every member fits
  // with nobody in its way; on success the chain holds the group's steps.
  bool move_group_in_chain(const std::vector<Placement>& held, std::size_t& budget,
                           std::vector<ChainStep>& steps) {
    std::vector<model::TimeSlot> slots = non_break_slots(model_);
    random_.shuffle(slots);
    const std::size_t before = steps.size();
    const auto in_group = [&](std::size_t other) {
      return std::any_of(held.begin(), held.end(),
                         [&](const Placement& p) { return p.occurrence_index == other; });
    };
    for (const model::TimeSlot& slot : slots) {
      if (budget == 0) return false;
      --budget;
      if (slot.day == held.front().day && slot.period == held.front().period) continue;
      bool placed = true;
      for (const Placement& member : held) {
        const std::size_t session = member.occurrence_index;
        if (tabu(session, slot.day, slot.period) || !open_start(session, slot.day, slot.period)) {
          placed = false;
          break;
        }
        if (!way_clear(session, slot.day, slot.period, in_group) ||
            !chain_step(session, member, slot, steps)) {
          placed = false;
          break;
        }
      }
      if (placed && chain_holds(steps)) return true;
      while (steps.size() > before) undo_chain_step(steps);
    }
    return false;
  }

  // Puts the session (out of the model) at the slot when the feasibility test accepts it there.
  bool chain_step(std::size_t session, const std::optional<Placement>& from,
                  model::TimeSlot slot, std::vector<ChainStep>& steps) {
    const ActivityRef& activity = activity_of(session);
    const std::uint32_t duration = occurrences_[session].duration;
    const Index room = pick_preferred_room(model_, activity, slot.day, slot.period, duration);
    const bool names_rooms = activity.fixed_room != kNone || !activity.preferred_rooms.empty();
    if (room == kNone && names_rooms) return false;
    const Index group = model_group_[session];
    if (!can_place(model_, activity, duration, slot.day, slot.period, room, group)) return false;
    const Placement to{slot.day, slot.period, session, room};
    put(to);
    if (from) {
      replace_at(position_of_[session], to);
    } else {
      push(to);
    }
    steps.push_back({session, from, to});
    return true;
  }

  // Takes the last step back; its session is out of the model again.
  void undo_chain_step(std::vector<ChainStep>& steps) {
    const ChainStep step = steps.back();
    steps.pop_back();
    take(step.to);
    if (step.from) {
      replace_at(position_of_[step.occurrence], *step.from);
    } else {
      index_remove(placements_.back());
      placements_.pop_back();
    }
  }

  // The sessions beside the places the chain's lessons left still pass the feasibility test.
  bool chain_holds(const std::vector<ChainStep>& steps) {
    std::vector<Placement> removed;
    for (const ChainStep& step : steps) {
      if (step.from) removed.push_back(*step.from);
    }
    if (removed.empty()) return true;
    // The sessions still held out of the model are judged once they are placed again.
    std::vector<std::size_t> waiting;
    for (std::size_t session : held_) {
      const bool moved = std::any_of(steps.begin(), steps.end(), [&](const ChainStep& step) {
        return step.occurrence == session;
      });
      if (!moved) waiting.push_back(position_of_[session]);
    }
    return removal_ok(removed, waiting);
  }

  // Keeps the timetable with the fewest sessions unplaced, and when the count was last lowered
  // since the latest kick.
  void note_progress() {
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
  void eject_related(std::size_t target) {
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
  void eject(std::size_t position) {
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

  const model::Institution& project_;
  const std::vector<Occurrence>& occurrences_;
  SchedulingModel& model_;
  std::vector<Placement>& placements_;
  std::vector<std::size_t>& unplaced_;
  GenerationRandom& random_;
  std::uint64_t iteration_ = 0;
  std::uint64_t last_progress_ = 0;
  std::size_t fewest_since_kick_ = std::numeric_limits<std::size_t>::max();
  std::vector<std::size_t> held_;  // sessions an ejection chain holds out of the model
  std::vector<std::uint64_t> removal_marks_;  // removal_ok's lists, kept between calls
  std::vector<Placement> removal_kept_;
  // Lists of the single ejection and of the chains, kept from one iteration to the next.
  std::vector<Placement> lifted_;
  std::vector<std::size_t> near_positions_;
  std::vector<std::size_t> group_near_;
  std::vector<model::TimeSlot> candidate_slots_;
  std::vector<std::size_t> candidate_conflicts_;
  std::vector<ChainStep> chain_steps_;
  std::array<ChainFrame, kChainDepth + 1> chain_frames_;  // [depth]
  StampMarks gathered_;  // [occurrence]: listed since the last begin_gathering
  std::optional<SchedulingModel> empty_model_;  // the rules, nothing placed: for open_start
  std::vector<std::vector<DayMask>> open_starts_;  // [occurrence] per day, built when first asked
  std::vector<std::uint64_t> tabu_;  // [occurrence, day, period]: the iteration it ends at
  std::vector<std::uint32_t> move_counts_;  // [occurrence]
  std::vector<std::size_t> position_of_;    // [occurrence]: in the Placement list, or kOut
  std::vector<std::vector<DayEntry>> teacher_day_, set_day_, room_day_;  // [person * days + day]
  // [occurrence]: the model's index of its option group (kNone without one), for put, the
  // feasibility test and every comparison of groups.
  std::vector<Index> model_group_;
  std::map<std::uint64_t, std::vector<model::TimeSlot>> week_starts_;  // by the days skipped
  std::vector<std::vector<std::size_t>> mates_;     // [occurrence]: its option-group block
  std::vector<std::vector<std::size_t>> siblings_;  // [occurrence]: its activity's sessions
  std::vector<Placement> best_placements_;
  std::vector<std::size_t> best_unplaced_;
};

}  // namespace

void ruin_around_unplaced(const model::Institution& project,
                          const std::vector<Occurrence>& occurrences, SchedulingModel& model,
                          std::vector<Placement>& placements, std::vector<std::size_t>& unplaced,
                          GenerationRandom& random, std::size_t days) {
  std::erase_if(unplaced, [&](std::size_t index) { return occurrences[index].lock.has_value(); });
  if (unplaced.empty()) return;
  Search search(project, occurrences, model, placements, unplaced, random);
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
  Search search(project, occurrences, model, placements, unplaced, random);
  const auto cutoff_reached = [&] {
    return steps.cutoff &&
           steps.counted + search.iteration() >= steps.cutoff->load(std::memory_order_relaxed);
  };
  while (!unplaced.empty() && search.iteration() < steps.iterations && !cutoff_reached()) {
    if (limits.clock() >= limits.deadline) break;
    const bool check_cancel = (search.iteration() + 1) % kCancelCheckInterval == 0;
    if (check_cancel && limits.is_cancelled && limits.is_cancelled()) break;
    search.iterate();
  }
  if (unplaced.empty() && steps.cutoff) {
    const std::uint64_t reached = steps.counted + search.iteration();
    std::uint64_t current = steps.cutoff->load();
    while (reached < current && !steps.cutoff->compare_exchange_weak(current, reached)) {
    }
  }
  search.finish();
  return search.iteration();
}

}  // namespace vorne::scheduler
