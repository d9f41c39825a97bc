#include "scheduler/generation_minimums.hpp"

#include <algorithm>
#include <optional>

#include "scheduler/generation_candidates.hpp"
#include "scheduler/generation_removal.hpp"
#include "scheduler/placement.hpp"
#include "scheduler/week_rules.hpp"

namespace vorne::scheduler {
namespace {

// Every pass lowers the shortfall or ends the descent, so this only bounds a very long tail.
constexpr std::size_t kMaxPasses = 64;
// A descent can stop where no single move or exchange helps although the rules can all hold:
// a random move then shakes the week and the descent starts again, this many times at most.
constexpr std::size_t kMaxKicks = 40;

// Descends by the move that lowers the shortfall most: one session, the sessions of an option
// group together, or a session taking the slot of another, which moves on. When no move helps, a
// random move shakes the week and the descent starts again; the best week found is kept.
class MinimumRepair : public WeekRules {
 public:
  MinimumRepair(const model::Institution& project, const std::vector<Occurrence>& occurrences,
                SchedulingModel& model, std::vector<Placement>& placements)
      : WeekRules(project, occurrences, model, placements),
        model_(model),
        placements_(placements) {}

  // Descends, then shakes and descends again, keeping the best week found.
  void run(GenerationRandom& random, const std::function<bool()>& cancelled) {
    if (empty()) return;
    descend(cancelled);
    std::uint64_t best = total();
    std::vector<Placement> kept = placements_;
    for (std::size_t kick = 0; kick < kMaxKicks && best > 0; ++kick) {
      if (cancelled && cancelled()) break;
      if (!shake(random)) break;
      descend(cancelled);
      const std::uint64_t reached = total();
      if (reached < best) {
        best = reached;
        kept = placements_;
      } else {
        restore(kept);
      }
    }
  }

 private:
  void descend(const std::function<bool()>& cancelled) {
    for (std::size_t pass = 0; pass < kMaxPasses; ++pass) {
      if (cancelled && cancelled()) return;
      bool moved = false;
      for (const DayRule& rule : rules_) {
        for (std::uint64_t day = 0; day < model_.days(); ++day) {
          if (wants_change(rule, week(rule), day, model_.break_mask())) {
            moved =
                (improve(rule, day) || improve_group(rule, day) || exchange(rule, day)) || moved;
          }
        }
      }
      if (!moved) return;
    }
  }

  // Moves, to a random start that every rule of the feasibility test accepts, a random session of
  // a person whose week breaks a rule (into or out of the day at fault), or a session of that
  // day sharing a teacher or a class with one of the person's, which may be what holds it back.
  bool shake(GenerationRandom& random) {
    std::vector<std::pair<const DayRule*, std::uint64_t>> faults;
    for (const DayRule& rule : rules_) {
      for (std::uint64_t day = 0; day < model_.days(); ++day) {
        if (wants_change(rule, week(rule), day, model_.break_mask()))
          faults.push_back({&rule, day});
      }
    }
    if (faults.empty()) return false;
    const auto [rule, day] = faults[random.below(faults.size())];
    std::vector<std::size_t> own;
    for (std::size_t position = 0; position < placements_.size(); ++position) {
      if (involves(*rule, placements_[position])) own.push_back(position);
    }
    const auto near = [&](const Placement& p) {
      if (p.day != day) return false;
      return std::any_of(own.begin(), own.end(), [&](std::size_t position) {
        return shares_person(activity_of(p), activity_of(placements_[position]));
      });
    };
    std::vector<std::pair<std::size_t, Placement>> moves;
    for (std::size_t position = 0; position < placements_.size(); ++position) {
      const Placement p = placements_[position];
      const Occurrence& o = occurrences_[p.occurrence_index];
      const bool person = involves(*rule, p);
      if (o.lock || o.group || !(person || near(p))) continue;
      take(p);
      if (removal_keeps_rules(model_, occurrences_, placements_, {p}, {position})) {
        for (std::uint64_t target_day = 0; target_day < model_.days(); ++target_day) {
          if (target_day == p.day || (person && p.day != day && target_day != day)) continue;
          for (std::uint64_t period = 0; period < model_.cell_periods(); ++period) {
            if (const auto pick = pick_feasible_candidate({{target_day, period}}, model_,
                                                          activity_of(p), o, kNone)) {
              moves.push_back(
                  {position, {pick->day, pick->period, p.occurrence_index, pick->room}});
            }
          }
        }
      }
      put(p);
    }
    if (moves.empty()) return false;
    const auto& [position, to] = moves[random.below(moves.size())];
    take(placements_[position]);
    put(to);
    placements_[position] = to;
    return true;
  }

  // Puts the week back as `kept` holds it; only the moved sessions change.
  void restore(const std::vector<Placement>& kept) {
    for (std::size_t position = 0; position < kept.size(); ++position) {
      if (placements_[position] == kept[position]) continue;
      take(placements_[position]);
      put(kept[position]);
      placements_[position] = kept[position];
    }
  }

  struct Move {
    std::size_t position = 0;
    FeasiblePick pick;
    std::int64_t delta = 0;
  };

  bool involves(const DayRule& rule, const Placement& p) const {
    const ActivityRef& activity = activity_of(p);
    return lists_index(rule.teacher ? activity.teachers : activity.own_sets, rule.person);
  }

  void take(const Placement& p) {
    const Occurrence& o = occurrences_[p.occurrence_index];
    unplace_occurrence(model_, activity_of(p), o.duration, p.day, p.period, p.room);
    count_own(p, -1);
  }

  void put(const Placement& p) {
    const Occurrence& o = occurrences_[p.occurrence_index];
    place_occurrence(model_, activity_of(p), o.duration, p.day, p.period, p.room,
                     model_.group_index(o.group));
    count_own(p, +1);
  }

  // With the session taken out: how much the cost of every rule on one of its teachers or sets
  // changes when it goes from `from` to `to`.
  std::int64_t delta(const Placement& from, const FeasiblePick& to) const {
    const std::uint32_t duration = occurrences_[from.occurrence_index].duration;
    const DayMask old_cover = model_.block_mask(from.day, from.period, duration);
    const DayMask new_cover = model_.block_mask(to.day, to.period, duration);
    std::int64_t change = 0;
    for (const DayRule& rule : rules_) {
      if (!involves(rule, from)) continue;
      Week before = week(rule);
      Week after = before;
      before[from.day] |= old_cover;
      after[to.day] |= new_cover;
      change += static_cast<std::int64_t>(week_cost(rule, after, model_.break_mask())) -
                static_cast<std::int64_t>(week_cost(rule, before, model_.break_mask()));
    }
    return change;
  }

  // The best single move of a session of the rule's person out of `day` or into it.
  bool improve(const DayRule& rule, std::uint64_t day) {
    std::optional<Move> best;
    for (std::size_t position = 0; position < placements_.size(); ++position) {
      const Placement p = placements_[position];
      const Occurrence& o = occurrences_[p.occurrence_index];
      if (o.lock || o.group || !involves(rule, p)) continue;
      take(p);
      if (removal_keeps_rules(model_, occurrences_, placements_, {p}, {position})) {
        consider_targets(p, position, day, best);
      }
      put(p);
    }
    if (!best || best->delta >= 0) return false;
    const Placement from = placements_[best->position];
    take(from);
    const Placement to{best->pick.day, best->pick.period, from.occurrence_index, best->pick.room};
    put(to);
    placements_[best->position] = to;
    return true;
  }

  // The positions of the sessions that share the option group and block index of the session at
  // `position`, which only move together; empty when one of them is locked.
  std::vector<std::size_t> partners_of(std::size_t position) const {
    const Occurrence& o = occurrences_[placements_[position].occurrence_index];
    std::vector<std::size_t> partners;
    for (std::size_t other = 0; other < placements_.size(); ++other) {
      const Occurrence& partner = occurrences_[placements_[other].occurrence_index];
      if (partner.group != o.group || partner.block_index != o.block_index) continue;
      if (partner.lock) return {};
      partners.push_back(other);
    }
    return partners;
  }

  std::uint64_t cost_touching(const std::vector<Placement>& sessions) const {
    std::uint64_t sum = 0;
    for (const DayRule& rule : rules_) {
      const bool touched = std::any_of(sessions.begin(), sessions.end(),
                                       [&](const Placement& p) { return involves(rule, p); });
      if (touched) sum += week_cost(rule, week(rule), model_.break_mask());
    }
    return sum;
  }

  struct GroupMove {
    std::vector<std::size_t> positions;
    std::vector<Placement> to;
    std::int64_t delta = 0;
  };

  // As `improve`, for the sessions of an option group, which move together to one start.
  bool improve_group(const DayRule& rule, std::uint64_t day) {
    std::optional<GroupMove> best;
    std::vector<bool> seen(placements_.size(), false);
    for (std::size_t position = 0; position < placements_.size(); ++position) {
      if (seen[position] || !occurrences_[placements_[position].occurrence_index].group) continue;
      const std::vector<std::size_t> unit = partners_of(position);
      std::vector<Placement> members;
      for (std::size_t member : unit) {
        seen[member] = true;
        members.push_back(placements_[member]);
      }
      const bool concerned = std::any_of(members.begin(), members.end(),
                                         [&](const Placement& p) { return involves(rule, p); });
      const bool together = std::all_of(members.begin(), members.end(), [&](const Placement& p) {
        return p.day == members.front().day && p.period == members.front().period;
      });
      if (unit.empty() || !concerned || !together) continue;
      consider_group_targets(unit, members, day, best);
    }
    if (!best) return false;
    for (std::size_t position : best->positions) take(placements_[position]);
    for (std::size_t i = 0; i < best->positions.size(); ++i) {
      put(best->to[i]);
      placements_[best->positions[i]] = best->to[i];
    }
    return true;
  }

  void consider_group_targets(const std::vector<std::size_t>& unit,
                              const std::vector<Placement>& members, std::uint64_t day,
                              std::optional<GroupMove>& best) {
    const std::uint64_t before = cost_touching(members);
    for (const Placement& p : members) take(p);
    if (removal_keeps_rules(model_, occurrences_, placements_, members, unit)) {
      const std::uint64_t from = members.front().day;
      for (std::uint64_t target_day = 0; target_day < model_.days(); ++target_day) {
        if (target_day == from || (from != day && target_day != day)) continue;
        for (std::uint64_t period = 0; period < model_.cell_periods(); ++period) {
          std::vector<Placement> placed;
          for (const Placement& p : members) {
            const Occurrence& o = occurrences_[p.occurrence_index];
            const auto pick = pick_feasible_candidate(
                {{target_day, period}}, model_, activity_of(p), o, model_.group_index(o.group));
            if (!pick) break;
            placed.push_back({pick->day, pick->period, p.occurrence_index, pick->room});
            put(placed.back());
          }
          if (placed.size() == members.size()) {
            const auto change = static_cast<std::int64_t>(cost_touching(placed)) -
                                static_cast<std::int64_t>(before);
            if (change < 0 && (!best || change < best->delta)) {
              best = GroupMove{unit, placed, change};
            }
          }
          for (auto p = placed.rbegin(); p != placed.rend(); ++p) take(*p);
        }
      }
    }
    for (const Placement& p : members) put(p);
  }

  // A session on `day` may go to any other day; one on another day may come to `day`.
  void consider_targets(const Placement& p, std::size_t position, std::uint64_t day,
                        std::optional<Move>& best) const {
    const Occurrence& o = occurrences_[p.occurrence_index];
    const ActivityRef& activity = activity_of(p);
    for (std::uint64_t target_day = 0; target_day < model_.days(); ++target_day) {
      if (target_day == p.day || (p.day != day && target_day != day)) continue;
      for (std::uint64_t period = 0; period < model_.cell_periods(); ++period) {
        const auto pick =
            pick_feasible_candidate({{target_day, period}}, model_, activity, o, kNone);
        if (!pick) continue;
        const std::int64_t change = delta(p, *pick);
        if (change < 0 && (!best || change < best->delta)) best = Move{position, *pick, change};
      }
    }
  }

  // The cost of every rule on a teacher or set of either session, as the model now stands.
  std::uint64_t touching_cost(const Placement& a, const Placement& b) const {
    std::uint64_t sum = 0;
    for (const DayRule& rule : rules_) {
      if (involves(rule, a) || involves(rule, b)) {
        sum += week_cost(rule, week(rule), model_.break_mask());
      }
    }
    return sum;
  }

  // The position of the one movable session that shares a teacher or a class with `p` over the
  // periods `p` would cover at `slot`; none when no session or several do.
  std::optional<std::size_t> single_blocker(const Placement& p, const model::TimeSlot& slot) const {
    const std::uint32_t duration = occurrences_[p.occurrence_index].duration;
    const DayMask covered = model_.block_mask(slot.day, slot.period, duration);
    if (covered == 0) return std::nullopt;
    const ActivityRef& activity = activity_of(p);
    std::optional<std::size_t> blocker;
    for (std::size_t position = 0; position < placements_.size(); ++position) {
      const Placement& q = placements_[position];
      if (q.day != slot.day || q.occurrence_index == p.occurrence_index) continue;
      const Occurrence& o = occurrences_[q.occurrence_index];
      if ((model_.block_mask(q.day, q.period, o.duration) & covered) == 0) continue;
      if (!shares_person(activity, activity_of(q))) continue;
      if (blocker || o.lock || o.group) return std::nullopt;
      blocker = position;
    }
    return blocker;
  }

  struct Exchange {
    std::size_t position = 0, other = 0;
    Placement to, other_to;
    std::int64_t delta = 0;
  };

  // A session of the rule's person goes where one other session stands, into `day` or out of it,
  // and that session goes to its best feasible start.
  bool exchange(const DayRule& rule, std::uint64_t day) {
    std::optional<Exchange> best;
    for (std::size_t position = 0; position < placements_.size(); ++position) {
      const Placement p = placements_[position];
      const Occurrence& o = occurrences_[p.occurrence_index];
      if (o.lock || o.group || !involves(rule, p)) continue;
      for (std::uint64_t target_day = 0; target_day < model_.days(); ++target_day) {
        if (target_day == p.day || (p.day != day && target_day != day)) continue;
        for (std::uint64_t period = 0; period < model_.cell_periods(); ++period) {
          if (const auto blocker = single_blocker(p, {target_day, period})) {
            consider_exchange(position, *blocker, {target_day, period}, best);
          }
        }
      }
    }
    if (!best) return false;
    take(placements_[best->position]);
    take(placements_[best->other]);
    put(best->to);
    put(best->other_to);
    placements_[best->position] = best->to;
    placements_[best->other] = best->other_to;
    return true;
  }

  void consider_exchange(std::size_t position, std::size_t other, const model::TimeSlot& slot,
                         std::optional<Exchange>& best) {
    const Placement p = placements_[position];
    const Placement q = placements_[other];
    const std::uint64_t before = touching_cost(p, q);
    take(p);
    take(q);
    const Occurrence& o = occurrences_[p.occurrence_index];
    if (const auto pick = pick_feasible_candidate({slot}, model_, activity_of(p), o, kNone)) {
      const Placement to{pick->day, pick->period, p.occurrence_index, pick->room};
      put(to);
      if (removal_keeps_rules(model_, occurrences_, placements_, {p, q}, {position, other})) {
        const Occurrence& moved = occurrences_[q.occurrence_index];
        for (const model::TimeSlot& next : non_break_slots(model_)) {
          const auto on = pick_feasible_candidate({next}, model_, activity_of(q), moved, kNone);
          if (!on) continue;
          const Placement other_to{on->day, on->period, q.occurrence_index, on->room};
          put(other_to);
          const auto change = static_cast<std::int64_t>(touching_cost(to, other_to)) -
                              static_cast<std::int64_t>(before);
          take(other_to);
          if (change < 0 && (!best || change < best->delta)) {
            best = Exchange{position, other, to, other_to, change};
          }
        }
      }
      take(to);
    }
    put(q);
    put(p);
  }

  SchedulingModel& model_;
  std::vector<Placement>& placements_;
};

}  // namespace

std::uint64_t daily_minimum_shortfall(const model::Institution& project,
                                      const std::vector<Occurrence>& occurrences,
                                      const SchedulingModel& model,
                                      const std::vector<Placement>& placements) {
  return WeekRules(project, occurrences, model, placements).total();
}

void raise_daily_minimums(const model::Institution& project,
                          const std::vector<Occurrence>& occurrences, SchedulingModel& model,
                          std::vector<Placement>& placements, GenerationRandom& random,
                          const std::function<bool()>& cancelled) {
  MinimumRepair(project, occurrences, model, placements).run(random, cancelled);
}

}  // namespace vorne::scheduler
