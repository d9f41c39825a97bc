/*
 * Improves a week of placements by repeated small steps and keeps the best week met. Each pass of
 * the loop places an unplaced unit, relocates a unit of a debtor, or ejects a unit found invalid,
 * and after a long run without gain it first throws out a few related units. Ejections go through
 * the week, then the ledger is settled over what was touched, so that the score can be read after
 * each step. The best placements are held as copies apart from the working week, which may get
 * worse in between; finish puts them back, and adopt starts again from a week handed in.
 */
#include "scheduler/search/ejection_search.hpp"

#include <algorithm>
#include <limits>
#include <optional>

#include "scheduler/model/feasibility.hpp"

namespace vorne::scheduler {
namespace {

// Out of 1000: how often an iteration takes the newest unplaced unit.
constexpr std::uint64_t kLifo = 500;
// The debtor's units, drawn at random, whose best moves a move for debt compares.
constexpr std::size_t kRelocated = 1;
// Without a better week for this many iterations, a kick ejects a few related units.
constexpr std::uint64_t kStagnation = 3000;
constexpr std::size_t kKickSize = 3;
// Out of 10: how often an iteration places an unplaced unit while debt remains.
constexpr std::uint64_t kPlacingShare = 8;

}  // namespace

WeekSearch::WeekSearch(const SearchFacts& facts, SchedulingModel& model,
                       const std::vector<Placement>& placements,
                       const std::vector<std::size_t>& unplaced, GenerationRandom& random)
    : facts_(facts),
      model_(model),
      random_(random),
      week_(facts.occurrences, facts.units, model, placements, unplaced),
      ledger_(facts.debt, week_),
      touched_(model),
      slots_per_day_(model.cell_periods()),
      tabu_(facts.units.size() * model.days() * model.cell_periods(), 0),
      wear_(facts.units.size(), 0),
      seen_(facts.units.size(), 0) {
  // Must come before the snapshot below, since the best score and the best unplaced list are taken
  // from the week as this call leaves it.
  week_.forget_unplaced_locks();
  best_score_ = score();
  best_placements_ = week_.placements();
  best_unplaced_ = week_.unplaced();
  fewest_since_kick_ = best_score_.unplaced;
}

// Stops at the iteration count, a perfect week, the shared cutoff, the deadline or a cancel, and
// returns the iterations made in this call. The clock is read before every iteration, the cancel
// callback only at intervals of iteration_, which carries on from one call to the next.
std::uint64_t WeekSearch::run(const SearchLimits& limits, std::uint64_t iterations,
                              std::atomic<std::uint64_t>* cutoff) {
  std::uint64_t made = 0;
  while (made < iterations && !perfect()) {
    if (cutoff != nullptr && made >= cutoff->load(std::memory_order_relaxed)) break;
    if (limits.clock() >= limits.deadline) break;
    const bool check_cancel = (iteration_ + 1) % kCancelCheckInterval == 0;
    if (check_cancel && limits.is_cancelled && limits.is_cancelled()) break;
    iterate();
    ++made;
  }
  if (cutoff != nullptr && perfect()) {
    // Lowers the cutoff to this run's count and never raises it. A failed exchange reloads `seen`:
    // with made at 320 and a cutoff of 500, another thread storing 300 first ends the loop and 300
    // stays.
    std::uint64_t seen = cutoff->load();
    while (made < seen && !cutoff->compare_exchange_weak(seen, made)) {
    }
  }
  return made;
}

void WeekSearch::iterate() {
  week_.keep();
  if (iteration_ - last_gain_ > kStagnation) kick();
  const std::vector<std::size_t>& unplaced = week_.unplaced();
  // Without debt an unplaced unit is always taken. With debt as well, 8 draws in 10 place a unit
  // and the other 2 fall through to the move for debt.
  if (!unplaced.empty() && (ledger_.total() == 0 || random_.below(10) < kPlacingShare)) {
    // The newest unplaced unit half the time: chains of ejections follow one another.
    const std::size_t entry =
        random_.below(1000) < kLifo ? unplaced.size() - 1 : random_.below(unplaced.size());
    insert(facts_.units.unit_of[unplaced[entry]]);
  } else if (ledger_.total() > 0) {
    relocate_for_debt();
  } else if (invalid_ != kNoOccurrence) {
    // Reached when all is placed and no debt is left, yet week_valid refused a session: ejecting
    // its unit makes the next iterations find it another place.
    eject_unit(facts_.units.unit_of[invalid_]);
  }
  ++iteration_;
  note_score();
}

bool WeekSearch::movable(std::size_t occurrence) const {
  return !facts_.occurrences[occurrence].lock.has_value();
}

// Ejects the unit's unlocked, placed members. The tabu mark reads the placement, so it precedes
// the ejection; the wear rises once per unit however many members leave, and the ledger is settled
// once, after the last of them.
void WeekSearch::eject_unit(std::uint32_t unit) {
  touched_.clear();
  bool ejected = false;
  for (std::uint32_t member : facts_.units.members[unit]) {
    if (!movable(member) || !week_.placed(member)) continue;
    touched_.add(model_, facts_.debt, week_.activity_of(member));
    mark_tabu(unit, week_.placement(member));
    week_.eject(member);
    ejected = true;
  }
  if (!ejected) return;
  ++wear_[unit];
  ledger_.settle(touched_);
}

// The movable units placed anywhere in the week that share a teacher or a class with the unit.
std::vector<std::uint32_t> WeekSearch::related_units(std::uint32_t unit) {
  // A unit counts as met when its stamp equals the current generation, which spares clearing seen_
  // on each call. When the counter wraps to 0 the old stamps are wiped, or they could pass for new
  // ones.
  if (++seen_generation_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    seen_generation_ = 1;
  }
  // Stamping the unit itself keeps it out of its own result.
  seen_[unit] = seen_generation_;
  std::vector<std::uint32_t> related;
  const auto add = [&](std::span<const std::uint32_t> sessions) {
    for (std::uint32_t other : sessions) {
      const std::uint32_t holder = facts_.units.unit_of[other];
      if (seen_[holder] == seen_generation_ || facts_.units.fixed[holder]) continue;
      seen_[holder] = seen_generation_;
      related.push_back(holder);
    }
  };
  for (std::uint32_t member : facts_.units.members[unit]) {
    const ActivityRef& activity = week_.activity_of(member);
    for (std::uint64_t day = 0; day < model_.days(); ++day) {
      for (Index teacher : activity.teachers) add(week_.teacher_day(teacher, day));
      for (Index set : activity.occupied_sets) add(week_.set_day(set, day));
    }
  }
  return related;
}

void WeekSearch::eject_related(std::uint32_t unit) {
  const std::vector<std::uint32_t> related = related_units(unit);
  // The bound is at least 1, so an empty list never asks for a draw below 0.
  const std::size_t pick = random_.below(std::max<std::size_t>(related.size(), 1));
  if (!related.empty()) eject_unit(related[pick]);
}

void WeekSearch::kick() {
  // Set before anything can return, so a kick that finds nobody owing also waits out the full
  // stagnation span before the next try.
  last_gain_ = iteration_;
  const std::vector<std::size_t>& unplaced = week_.unplaced();
  std::uint32_t focus = 0;
  if (!unplaced.empty()) {
    focus = facts_.units.unit_of[unplaced[random_.below(unplaced.size())]];
  } else {
    const std::vector<std::uint32_t> owing = owing_units();
    if (owing.empty()) return;
    focus = owing[random_.below(owing.size())];
  }
  std::vector<std::uint32_t> related = related_units(focus);
  for (std::size_t kick = 0; kick < kKickSize && !related.empty(); ++kick) {
    const std::size_t at = random_.below(related.size());
    eject_unit(related[at]);
    // The last entry fills the gap, so no unit is drawn twice in one kick.
    related[at] = related.back();
    related.pop_back();
  }
  // The bar is reset to the count after the ejections. If a kick takes the unplaced sessions from
  // 2 to 5, getting back to 4 already counts as a gain and holds off the next kick, though the
  // best week still has 2.
  fewest_since_kick_ = week_.unplaced().size();
}

// The movable units of one debtor drawn at random: its sessions, or an activity's blocks.
std::vector<std::uint32_t> WeekSearch::owing_units() {
  const auto& debtors = ledger_.debtors();
  if (debtors.empty()) return {};
  const DebtLedger::Debtor debtor = debtors[random_.below(debtors.size())];
  return debtor_units(facts_, week_, debtor, seen_, seen_generation_);
}

// Moves a unit of someone who owes debt, away from where it stands for a while: the best move
// of a few of the debtor's units drawn at random.
void WeekSearch::relocate_for_debt() {
  std::vector<std::uint32_t> owing = owing_units();
  if (owing.empty()) return;
  random_.shuffle(owing);
  if (owing.size() > kRelocated) owing.resize(kRelocated);
  std::int64_t best_cost = 0;
  std::optional<std::pair<std::uint32_t, Candidate>> best;
  std::vector<std::uint32_t> best_conflicts;
  for (std::uint32_t unit : owing) {
    std::vector<std::uint64_t> saved;
    for (std::uint32_t member : facts_.units.members[unit]) {
      if (movable(member) && week_.placed(member)) {
        const Placement& p = week_.placement(member);
        // Cells run by unit, then day, then period: with 5 days of 8 slots, unit 2 on day 1 at
        // period 3 has cell 80 + 8 + 3 = 91.
        const std::size_t at = unit * model_.days() * slots_per_day_ + p.day * slots_per_day_ + p.period;
        saved.push_back(tabu_[at]);
        tabu_[at] = iteration_ + 2;  // judged as tabu: the unit leaves its start
      }
    }
    const auto found = best_move(unit);
    if (found && (!best || found->second < best_cost)) {
      best_cost = found->second;
      best = std::pair{unit, candidates_[found->first]};
      // The candidate only holds a range into conflicts_, a buffer shared between searches, so the
      // sessions themselves are copied out before another unit is tried.
      best_conflicts.assign(conflicts_.begin() + static_cast<std::ptrdiff_t>(best->second.conflicts_begin),
                            conflicts_.begin() + static_cast<std::ptrdiff_t>(best->second.conflicts_end));
    }
    std::size_t i = 0;
    for (std::uint32_t member : facts_.units.members[unit]) {
      if (movable(member) && week_.placed(member)) {
        const Placement& p = week_.placement(member);
        tabu_[unit * model_.days() * slots_per_day_ + p.day * slots_per_day_ + p.period] = saved[i++];
      }
    }
  }
  if (!best) return;
  // The winner's conflicts now fill the buffer alone, so its range is rebased to match: 12 to 15
  // becomes 0 to 3.
  conflicts_ = best_conflicts;
  best->second.conflicts_begin = 0;
  best->second.conflicts_end = conflicts_.size();
  // Done before the commit, while the placements still give the starts being left.
  for (std::uint32_t member : facts_.units.members[best->first]) {
    if (movable(member) && week_.placed(member)) mark_tabu(best->first, week_.placement(member));
  }
  commit(best->first, best->second);
}

SearchScore WeekSearch::score() const { return {week_.unplaced().size(), ledger_.total()}; }

// Whether every unlocked session with a rated teacher, class or activity passes the feasibility
// test where it stands; the others pass it whenever no cell rule is broken.
bool WeekSearch::week_valid() {
  // Ends at the first session that fails and leaves it in invalid_, which iterate reads later; a
  // full pass leaves none there.
  invalid_ = kNoOccurrence;
  for (std::size_t occurrence = 0; occurrence < facts_.occurrences.size(); ++occurrence) {
    if (!week_.placed(occurrence) || !movable(occurrence) || !facts_.rated[facts_.occurrences[occurrence].activity_index]) {
      continue;
    }
    const Placement p = week_.placement(occurrence);
    const ActivityRef& activity = week_.activity_of(occurrence);
    // The session is taken out for the test, or it would stand in its own way. It is dropped back
    // before the result is looked at, so the week is whole on both exits.
    week_.lift(occurrence);
    const bool fits = can_place(model_, activity, facts_.occurrences[occurrence].duration, p.day,
                                p.period, p.room, activity.group);
    week_.drop(p);
    if (!fits) {
      invalid_ = occurrence;
      return false;
    }
  }
  return true;
}

void WeekSearch::note_score() {
  const SearchScore now = score();
  if (now.unplaced < fewest_since_kick_) {
    fewest_since_kick_ = now.unplaced;
    last_gain_ = iteration_;
  }
  // The validity scan walks all the sessions, so it runs only for a score strictly better than the
  // best; an equal score keeps the earlier week.
  if (now < best_score_ && week_valid()) {
    best_score_ = now;
    best_placements_ = week_.placements();
    best_unplaced_ = week_.unplaced();
    last_gain_ = iteration_;
  }
}

void WeekSearch::finish(std::vector<Placement>& placements, std::vector<std::size_t>& unplaced) {
  week_.restore(best_placements_, best_unplaced_);
  placements = best_placements_;
  unplaced = best_unplaced_;
}

// The week handed in becomes the best even when it scores worse than the one held before. The
// ledger is recounted before the score is read, because the restore replaced the placements its
// total was built on.
void WeekSearch::adopt(const std::vector<Placement>& placements,
                       const std::vector<std::size_t>& unplaced) {
  week_.restore(placements, unplaced);
  ledger_.recount();
  best_score_ = score();
  best_placements_ = placements;
  best_unplaced_ = unplaced;
  fewest_since_kick_ = best_score_.unplaced;
  last_gain_ = iteration_;
}

}  // namespace vorne::scheduler
