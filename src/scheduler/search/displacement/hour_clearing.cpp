// A common hour for a course over many sets (a year group's whole-group course, say), tried when
// no ejection chain places it. When every start its teacher has free finds most of its sets
// busy, each with a lesson shared by a few of them, and the sets' free hours lie apart, no chain
// that moves lessons one at a time opens a start: a lesson in the way may go only where all its
// sets are free together, and such hours are what the course lacks. This move works on the sets
// together. It takes a start, adds free hours of the sets until every set busy at the start has
// one among them, and a few hours more to move through; lifts every movable session of the
// course's sets in those hours, puts the course at its start and lays the lifted sessions out
// again over the same hours. The layout is an exact cover: each lifted session takes one hour,
// and a set with as many lifted sessions as free hours must have each of them filled, so the
// search goes first to the session or the free cell with fewest ways left. Every placement
// passes the feasibility test and the week is judged as a chain is, once made.

#include <algorithm>
#include <array>
#include <bit>

#include "scheduler/search/displacement/displacement.hpp"

namespace vorne::scheduler::displacement {
namespace {

// A course covering fewer sets is left to the chains, which move its lessons one at a time.
constexpr std::size_t kClearingSets = 3;
// Hours laid out again (the start included) and sessions lifted, at most: beyond them a
// search of the layout would cost more than the iterations it replaces.
constexpr std::size_t kClearingHours = 20;
// The layout keeps sets of sessions as the bits of one word, so no more than 64.
constexpr std::size_t kClearingSessions = 64;
// Hours added beyond those that give every set a free one: the room the layout moves through.
constexpr std::uint64_t kExtraHours = 4;
// The course's starts laid out together, the layouts tried per call (each with other hours
// added) and the placements each may try: a layout is found in a few dozen placements or
// hardly at all, so several short tries find more than a long one.
constexpr std::size_t kTargetHours = 8;
constexpr std::size_t kClearingRounds = 3;
constexpr std::size_t kClearingSteps = 200;

bool set_free(const SchedulingModel& model, Index set, model::TimeSlot slot) {
  return ((model.occupancy().set_busy[model.person_day(set, slot.day)] >> slot.period) & 1) == 0;
}

std::uint32_t hour_bit(std::size_t hour) { return std::uint32_t{1} << hour; }

}  // namespace

bool Search::clear_common_hour(std::size_t target) {
  const Occurrence& occurrence = occurrences_[target];
  if (occurrence.group || occurrence.duration != 1) return false;
  const ActivityRef& activity = activity_of(target);
  std::vector<Index> sets;
  for (Index set : activity.occupied_sets) {
    if (set != kNone && std::find(sets.begin(), sets.end(), set) == sets.end()) sets.push_back(set);
  }
  if (sets.size() < kClearingSets || sets.size() > 64) return false;
  std::vector<model::TimeSlot>& slots = candidate_slots_;
  candidates_for(target, slots);
  std::vector<model::TimeSlot> starts;
  for (const model::TimeSlot& slot : slots) {
    if (starts.size() == kTargetHours) break;
    if (opens_for_course(target, slot)) starts.push_back(slot);
  }
  if (starts.empty()) return false;
  for (std::size_t round = 0; round < kClearingRounds; ++round) {
    Clearing clearing{starts, sets};
    if (!add_clearing_hours(clearing)) continue;
    std::size_t budget = kClearingSteps;
    if (lay_out_around(target, clearing, budget)) return true;
  }
  return false;
}

// Whether the course may start at the slot once its sets are cleared there: open to it, not
// tabu, and nothing in its way but movable sessions of its own sets.
bool Search::opens_for_course(std::size_t target, model::TimeSlot slot) {
  if (tabu(target, slot.day, slot.period) || !open_start(target, slot.day, slot.period)) {
    return false;
  }
  std::vector<std::size_t>& conflicts = candidate_conflicts_;
  if (!movable_conflicts(target, slot.day, slot.period, conflicts)) return false;
  const ActivityRef& course = activity_of(target);
  return std::all_of(conflicts.begin(), conflicts.end(), [&](std::size_t position) {
    const std::size_t other = placements_[position].occurrence_index;
    return model_group_[other] == kNone &&
           shares(activity_of(other).occupied_sets, course.occupied_sets) &&
           !shares(activity_of(other).teachers, course.teachers);
  });
}

// After the course's starts, free hours of its sets, each the hour free for most of the sets
// without one yet, until every set has one among the hours; then up to kExtraHours other
// hours. False when the free hours alone take more than kClearingHours.
bool Search::add_clearing_hours(Clearing& clearing) {
  std::vector<model::TimeSlot>& hours = clearing.hours;
  std::vector<Index> needing;
  for (Index set : clearing.sets) {
    const bool free_somewhere = std::any_of(hours.begin(), hours.end(), [&](model::TimeSlot hour) {
      return set_free(model_, set, hour);
    });
    if (!free_somewhere) needing.push_back(set);
  }
  const std::uint64_t periods = model_.cell_periods();
  const std::uint64_t cells = model_.days() * periods;
  const auto usable = [&](model::TimeSlot hour) {
    return ((model_.break_mask() >> hour.period) & 1) == 0 &&
           std::find(hours.begin(), hours.end(), hour) == hours.end();
  };
  const std::uint64_t offset = random_.below(cells);
  while (!needing.empty()) {
    if (hours.size() == kClearingHours) return false;
    std::size_t best_count = 0;
    model::TimeSlot best;
    for (std::uint64_t step = 0; step < cells; ++step) {
      const std::uint64_t cell = (offset + step) % cells;
      const model::TimeSlot hour{cell / periods, cell % periods};
      if (!usable(hour)) continue;
      const auto count = static_cast<std::size_t>(std::count_if(
          needing.begin(), needing.end(), [&](Index set) { return set_free(model_, set, hour); }));
      if (count > best_count) {
        best_count = count;
        best = hour;
      }
    }
    if (best_count == 0) return false;
    hours.push_back(best);
    std::erase_if(needing, [&](Index set) { return set_free(model_, set, best); });
  }
  const std::uint64_t extra = std::min<std::uint64_t>(2 + random_.below(kExtraHours),
                                                      kClearingHours - hours.size());
  for (std::uint64_t added = 0; added < extra; ++added) {
    const std::uint64_t cell = random_.below(cells);
    const model::TimeSlot hour{cell / periods, cell % periods};
    if (usable(hour)) hours.push_back(hour);
  }
  return true;
}

// Lifts the movable sessions of the course's sets in the hours and lays them out again over the
// hours with the course. A lifted session that fits in none of them (its teacher busy elsewhere,
// its lesson on that day already) brings in an hour where it may go, with the sessions of the
// course's sets there. On success the move is committed; else the model and the lists are as
// they were.
bool Search::lay_out_around(std::size_t target, Clearing& clearing, std::size_t& budget) {
  std::vector<Lifted>& lifted = clearing.lifted;
  begin_gathering();
  lifted.push_back({target, std::nullopt});
  for (const model::TimeSlot& hour : clearing.hours) lift_sets_at(clearing, hour);
  bool placed = lifted.size() <= kClearingSessions;
  while (placed) {
    clearing_domains(clearing);
    // A lifted session that fits in no hour brings one in where it may go; a free cell no
    // lifted session may fill where it must be filled, an hour holding a lesson that may.
    std::optional<model::TimeSlot> hour;
    const auto stuck = std::find_if(lifted.begin() + 1, lifted.end(),
                                    [](const Lifted& session) { return session.hours == 0; });
    if (stuck != lifted.end()) {
      hour = hour_for(target, *stuck->from, false, clearing.hours);
    } else if (!cells_suffice(clearing)) {
      placed = false;
    } else if (const std::optional<std::pair<Index, model::TimeSlot>> cell = unfilled_cell(clearing)) {
      hour = hour_filling(clearing, cell->first, cell->second);
    } else {
      break;
    }
    placed = placed && hour.has_value() && clearing.hours.size() < kClearingHours;
    if (!placed) break;
    clearing.hours.push_back(*hour);
    lift_sets_at(clearing, *hour);
    placed = lifted.size() <= kClearingSessions;
  }
  std::vector<ChainStep>& steps = chain_steps_;
  steps.clear();
  placed = placed && lifted.front().hours != 0;
  if (placed) {
    clearing_clashes(clearing);
    // One list of options per depth, made before the layout so none moves during it.
    if (layout_options_.size() < lifted.size() + 1) layout_options_.resize(lifted.size() + 1);
    placed = lay_out(clearing, steps, budget, 0);
  }
  if (placed) {
    std::vector<ChainStep> moved;
    for (const ChainStep& step : steps) {
      if (!step.from || *step.from != step.to) moved.push_back(step);
    }
    if (chain_holds(moved)) {
      commit_chain(target, moved);
      return true;
    }
  }
  while (!steps.empty()) undo_chain_step(steps);
  for (const Lifted& session : lifted) {
    if (session.from) put(*session.from);
  }
  return false;
}

// Takes out of the model the movable sessions of the course's sets at the hour not lifted yet.
// A locked or grouped session stays where it is and keeps its hour.
void Search::lift_sets_at(Clearing& clearing, model::TimeSlot hour) {
  for (Index set : clearing.sets) {
    for (const DayEntry& entry : set_day_[set * model_.days() + hour.day]) {
      if (entry.start > hour.period || hour.period >= entry.end) continue;
      const Occurrence& other = occurrences_[entry.occurrence];
      if (other.lock || other.group || other.duration != 1 || !gathered_.insert(entry.occurrence)) {
        continue;
      }
      const Placement& from = placements_[position_of_[entry.occurrence]];
      clearing.lifted.push_back({entry.occurrence, from});
      take(from);
    }
  }
}

// An hour outside `hours` where the session placed at `from` (in the model or lifted) may go
// once the course's sets there are lifted too: open to it, its teachers free, its lesson not on
// that day yet and its other sets free; the first from a random cell on.
std::optional<model::TimeSlot> Search::hour_for(std::size_t target, const Placement& from,
                                                bool in_model,
                                                const std::vector<model::TimeSlot>& hours) {
  const std::size_t occurrence = from.occurrence_index;
  const ActivityRef& activity = activity_of(occurrence);
  const ActivityRef& course = activity_of(target);
  const Occupancy& occupancy = model_.occupancy();
  const std::uint64_t periods = model_.cell_periods();
  const std::uint64_t cells = model_.days() * periods;
  const std::uint64_t offset = random_.below(cells);
  for (std::uint64_t step = 0; step < cells; ++step) {
    const std::uint64_t cell = (offset + step) % cells;
    const model::TimeSlot hour{cell / periods, cell % periods};
    if (std::find(hours.begin(), hours.end(), hour) != hours.end()) continue;
    if (!open_start(occurrence, hour.day, hour.period)) continue;
    const DayMask covered =
        model_.block_mask(hour.day, hour.period, occurrences_[occurrence].duration);
    const auto busy = [&](const std::vector<DayMask>& per_day, Index person) {
      return (per_day[model_.person_day(person, hour.day)] & covered) != 0;
    };
    if (covered == 0 || std::any_of(activity.teachers.begin(), activity.teachers.end(),
                                    [&](Index t) { return busy(occupancy.teacher_busy, t); })) {
      continue;
    }
    const std::uint32_t own = in_model && hour.day == from.day ? 1 : 0;
    if (activity.later_blocks_on_other_days &&
        occupancy.activity_blocks[model_.person_day(activity.id, hour.day)] > own) {
      continue;
    }
    const bool others_free =
        std::none_of(activity.occupied_sets.begin(), activity.occupied_sets.end(), [&](Index set) {
          const auto& own_sets = course.occupied_sets;
          return std::find(own_sets.begin(), own_sets.end(), set) == own_sets.end() &&
                 busy(occupancy.set_busy, set);
        });
    if (others_free) return hour;
  }
  return std::nullopt;
}

// Per lifted session, the course's sets it takes and the hours where it passes the feasibility
// test against the week without the lifted sessions. Per hour, the course's sets free there.
void Search::clearing_domains(Clearing& clearing) {
  const std::vector<model::TimeSlot>& hours = clearing.hours;
  std::vector<Lifted>& lifted = clearing.lifted;
  clearing.free.assign(hours.size(), 0);
  for (std::size_t hour = 0; hour < hours.size(); ++hour) {
    for (std::size_t bit = 0; bit < clearing.sets.size(); ++bit) {
      if (set_free(model_, clearing.sets[bit], hours[hour])) {
        clearing.free[hour] |= std::uint64_t{1} << bit;
      }
    }
  }
  for (std::size_t x = 0; x < lifted.size(); ++x) {
    Lifted& session = lifted[x];
    const std::size_t occurrence = session.occurrence;
    const ActivityRef& a = activity_of(occurrence);
    session.sets = 0;
    for (std::size_t bit = 0; bit < clearing.sets.size(); ++bit) {
      const auto& own = a.occupied_sets;
      if (std::find(own.begin(), own.end(), clearing.sets[bit]) != own.end()) {
        session.sets |= std::uint64_t{1} << bit;
      }
    }
    session.hours = 0;
    session.own_hour = hours.size();
    for (std::size_t hour = 0; hour < hours.size(); ++hour) {
      if ((session.sets & ~clearing.free[hour]) == 0 && room_to_place(occurrence, hours[hour])) {
        session.hours |= hour_bit(hour);
      }
      if (session.from && hours[hour].day == session.from->day &&
          hours[hour].period == session.from->period) {
        session.own_hour = hour;
      }
    }
  }
}

// What the layout reads of the lifted sessions besides their hours, worked out once before it
// (the hours added before it change none of it but the list's length): per set, the sessions
// taking it; and who clashes with whom: sessions sharing a teacher, a set or a fixed room never
// take one hour, and blocks of one lesson kept on different days never take one day.
void Search::clearing_clashes(Clearing& clearing) {
  std::vector<Lifted>& lifted = clearing.lifted;
  clearing.covering.assign(clearing.sets.size(), 0);
  for (std::size_t x = 0; x < lifted.size(); ++x) {
    for (std::uint64_t sets = lifted[x].sets; sets != 0; sets &= sets - 1) {
      clearing.covering[static_cast<std::size_t>(std::countr_zero(sets))] |= std::uint64_t{1} << x;
    }
  }
  for (std::size_t x = 0; x < lifted.size(); ++x) {
    Lifted& session = lifted[x];
    const ActivityRef& a = activity_of(session.occurrence);
    session.clashes.clear();
    session.same_days.clear();
    for (std::size_t y = 0; y < lifted.size(); ++y) {
      if (y == x) continue;
      const ActivityRef& b = activity_of(lifted[y].occurrence);
      if (shares(a.teachers, b.teachers) || shares(a.occupied_sets, b.occupied_sets) ||
          (a.fixed_room != kNone && a.fixed_room == b.fixed_room)) {
        session.clashes.push_back(y);
      } else if (a.id == b.id && a.later_blocks_on_other_days) {
        session.same_days.push_back(y);
      }
    }
  }
}

// Whether each set has as many free cells in the hours as lifted sessions to fill them; notes
// the sets with no cell to spare, whose every free cell the layout must fill.
bool Search::cells_suffice(Clearing& clearing) {
  clearing.exact = 0;
  for (std::size_t bit = 0; bit < clearing.sets.size(); ++bit) {
    const std::uint64_t mask = std::uint64_t{1} << bit;
    const auto needed = std::count_if(clearing.lifted.begin(), clearing.lifted.end(),
                                      [&](const Lifted& session) { return session.sets & mask; });
    const auto free = std::count_if(clearing.free.begin(), clearing.free.end(),
                                    [&](std::uint64_t sets) { return sets & mask; });
    if (needed > free) return false;
    if (needed == free) clearing.exact |= mask;
  }
  return true;
}

// A free cell (a set, an hour) of a set with no cell to spare that no lifted session may fill.
std::optional<std::pair<Index, model::TimeSlot>> Search::unfilled_cell(const Clearing& clearing) {
  for (std::size_t hour = 0; hour < clearing.hours.size(); ++hour) {
    for (std::uint64_t cells = clearing.exact & clearing.free[hour]; cells != 0;
         cells &= cells - 1) {
      const std::uint64_t cell = cells & (~cells + 1);
      const bool fillable =
          std::any_of(clearing.lifted.begin(), clearing.lifted.end(), [&](const Lifted& session) {
            return (session.sets & cell) != 0 && ((session.hours >> hour) & 1) != 0;
          });
      if (!fillable) {
        const auto bit = static_cast<std::size_t>(std::countr_zero(cell));
        return std::pair{clearing.sets[bit], clearing.hours[hour]};
      }
    }
  }
  return std::nullopt;
}

// The hour, outside the clearing's, of a movable lesson of the set that passes the feasibility
// test at `cell` with the lifted sessions out; the first from a random day on.
std::optional<model::TimeSlot> Search::hour_filling(const Clearing& clearing, Index set,
                                                    model::TimeSlot cell) {
  const std::uint64_t days = model_.days();
  const std::uint64_t first = random_.below(days);
  for (std::uint64_t step = 0; step < days; ++step) {
    const std::uint64_t day = (first + step) % days;
    for (const DayEntry& entry : set_day_[set * days + day]) {
      const Occurrence& lesson = occurrences_[entry.occurrence];
      if (lesson.lock || lesson.group || lesson.duration != 1 || gathered_.marked(entry.occurrence)) {
        continue;
      }
      const Placement from = placements_[position_of_[entry.occurrence]];
      const model::TimeSlot hour{from.day, from.period};
      if (std::find(clearing.hours.begin(), clearing.hours.end(), hour) != clearing.hours.end()) {
        continue;
      }
      if (!open_start(entry.occurrence, cell.day, cell.period)) continue;
      take(from);
      const bool fits = room_to_place(entry.occurrence, cell).has_value();
      put(from);
      if (fits) return hour;
    }
  }
  return std::nullopt;
}

// Depth first. At each step the lifted session with fewest hours left, or the free cell of a set
// with no cell to spare that fewest sessions may fill, whichever has fewer ways; a session's own
// hour is tried first. Each placement strikes its hour from the sessions it clashes with.
bool Search::lay_out(Clearing& clearing, std::vector<ChainStep>& steps, std::size_t& budget,
                     std::size_t depth) {
  std::vector<Lifted>& lifted = clearing.lifted;
  const std::size_t hour_count = clearing.hours.size();
  // The hours each session may still take, on a stack kept across the depths (no allocation
  // per placement tried): this depth's entries start at `base`.
  const std::size_t base = layout_ways_.size();
  layout_ways_.resize(base + lifted.size(), 0);
  const auto ways = [&](std::size_t x) -> std::uint32_t& { return layout_ways_[base + x]; };
  const auto done = [&](bool laid) {
    layout_ways_.resize(base);
    return laid;
  };
  std::size_t fewest = kClearingHours + 1;
  std::size_t chosen = lifted.size();
  // Per hour, the sessions (a bit each) that may still take it.
  std::array<std::uint64_t, kClearingHours> takers{};
  for (std::size_t x = 0; x < lifted.size(); ++x) {
    const Lifted& session = lifted[x];
    if (session.laid) continue;
    for (std::uint32_t left = session.hours; left != 0; left &= left - 1) {
      const auto hour = static_cast<std::size_t>(std::countr_zero(left));
      if ((session.sets & ~clearing.free[hour]) == 0) {
        ways(x) |= hour_bit(hour);
        takers[hour] |= std::uint64_t{1} << x;
      }
    }
    const auto count = static_cast<std::size_t>(std::popcount(ways(x)));
    if (chosen == lifted.size() || count < fewest) {
      fewest = count;
      chosen = x;
    }
  }
  if (chosen == lifted.size()) return done(true);
  if (fewest == 0) return done(false);
  // The options to try: (session, hour) pairs, on their own stack as the ways are.
  std::vector<std::pair<std::size_t, std::size_t>>& options = layout_options_[depth];
  options.clear();
  for (std::size_t hour = 0; hour < hour_count && fewest > 1; ++hour) {
    for (std::uint64_t cells = clearing.exact & clearing.free[hour]; cells != 0;
         cells &= cells - 1) {
      const auto set_bit = static_cast<std::size_t>(std::countr_zero(cells));
      const std::uint64_t fillers = clearing.covering[set_bit] & takers[hour];
      const auto count = static_cast<std::size_t>(std::popcount(fillers));
      if (count >= fewest) continue;
      if (count == 0) return done(false);
      fewest = count;
      options.clear();
      for (std::uint64_t left = fillers; left != 0; left &= left - 1) {
        options.emplace_back(static_cast<std::size_t>(std::countr_zero(left)), hour);
      }
    }
  }
  if (options.empty()) {
    const Lifted& session = lifted[chosen];
    if (session.own_hour < hour_count && ((ways(chosen) >> session.own_hour) & 1)) {
      options.emplace_back(chosen, session.own_hour);
    }
    for (std::uint32_t left = ways(chosen); left != 0; left &= left - 1) {
      const auto hour = static_cast<std::size_t>(std::countr_zero(left));
      if (hour != session.own_hour) options.emplace_back(chosen, hour);
    }
  }
  for (std::size_t option = 0; option < options.size(); ++option) {
    const auto [x, hour] = options[option];
    if (budget == 0) return done(false);
    --budget;
    ++layout_steps_;
    Lifted& session = lifted[x];
    if (!chain_step(session.occurrence, session.from, clearing.hours[hour], steps)) {
      continue;
    }
    session.laid = true;
    const std::size_t saved = layout_saved_.size();
    for (const Lifted& other : lifted) layout_saved_.push_back(other.hours);
    for (std::size_t y : session.clashes) lifted[y].hours &= ~hour_bit(hour);
    for (std::size_t y : session.same_days) {
      for (std::size_t other = 0; other < hour_count; ++other) {
        if (clearing.hours[other].day == clearing.hours[hour].day) {
          lifted[y].hours &= ~hour_bit(other);
        }
      }
    }
    const std::uint64_t free = clearing.free[hour];
    clearing.free[hour] &= ~session.sets;
    if (lay_out(clearing, steps, budget, depth + 1)) {
      layout_saved_.resize(saved);
      return done(true);
    }
    clearing.free[hour] = free;
    for (std::size_t y = 0; y < lifted.size(); ++y) lifted[y].hours = layout_saved_[saved + y];
    layout_saved_.resize(saved);
    session.laid = false;
    undo_chain_step(steps);
  }
  return done(false);
}

}  // namespace vorne::scheduler::displacement
