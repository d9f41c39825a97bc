#include "scheduler/search/generation_minimums.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "scheduler/search/stamp_marks.hpp"
#include "scheduler/search/week_moves.hpp"

namespace vorne::scheduler {
namespace {

// Every pass lowers the shortfall or ends the descent, so this only bounds a very long tail.
constexpr std::size_t kMaxPasses = 64;
// Each run of this many kicks without a lower shortfall adds a move to every shake, up to
// kStrongestShake moves.
constexpr std::size_t kStrongerEvery = 150;
constexpr std::size_t kStrongestShake = 5;
// Once stuck, one week in this many that owes one more than the best becomes the walk's
// standing point.
constexpr std::size_t kWorseOdds = 8;
// A shake tries this many random moves before it gives up.
constexpr std::size_t kShakeTries = 50;

// Teachers and student sets, marked in a table per kind, so that whether a lesson meets one of
// them costs a look per teacher and class of its own.
class PeopleMarks {
 public:
  PeopleMarks(std::size_t teachers, std::size_t sets) : teachers_(teachers), sets_(sets) {}

  void clear() {
    teachers_.clear();
    sets_.clear();
  }
  // Its teachers and the classes it occupies.
  void add(const ActivityRef& activity) {
    for (Index teacher : activity.teachers) teachers_.mark(teacher);
    for (Index set : activity.occupied_sets) sets_.mark(set);
  }
  // Whether it shares a teacher or an occupied class with a lesson added (shares_person).
  bool meets(const ActivityRef& activity) const {
    return std::any_of(activity.teachers.begin(), activity.teachers.end(),
                       [&](Index teacher) { return teachers_.marked(teacher); }) ||
           std::any_of(activity.occupied_sets.begin(), activity.occupied_sets.end(),
                       [&](Index set) { return sets_.marked(set); });
  }

 private:
  StampMarks teachers_, sets_;
};

struct Target {
  std::uint32_t unit;  // in the list of units the targets were drawn for
  model::TimeSlot slot;
};

// Descends by moves that lower the shortfall, for one rule at fault on one day: a
// session or an option group of the rule's person goes into the day or out of it, and the
// sessions in its way step aside, or, when no such move helps, the session swaps its start with
// the target start along a chain (see WeekMoves::try_chain). When nothing helps, random moves
// shake the week and the descent starts again. A week as good as the best found so far becomes
// the new starting point, so that the walk can cross the many weeks of equal cost; a worse one is
// undone.
class MinimumRepair : public WeekMoves {
 public:
  MinimumRepair(const model::Institution& project, const std::vector<Occurrence>& occurrences,
                SchedulingModel& model, std::vector<Placement>& placements,
                GenerationRandom& random)
      : WeekMoves(project, occurrences, model, placements),
        random_(random),
        people_(model.rules().teacher_ids.size(), model.rules().student_set_ids.size()) {}

  MinimumEnd run(const std::function<bool()>& cancelled, std::size_t kicks,
                 std::atomic<std::uint64_t>* cutoff) {
    if (empty()) return {};
    descend(cancelled);
    std::uint64_t best = total();
    std::uint64_t current = best;
    std::vector<Placement> kept = placements_;  // the best week
    std::vector<Placement> here = placements_;  // the week the walk stands on
    std::size_t stuck = 0;  // kicks since the shortfall last fell
    std::size_t kick = 0;
    for (; kick < kicks && best > 0; ++kick) {
      if (cancelled && cancelled()) break;
      if (cutoff != nullptr && kick >= cutoff->load(std::memory_order_relaxed)) break;
      // The longer the walk stays at the best shortfall, the more moves a shake makes, so that
      // it leaves the neighbourhood its single moves keep coming back to.
      const std::size_t strength = std::min(1 + stuck / kStrongerEvery, kStrongestShake);
      bool shaken = false;
      for (std::size_t move = 0; move < strength; ++move) shaken = shake() || shaken;
      // A shake that finds no move still counts: the next one may draw another fault.
      if (!shaken) continue;
      descend(cancelled);
      const std::uint64_t reached = total();
      stuck = reached < best ? 0 : stuck + 1;
      if (reached <= best) {
        best = current = reached;
        kept = here = placements_;
      } else if (reached <= current || (stuck >= kStrongerEvery && reached == best + 1 &&
                                        random_.below(kWorseOdds) == 0)) {
        // Once stuck, the walk may stand one above the best for a while: the way out of a
        // neighbourhood sometimes passes through a slightly worse week.
        current = reached;
        here = placements_;
      } else {
        restore(here);
      }
    }
    if (current != best) restore(kept);
    if (best > 0) return {best, kick};
    // Settled after `kick` kicks: the repairs side by side stop there.
    if (cutoff != nullptr) {
      std::uint64_t seen = cutoff->load();
      while (kick < seen && !cutoff->compare_exchange_weak(seen, kick)) {
      }
    }
    return {0, kick};
  }

 private:
  GenerationRandom& random_;
  std::vector<std::vector<std::size_t>> units_;  // those the targets being tried move
  PeopleMarks people_;
  Week days_;  // a rule's week, kept from one measure to the next

  void descend(const std::function<bool()>& cancelled) {
    for (std::size_t pass = 0; pass < kMaxPasses; ++pass) {
      if (cancelled && cancelled()) return;
      bool moved = false;
      for (const auto& [rule, day] : faults()) {
        // A pass over a large week takes long: a cancellation is seen between two faults.
        if (cancelled && cancelled()) return;
        // An earlier move of this pass may have settled it.
        fill_week(*rule, days_);
        if (wants_change(*rule, days_, day, model_.break_mask())) {
          moved = improve(*rule, day) || moved;
        }
      }
      if (!moved) return;
    }
  }

  std::vector<std::pair<const DayRule*, std::uint64_t>> faults() {
    std::vector<std::pair<const DayRule*, std::uint64_t>> found;
    for (const DayRule& rule : rules_) {
      fill_week(rule, days_);
      for (std::uint64_t day = 0; day < model_.days(); ++day) {
        if (wants_change(rule, days_, day, model_.break_mask())) found.push_back({&rule, day});
      }
    }
    return found;
  }

  // The first move that lowers the shortfall, the targets taken in random order: judging them
  // all made a descent slow on a week with many faults. The plain moves first; when none of
  // them helps, the chains of swaps between two starts, which cost more to judge but reach
  // weeks where every single move is refused.
  bool improve(const DayRule& rule, std::uint64_t day) {
    units_.clear();
    std::vector<Target> found;
    add_targets(rule, day, found);
    random_.shuffle(found);
    std::erase_if(found, [&](const Target& target) { return !may_lower(rule, target); });
    for (const bool chains : {false, true}) {
      for (const Target& target : found) {
        const std::vector<std::size_t>& unit = units_[target.unit];
        const auto move = chains ? try_chain(unit, target.slot, true) : try_move(unit, target.slot);
        if (move && move->delta < 0) {
          apply(*move);
          return true;
        }
      }
    }
    return false;
  }

  // Whether the unit's move lowers what the rule itself counts, judged on the person's week
  // alone; a target where the person is busy (their own lesson would step aside) is kept. A move
  // that leaves the rule at fault as much as before only helps through the sessions in its way,
  // which seldom happens and costs most of a descent to find out.
  bool may_lower(const DayRule& rule, const Target& target) {
    Week& days = days_;
    fill_week(rule, days);
    const std::uint64_t before = week_cost(rule, days, model_.break_mask());
    DayMask arriving = 0;
    for (std::size_t member : units_[target.unit]) {
      const Placement& p = placements_[member];
      if (!involves(rule, p)) continue;
      const std::uint32_t duration = occurrences_[p.occurrence_index].duration;
      days[p.day] &= ~model_.block_mask(p.day, p.period, duration);
      arriving |= model_.block_mask(target.slot.day, target.slot.period, duration);
    }
    if ((days[target.slot.day] & arriving) != 0) return true;
    days[target.slot.day] |= arriving;
    return week_cost(rule, days, model_.break_mask()) < before;
  }

  // The units of the rule's person, to every start in `day` when they stand elsewhere, or to
  // every start elsewhere when they stand in it.
  void add_targets(const DayRule& rule, std::uint64_t day, std::vector<Target>& found) {
    std::vector<bool> seen(placements_.size(), false);
    for (std::size_t position = 0; position < placements_.size(); ++position) {
      if (seen[position] || !involves(rule, placements_[position])) continue;
      std::vector<std::size_t> unit = unit_of(position);
      for (std::size_t member : unit) seen[member] = true;
      if (unit.empty()) continue;
      const auto listed = static_cast<std::uint32_t>(units_.size());
      units_.push_back(std::move(unit));
      const std::uint64_t from = placements_[position].day;
      for (std::uint64_t target_day = 0; target_day < model_.days(); ++target_day) {
        if (target_day == from || (from != day && target_day != day)) continue;
        for (std::uint64_t period = 0; period < model_.cell_periods(); ++period) {
          found.push_back({listed, {target_day, period}});
        }
      }
    }
  }

  // A random move for a random rule at fault, whatever it costs: of a session of the rule's
  // person, or of a session of the day at fault sharing a teacher or a class with one of them,
  // which may be what holds it back.
  bool shake() {
    const auto found = faults();
    if (found.empty()) return false;
    const auto [rule, day] = found[random_.below(found.size())];
    units_.clear();
    std::vector<Target> moves;
    add_targets(*rule, day, moves);
    add_near_targets(*rule, day, moves);
    for (std::size_t tries = 0; tries < kShakeTries && !moves.empty(); ++tries) {
      const std::size_t at = random_.below(moves.size());
      const Target target = moves[at];
      moves[at] = moves.back();
      moves.pop_back();
      const std::vector<std::size_t>& unit = units_[target.unit];
      // Half the shakes swap along a chain, which reaches weeks a single move cannot.
      const auto move =
          random_.below(2) == 0 ? try_chain(unit, target.slot) : try_move(unit, target.slot);
      if (move) {
        apply(*move);
        return true;
      }
    }
    return false;
  }

  // The units of `day` that share a teacher or a class with a session of the rule's person, to
  // every start of another day.
  void add_near_targets(const DayRule& rule, std::uint64_t day, std::vector<Target>& found) {
    const PeopleMarks& theirs = people_of(rule);
    std::vector<bool> seen(placements_.size(), false);
    for (std::size_t position = 0; position < placements_.size(); ++position) {
      const Placement& p = placements_[position];
      if (seen[position] || p.day != day || involves(rule, p)) continue;
      if (!theirs.meets(activity_of(p))) continue;
      std::vector<std::size_t> unit = unit_of(position);
      for (std::size_t member : unit) seen[member] = true;
      if (unit.empty()) continue;
      const auto listed = static_cast<std::uint32_t>(units_.size());
      units_.push_back(std::move(unit));
      for (std::uint64_t target_day = 0; target_day < model_.days(); ++target_day) {
        if (target_day == day) continue;
        for (std::uint64_t period = 0; period < model_.cell_periods(); ++period) {
          found.push_back({listed, {target_day, period}});
        }
      }
    }
  }

  // The teachers and the classes of the rule's person's sessions, the week as it stands.
  const PeopleMarks& people_of(const DayRule& rule) {
    people_.clear();
    for (const Placement& p : placements_) {
      if (involves(rule, p)) people_.add(activity_of(p));
    }
    return people_;
  }
};

}  // namespace

std::uint64_t daily_minimum_shortfall(const model::Institution& project,
                                      const std::vector<Occurrence>& occurrences,
                                      const SchedulingModel& model,
                                      const std::vector<Placement>& placements) {
  return WeekRules(project, occurrences, model, placements).total();
}

MinimumEnd raise_daily_minimums(const model::Institution& project,
                                const std::vector<Occurrence>& occurrences,
                                SchedulingModel& model, std::vector<Placement>& placements,
                                GenerationRandom& random, const std::function<bool()>& cancelled,
                                std::size_t kicks, std::atomic<std::uint64_t>* cutoff) {
  return MinimumRepair(project, occurrences, model, placements, random)
      .run(cancelled, kicks, cutoff);
}

}  // namespace vorne::scheduler
