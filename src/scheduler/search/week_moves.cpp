/*
 * Tries changes to a complete week and answers what each would do to the cost of the day rules,
 * leaving the week as it stood. A trial takes sessions out of the model, puts them elsewhere,
 * measures the rules of the people concerned and undoes its steps; apply then makes a chosen move
 * stand. One kind of trial clears a start and finds new starts for the sessions in the way, the
 * other trades one-period sessions between two cells. Both rely on lists of sessions by person and
 * day, which must follow the Placement list, and on one shared table of marks that each gathering
 * empties.
 */
#include "scheduler/search/week_moves.hpp"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "scheduler/generation/generation_candidates.hpp"
#include "scheduler/generation/generation_removal.hpp"
#include "scheduler/model/placement.hpp"

namespace vorne::scheduler {
namespace {

// More sessions in the way than this make a move too wide to be worth trying.
constexpr std::size_t kMostInTheWay = 8;
// A chain longer than this touches so many people that it rarely lowers the shortfall.
constexpr std::size_t kLongestMoveChain = 24;

bool lists_position(const std::vector<std::size_t>& positions, std::size_t position) {
  return std::find(positions.begin(), positions.end(), position) != positions.end();
}

}  // namespace

// The model must already hold the sessions of `placements`: nothing is placed here, and a trial
// begins by taking sessions out of it.
WeekMoves::WeekMoves(const model::Institution& project, const std::vector<Occurrence>& occurrences,
                     SchedulingModel& model, std::vector<Placement>& placements)
    : WeekRules(project, occurrences, model, placements),
      model_(model),
      placements_(placements),
      counted_(rules_.size(), 0),
      teacher_positions_(model.rules().teacher_ids.size() * model.days()),
      set_positions_(model.rules().student_set_ids.size() * model.days()),
      gathered_marks_(placements.size()) {
  // Rules are listed by person so that a trial measures just those of the people it moves. The
  // tables grow as far as the highest person with a rule, so a lookup has to check its bound.
  for (std::size_t rule = 0; rule < rules_.size(); ++rule) {
    auto& rules_of = rules_[rule].teacher ? teacher_rules_ : set_rules_;
    const Index person = rules_[rule].person;
    if (rules_of.size() <= person) rules_of.resize(person + 1);
    rules_of[person].push_back(rule);
  }
  index_group_blocks();
  group_of_ = occurrence_groups(model_, occurrences_);
  for (std::size_t position = 0; position < placements_.size(); ++position) {
    index_people(position, +1);
  }
}

// Numbers the blocks of the option groups in order of first appearance and lists the positions of
// each. If sessions 3 and 7 are the first to share a group and a block index, both get block 0 and
// block_positions_[0] is {3, 7}. A move changes the start at a position, not the session there, so
// these lists stay valid.
void WeekMoves::index_group_blocks() {
  std::map<std::pair<std::string, std::uint32_t>, std::uint32_t> blocks;
  block_of_.assign(placements_.size(), kNoBlock);
  for (std::size_t position = 0; position < placements_.size(); ++position) {
    const Occurrence& o = occurrences_[placements_[position].occurrence_index];
    if (!o.group) continue;
    // The size is read before the insertion, so a new block gets the next free number, which is
    // also the index of the list added for it below.
    const auto [found, added] =
        blocks.try_emplace({*o.group, o.block_index}, static_cast<std::uint32_t>(blocks.size()));
    if (added) block_positions_.emplace_back();
    block_of_[position] = found->second;
    block_positions_[found->second].push_back(position);
  }
}

// Sets are matched by own_sets, as in cost_touching, whereas clashes are looked for through
// occupied_sets.
bool WeekMoves::involves(const DayRule& rule, const Placement& p) const {
  const ActivityRef& activity = activity_of(p);
  return lists_index(rule.teacher ? activity.teachers : activity.own_sets, rule.person);
}

// The positions that must move together with this one, itself included. Empty means that it cannot
// move: it is locked, or a partner of its block is locked or stands at another start. Callers must
// treat an empty unit as a refusal.
std::vector<std::size_t> WeekMoves::unit_of(std::size_t position) const {
  const Placement& first = placements_[position];
  const Occurrence& o = occurrences_[first.occurrence_index];
  if (o.lock) return {};
  if (!o.group) return {position};
  std::vector<std::size_t> unit;
  for (std::size_t other : block_positions_[block_of_[position]]) {
    const Placement& p = placements_[other];
    const Occurrence& partner = occurrences_[p.occurrence_index];
    if (partner.lock || p.day != first.day || p.period != first.period) return {};
    unit.push_back(other);
  }
  return unit;
}

// The units on the slot's day, over the periods a member would cover, that share a teacher or a
// class with it, in Placement order. Only the sessions of the members' people that day are
// looked at.
std::optional<std::vector<std::vector<std::size_t>>> WeekMoves::in_the_way(
    const std::vector<std::size_t>& unit, const model::TimeSlot& slot) {
  // The unit's own sessions are marked first, so that a move to an overlapping start does not
  // count them as being in their own way.
  begin_gathering();
  for (std::size_t member : unit) pass_over(member);
  for (std::size_t member : unit) {
    const Placement& p = placements_[member];
    const std::uint32_t duration = occurrences_[p.occurrence_index].duration;
    const DayMask window = model_.block_mask(slot.day, slot.period, duration);
    // An empty mask overlaps nothing, so this member finds no one in the way; place_at still
    // judges the slot.
    if (window == 0) continue;
    const auto gather_overlapping = [&](const std::vector<std::size_t>& positions) {
      for (std::size_t other : positions) {
        if ((covered(placements_[other]) & window) != 0) gather(other);
      }
    };
    const ActivityRef& activity = activity_of(p);
    for (Index teacher : activity.teachers) {
      gather_overlapping(teacher_positions(teacher, slot.day));
    }
    for (Index set : activity.occupied_sets) gather_overlapping(set_positions(set, slot.day));
  }
  // The day lists are in no fixed order, so sorting makes the units, and the order in which they
  // are placed again, independent of earlier moves.
  std::sort(gathered_.begin(), gathered_.end());
  std::vector<std::vector<std::size_t>> found;
  std::size_t sessions = 0;
  std::vector<std::size_t> counted;  // the partners of the units already found
  for (std::size_t position : gathered_) {
    if (lists_position(counted, position)) continue;
    std::vector<std::size_t> aside = unit_of(position);
    sessions += aside.size();
    // No value means that the slot cannot be cleared, while an empty list means that nobody is
    // there. The limit counts sessions, not units: two units of five make ten, over the eight
    // allowed.
    if (aside.empty() || sessions > kMostInTheWay) return std::nullopt;
    counted.insert(counted.end(), aside.begin(), aside.end());
    found.push_back(std::move(aside));
  }
  return found;
}

// Places the unit at `slot`, then each unit in the way at its cheapest start, one after the other
// without going back on an earlier choice. A later unit therefore sees the earlier ones where they
// now stand. The model is restored whether or not the move holds.
std::optional<WeekMove> WeekMoves::try_move(const std::vector<std::size_t>& unit,
                                            const model::TimeSlot& slot) {
  const auto aside = in_the_way(unit, slot);
  if (!aside) return std::nullopt;
  WeekMove move;
  move.positions = unit;
  for (const auto& other : *aside) {
    move.positions.insert(move.positions.end(), other.begin(), other.end());
  }
  // Kept in the order of move.positions, the unit first and then the units aside. move.to is
  // filled in the same order, which lets apply pair the two by index.
  std::vector<Placement> from;
  for (std::size_t position : move.positions) from.push_back(placements_[position]);
  const std::uint64_t before = cost_touching(from);
  // All leave before one is placed, so that no mover is refused for a cell another mover is about
  // to free.
  for (const Placement& p : from) take(p);
  const auto members = [&](std::size_t first, std::size_t count) {
    return std::vector<Placement>(from.begin() + static_cast<std::ptrdiff_t>(first),
                                  from.begin() + static_cast<std::ptrdiff_t>(first + count));
  };
  auto placed = place_at(members(0, unit.size()), slot);
  // The list still shows the movers at their old starts although the model no longer holds them,
  // so their positions are passed as skipped.
  bool whole = placed.has_value() && removal_keeps_nearby_rules(from, move.positions);
  if (placed) move.to = std::move(*placed);
  // Start of the next unit's slice of `from`: with a unit of two and units of one and three aside,
  // the slices begin at 0, 2 and 3.
  std::size_t next = unit.size();
  for (std::size_t i = 0; i < aside->size() && whole; ++i) {
    const std::size_t count = (*aside)[i].size();
    const auto started = best_start(members(next, count));
    whole = started.has_value();
    if (whole) move.to.insert(move.to.end(), started->begin(), started->end());
    next += count;
  }
  // The old Placements serve for both measures because the cost depends on whose rules are read,
  // not on where these Placements lie. A cost of 7 before and 4 after gives a delta of -3.
  if (whole) {
    move.delta = static_cast<std::int64_t>(cost_touching(from)) - static_cast<std::int64_t>(before);
  }
  // After a failure move.to holds just the sessions that were placed, so this undoes a partial
  // move as well as a whole one.
  for (auto p = move.to.rbegin(); p != move.to.rend(); ++p) take(*p);
  for (const Placement& p : from) put(p);
  if (!whole) return std::nullopt;
  return move;
}

// Puts every member, taken out, at `slot`, or none of them.
std::optional<std::vector<Placement>> WeekMoves::place_at(const std::vector<Placement>& members,
                                                          const model::TimeSlot& slot) {
  // Members are placed one at a time, so each is tested with the earlier ones standing. If one is
  // refused, those already placed are taken out again and the caller finds the model unchanged.
  std::vector<Placement> placed;
  for (const Placement& p : members) {
    const Occurrence& o = occurrences_[p.occurrence_index];
    // A list of one slot limits the pick to this start; the room is still the pick's to choose.
    one_slot_.assign(1, slot);
    const auto pick = pick_feasible_candidate(one_slot_, model_, activity_of(p), o,
                                              group_of_[p.occurrence_index]);
    if (!pick) {
      for (auto q = placed.rbegin(); q != placed.rend(); ++q) take(*q);
      return std::nullopt;
    }
    placed.push_back({pick->day, pick->period, p.occurrence_index, pick->room});
    put(placed.back());
  }
  return placed;
}

// The feasible start, for a unit taken out, that leaves the rules on its people cheapest; the
// unit is placed there.
std::optional<std::vector<Placement>> WeekMoves::best_start(const std::vector<Placement>& members) {
  std::optional<std::vector<Placement>> best;
  std::uint64_t best_cost = 0;
  // The starts have their own buffer because place_at overwrites one_slot_ during the loop.
  non_break_slots(model_, {}, starts_);
  for (const model::TimeSlot& slot : starts_) {
    const auto placed = place_at(members, slot);
    if (!placed) continue;
    const std::uint64_t cost = cost_touching(*placed);
    for (auto q = placed->rbegin(); q != placed->rend(); ++q) take(*q);
    // The comparison is strict, so among equally cheap starts the first one listed wins.
    if (!best || cost < best_cost) {
      best = placed;
      best_cost = cost;
    }
  }
  if (best) {
    for (const Placement& p : *best) put(p);
  }
  return best;
}

// Builds the set of sessions that must trade cells for the unit to reach `slot`, then judges the
// week with all of them moved. Sessions keep their rooms. The unit's members must share one start,
// as unit_of ensures, and both cells must lie on the grid. With `only_lowering`, a chain that does
// not reduce the cost is dropped before the costly test.
std::optional<WeekMove> WeekMoves::try_chain(const std::vector<std::size_t>& unit,
                                             const model::TimeSlot& slot, bool only_lowering) {
  if (unit.empty()) return std::nullopt;
  const model::TimeSlot start{placements_[unit.front()].day, placements_[unit.front()].period};
  if (start.day == slot.day && start.period == slot.period) return std::nullopt;
  // A chain moves one period, so a longer block at either start cannot join it.
  const std::vector<std::size_t>& at_start = covering(start);
  // Both references point into the covering_ cache. The second call finds it built, and nothing in
  // the trial rebuilds it, so they stay valid.
  const std::vector<std::size_t>& at_slot = covering(slot);
  WeekMove move;
  std::vector<bool> from_start;  // [chain member]: it leaves the unit's start for `slot`
  const auto join = [&](const std::vector<std::size_t>& members, bool leaves_start) {
    for (std::size_t member : members) {
      const Placement& p = placements_[member];
      if (occurrences_[p.occurrence_index].duration != 1) return false;
      move.positions.push_back(member);
      from_start.push_back(leaves_start);
    }
    return move.positions.size() <= kLongestMoveChain;
  };
  if (!join(unit, true)) return std::nullopt;
  // move.positions serves as a queue that grows while it is read. If A goes to `slot` and shares a
  // class with B there, B joins towards the start; if B shares a teacher with C there, C joins
  // towards `slot`. The loop ends when no arrival pulls in anyone new.
  for (std::size_t next = 0; next < move.positions.size(); ++next) {
    const Placement& mover = placements_[move.positions[next]];
    const bool leaves_start = from_start[next];
    const std::vector<std::size_t>& facing = leaves_start ? at_slot : at_start;
    // Those sharing a teacher or a class with the mover where it arrives, or its room.
    mark_sessions_of(activity_of(mover), leaves_start ? slot.day : start.day);
    for (std::size_t other : facing) {
      // The marks cover the whole day of the mover's people, but `facing` lists just the sessions
      // over the one cell, so together they give the real clashes. The room is compared apart
      // because the day lists are kept by person.
      const bool linked =
          marked(other) || (mover.room != kNone && mover.room == placements_[other].room);
      if (!linked || lists_position(move.positions, other)) continue;
      const std::vector<std::size_t> members = unit_of(other);
      if (members.empty() || !join(members, !leaves_start)) return std::nullopt;
    }
  }
  std::vector<Placement> from;
  std::vector<Placement> touched;  // where the chain was and where it goes: both days
  for (std::size_t i = 0; i < move.positions.size(); ++i) {
    const Placement& p = placements_[move.positions[i]];
    const model::TimeSlot& to = from_start[i] ? slot : start;
    from.push_back(p);
    move.to.push_back({to.day, to.period, p.occurrence_index, p.room});
  }
  // The person and day lists are not updated during the trial, so a moved session is still listed
  // under its old day. Passing the old Placements too lets the rule test find it there and then
  // read its new start from placements_.
  touched = from;
  touched.insert(touched.end(), move.to.begin(), move.to.end());
  const std::uint64_t before = cost_touching(from);
  // Here and in the undoing below, all movers leave before one is put back, since the cells they
  // go to are held by other movers.
  for (const Placement& p : from) take(p);
  for (std::size_t i = 0; i < move.positions.size(); ++i) {
    put(move.to[i]);
    placements_[move.positions[i]] = move.to[i];
  }
  move.delta =
      static_cast<std::int64_t>(cost_touching(touched)) - static_cast<std::int64_t>(before);
  // Judged on the week as it ends: each session on either day of someone the chain moves must
  // still be accepted where it stands, the moved ones at their new starts. That costs most, so
  // a chain that would not be taken anyway is not judged.
  const bool holds = (!only_lowering || move.delta < 0) && removal_keeps_nearby_rules(touched);
  for (std::size_t i = 0; i < move.positions.size(); ++i) {
    take(move.to[i]);
    placements_[move.positions[i]] = from[i];
  }
  for (const Placement& p : from) put(p);
  if (!holds) return std::nullopt;
  return move;
}

const std::vector<std::size_t>& WeekMoves::covering(const model::TimeSlot& cell) {
  const std::uint64_t periods = model_.cell_periods();
  // Built on demand and kept across trials, which put placements_ back as it was; a change that
  // stands clears the flag.
  if (!covering_known_) {
    covering_.assign(model_.days() * periods, {});
    for (std::size_t position = 0; position < placements_.size(); ++position) {
      const Placement& p = placements_[position];
      const std::uint32_t duration = occurrences_[p.occurrence_index].duration;
      // A block is listed under each period it covers: two periods from period 3 appear in cells 3
      // and 4. Periods past the end of the day are cut off.
      for (std::uint64_t period = p.period; period < p.period + duration && period < periods;
           ++period) {
        covering_[p.day * periods + period].push_back(position);
      }
    }
    covering_known_ = true;
  }
  return covering_[cell.day * periods + cell.period];
}

// The move must have been tried on the week as it now stands, because its positions and targets
// are taken without another test.
void WeekMoves::apply(const WeekMove& move) {
  covering_known_ = false;
  for (std::size_t position : move.positions) take(placements_[position]);
  for (std::size_t i = 0; i < move.positions.size(); ++i) {
    // The model takes the new start from the move, while reposition needs placements_ to hold the
    // old one still, to find the day list to leave.
    put(move.to[i]);
    reposition(move.positions[i], move.to[i]);
  }
}

void WeekMoves::restore(const std::vector<Placement>& kept) {
  covering_known_ = false;
  for (std::size_t position = 0; position < kept.size(); ++position) {
    if (placements_[position] == kept[position]) continue;
    take(placements_[position]);
    put(kept[position]);
    reposition(position, kept[position]);
  }
}

// The whole list would give the same answer: the test passes over every Placement that shares
// no teacher and no class with a removed session on its day, and asks the others in list order.
bool WeekMoves::removal_keeps_nearby_rules(const std::vector<Placement>& removed,
                                           const std::vector<std::size_t>& skipped) {
  begin_gathering();
  for (std::size_t position : skipped) pass_over(position);
  for (const Placement& r : removed) {
    // A day off the grid has no person lists to gather from, so the whole Placement list is tested
    // instead.
    if (r.day >= model_.days()) {
      return removal_keeps_rules(model_, occurrences_, placements_, removed, skipped);
    }
    const ActivityRef& activity = activity_of(r);
    for (Index teacher : activity.teachers) {
      for (std::size_t position : teacher_positions(teacher, r.day)) gather(position);
    }
    for (Index set : activity.occupied_sets) {
      for (std::size_t position : set_positions(set, r.day)) gather(position);
    }
  }
  std::sort(gathered_.begin(), gathered_.end());
  nearby_.clear();
  for (std::size_t position : gathered_) nearby_.push_back(placements_[position]);
  // The skipped positions were marked before gathering and so are absent from nearby_, which is
  // why they are not passed on.
  return removal_keeps_rules(model_, occurrences_, nearby_, removed);
}

DayMask WeekMoves::covered(const Placement& p) const {
  return model_.block_mask(p.day, p.period, occurrences_[p.occurrence_index].duration);
}

// Adds the position to the day lists of its teachers and occupied sets when `step` is positive,
// and removes it otherwise. The day is read from placements_, so a removal must come before the
// Placement changes.
void WeekMoves::index_people(std::size_t position, int step) {
  const Placement& p = placements_[position];
  // A lock may stand off the grid; one on a day of it is listed even where it holds no cell.
  if (p.day >= model_.days()) return;
  const auto list = [&](std::vector<std::size_t>& positions) {
    if (step > 0) {
      positions.push_back(position);
      return;
    }
    // The last entry fills the gap: removing 4 from {4, 9, 2} leaves {2, 9}. The position must be
    // in the list, and the order is lost, so readers that need one sort what they gather.
    const auto found = std::find(positions.begin(), positions.end(), position);
    *found = positions.back();
    positions.pop_back();
  };
  const ActivityRef& activity = activity_of(p);
  for (Index teacher : activity.teachers) {
    list(teacher_positions_[model_.person_day(teacher, p.day)]);
  }
  for (Index set : activity.occupied_sets) list(set_positions_[model_.person_day(set, p.day)]);
}

// The first call reads the old day and the second the new one, so the assignment has to stand
// between them.
void WeekMoves::reposition(std::size_t position, const Placement& to) {
  index_people(position, -1);
  placements_[position] = to;
  index_people(position, +1);
}

// Gathering and mark_sessions_of share these marks, so starting one discards the marks of the
// other.
void WeekMoves::begin_gathering() {
  gathered_.clear();
  gathered_marks_.clear();
}

// Marks without gathering, for try_chain, which asks for each session over a cell whether it is
// marked.
void WeekMoves::mark_sessions_of(const ActivityRef& activity, std::uint64_t day) {
  begin_gathering();
  for (Index teacher : activity.teachers) {
    for (std::size_t position : teacher_positions(teacher, day)) pass_over(position);
  }
  for (Index set : activity.occupied_sets) {
    for (std::size_t position : set_positions(set, day)) pass_over(position);
  }
}

void WeekMoves::gather(std::size_t position) {
  // A session reached through several of its people is added once.
  if (gathered_marks_.insert(position)) gathered_.push_back(position);
}

// The cost of every rule on a teacher or a set of one of the sessions, as the week now stands,
// each rule counted once.
std::uint64_t WeekMoves::cost_touching(const std::vector<Placement>& sessions) const {
  // A rule counts as seen when it carries the current mark, so a new call need not wipe the table,
  // except when the mark wraps to zero and old marks could match again. The method is const but
  // writes this scratch state, so two calls must not run at once.
  if (++counted_mark_ == 0) {
    std::fill(counted_.begin(), counted_.end(), 0);
    counted_mark_ = 1;
  }
  std::uint64_t sum = 0;
  const auto add = [&](const std::vector<std::vector<std::size_t>>& rules_of, Index person) {
    if (person >= rules_of.size()) return;
    for (std::size_t rule : rules_of[person]) {
      // Several sessions may share a teacher or a set; without this check that person's rules
      // would be added once for each session.
      if (counted_[rule] == counted_mark_) continue;
      counted_[rule] = counted_mark_;
      fill_week(rules_[rule], measured_week_);
      sum += week_cost(rules_[rule], measured_week_, model_.break_mask());
    }
  };
  for (const Placement& p : sessions) {
    const ActivityRef& activity = activity_of(p);
    for (Index teacher : activity.teachers) add(teacher_rules_, teacher);
    for (Index set : activity.own_sets) add(set_rules_, set);
  }
  return sum;
}

// Undoes put, so it needs the day, period and room the session was placed with. The model and the
// counts of count_own change together, here and in put.
void WeekMoves::take(const Placement& p) {
  const Occurrence& o = occurrences_[p.occurrence_index];
  unplace_occurrence(model_, activity_of(p), o.duration, p.day, p.period, p.room);
  count_own(p, -1);
}

// Places without asking whether the session is accepted there: place_at tests before calling it,
// try_chain afterwards.
void WeekMoves::put(const Placement& p) {
  const Occurrence& o = occurrences_[p.occurrence_index];
  place_occurrence(model_, activity_of(p), o.duration, p.day, p.period, p.room,
                   group_of_[p.occurrence_index]);
  count_own(p, +1);
}

}  // namespace vorne::scheduler
