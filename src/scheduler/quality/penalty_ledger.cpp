/*
 * Keeps the weighted penalty of a placed timetable current while sessions move, without rescoring
 * the whole of it. The constructor loads the placements, and recount builds the day lists, counts
 * and stored charges from them. move applies a trial, marks the people, days, rules and activities
 * it touches, rescores just those into pending lists and answers the change. keep or undo must
 * follow before the next move: keep writes the pending values over the stored ones, undo shifts
 * the sessions back.
 */
#include "scheduler/quality/penalty_ledger.hpp"

#include <algorithm>
#include <cassert>
#include <limits>
#include <variant>

namespace vorne::scheduler {
namespace {

// Counters without a case of their own, Preferences among them, share slot 3. Charges::add turns
// None away before asking.
constexpr std::size_t counter_slot(PenaltyCounter counter) {
  switch (counter) {
    case PenaltyCounter::Teachers:
      return 0;
    case PenaltyCounter::Classes:
      return 1;
    case PenaltyCounter::Gaps:
      return 2;
    default:
      return 3;
  }
}

// A rule's excess is held at the largest 32-bit value before it is weighed, as the report does.
std::int64_t capped(std::uint64_t excess) {
  return static_cast<std::int64_t>(
      std::min<std::uint64_t>(excess, std::numeric_limits<std::uint32_t>::max()));
}

// Totals are weighted 64-bit sums and can outgrow a 32-bit counter, so the value stops at the
// limit instead of wrapping.
std::uint32_t counter_value(std::int64_t value) {
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(
      value, 0, std::numeric_limits<std::uint32_t>::max()));
}

// Fills the hole with the last item, which avoids shifting the rest but loses the order: removing
// 4 from 4, 7, 9 leaves 9, 7. day_charges sorts a list before it reads it.
template <class T>
void remove_one(std::vector<T>& list, T item) {
  const auto found = std::find(list.begin(), list.end(), item);
  assert(found != list.end() && "a session leaves a day it is listed on");
  *found = list.back();
  list.pop_back();
}

// A placement may lie beyond the rules' days, and the tables need a row for it. With 5 days in the
// rules and a placement on day 6, the ledger holds 7.
std::uint64_t days_held(const PenaltyRules& rules, const std::vector<Placement>& placements) {
  std::uint64_t days = rules.days();
  for (const Placement& p : placements) days = std::max(days, p.day + 1);
  return days;
}

}  // namespace

// Hard excess is also summed without its weight: an excess of 3 at weight 10 adds 30 to the
// counter and, for a hard rule, 3 to hard.
void PenaltyLedger::Charges::add(const WeightedRule& rule, PenaltyCounter counter,
                                 std::uint64_t excess) {
  if (counter == PenaltyCounter::None || excess == 0) return;
  counters[counter_slot(counter)] += capped(excess) * rule.weight;
  if (rule.hard) hard += capped(excess);
}

PenaltyLedger::Charges& PenaltyLedger::Charges::operator+=(const Charges& other) {
  for (std::size_t slot = 0; slot < counters.size(); ++slot) counters[slot] += other.counters[slot];
  hard += other.hard;
  return *this;
}

PenaltyLedger::Charges& PenaltyLedger::Charges::operator-=(const Charges& other) {
  for (std::size_t slot = 0; slot < counters.size(); ++slot) counters[slot] -= other.counters[slot];
  hard -= other.hard;
  return *this;
}

PenaltyLedger::PenaltyLedger(const PenaltyRules& rules, const std::vector<Placement>& placements)
    : rules_(rules),
      days_(days_held(rules, placements)),
      day_(rules.sessions().size(), 0),
      period_(rules.sessions().size(), 0),
      position_(rules.sessions().size(), 0),
      placed_(rules.sessions().size(), false),
      person_days_(rules.people().size() * days_),
      id_days_(rules.id_count() * days_, 0),
      meetings_(rules.same_class_rules().empty() ? 0 : rules.meeting_count() * days_),
      person_charges_(rules.people().size()),
      apart_charges_(rules.apart().size()),
      day_charges_(rules.people().size() * days_),
      neighbour_charges_(rules.activity_sessions().size(), 0),
      person_mark_(rules.people().size(), 0),
      apart_mark_(rules.apart().size(), 0),
      activity_mark_(rules.activity_sessions().size(), 0),
      day_mark_(rules.people().size() * days_, 0),
      pending_day_of_(rules.people().size() * days_, 0),
      one_day_(1) {
  // The place in this list becomes the session's position_, the order in which day_charges later
  // lists a day's lessons. Sessions without a placement stay unplaced and are skipped by the
  // scoring.
  for (std::size_t index = 0; index < placements.size(); ++index) {
    const Placement& p = placements[index];
    day_[p.occurrence_index] = p.day;
    period_[p.occurrence_index] = p.period;
    position_[p.occurrence_index] = static_cast<std::uint32_t>(index);
    placed_[p.occurrence_index] = true;
  }
  recount();
}

// Reads the stored totals, so while a move is open this still gives the penalty from before it.
model::PenaltyCounters PenaltyLedger::counters() const {
  return {counter_value(totals_.counters[0]), counter_value(totals_.counters[1]),
          counter_value(totals_.counters[2]), counter_value(totals_.counters[3])};
}

std::int64_t PenaltyLedger::total() const {
  return totals_.penalty();
}

// Rebuilds everything from day_, period_ and placed_. The first loop must finish before the others
// start, because the charges for people, rule pairs and activities read the day lists and counts
// it fills.
void PenaltyLedger::recount() {
  for (auto& sessions : person_days_) sessions.clear();
  std::fill(id_days_.begin(), id_days_.end(), 0);
  for (auto& ids : meetings_) ids.clear();
  same_class_count_ = 0;
  totals_ = {};
  const auto& sessions = rules_.sessions();
  for (std::uint32_t session = 0; session < sessions.size(); ++session) {
    if (!placed_[session]) continue;
    const std::uint64_t day = day_[session];
    for (std::uint32_t person : sessions[session].people) {
      // shift applies the same test. The two must agree, since remove_one expects to find the
      // session on the day it leaves.
      if (rules_.people()[person].rated()) {
        person_days_[person * days_ + day].push_back(session);
      }
    }
    ++id_days_[sessions[session].id * days_ + day];
    meet(session, day, +1);
    totals_ += session_charges(session, day, period_[session]);
  }
  for (std::uint32_t person = 0; person < rules_.people().size(); ++person) {
    if (!rules_.people()[person].rated()) continue;
    Charges charges = week_charges(person);
    for (std::uint64_t day = 0; day < days_; ++day) {
      day_charges_[person * days_ + day] = day_charges(person, day);
      charges += day_charges_[person * days_ + day];
    }
    person_charges_[person] = charges;
    totals_ += charges;
  }
  for (std::uint32_t rule = 0; rule < rules_.apart().size(); ++rule) {
    apart_charges_[rule] = apart_charges(rule);
    totals_ += apart_charges_[rule];
  }
  totals_ += same_class_charges(same_class_count_);
  for (std::uint32_t activity = 0; activity < neighbour_charges_.size(); ++activity) {
    if (!rules_.blocks_kept_apart()[activity]) continue;
    neighbour_charges_[activity] = neighbouring_days(activity);
    // Neighbouring days go straight into the fourth counter, one point each, with no rule weight
    // and no share in hard.
    totals_.counters[3] += neighbour_charges_[activity];
  }
}

// Shifts all the sessions first and scores the shared charges afterwards, so people, days and
// rules are judged once, on the final state, even when several sessions touch them. The change is
// new minus old: a person going from 12 to 7 contributes -5, and a negative result is an
// improvement.
PenaltyLedger::Change PenaltyLedger::move(std::span<const Placement> to) {
  assert(moved_.empty() && "one move at a time");
  Charges change;
  const std::int64_t same_class_before = same_class_count_;
  for (const Placement& p : to) {
    const auto session = static_cast<std::uint32_t>(p.occurrence_index);
    assert(placed_[session] && "only placed sessions move");
    // The old slot is logged before shift overwrites it, since undo has no other record of it.
    moved_.push_back({session, day_[session], period_[session]});
    // These charges depend on the session's own slot alone, so they are exchanged on the spot and
    // need no mark.
    change -= session_charges(session, day_[session], period_[session]);
    shift(session, p.day, p.period);
    change += session_charges(session, p.day, p.period);
  }
  // Days come before people, because person_charges picks up the new day charges through
  // pending_day_of_.
  for (std::uint32_t slot = 0; slot < marked_days_.size(); ++slot) {
    const std::uint32_t person_day = marked_days_[slot];
    pending_day_of_[person_day] = slot;
    pending_days_.push_back(day_charges(static_cast<std::uint32_t>(person_day / days_),
                                        person_day % days_));
  }
  for (std::uint32_t person : marked_people_) {
    pending_people_.push_back(person_charges(person));
    change += pending_people_.back();
    change -= person_charges_[person];
  }
  for (std::uint32_t rule : marked_apart_) {
    pending_apart_.push_back(apart_charges(rule));
    change += pending_apart_.back();
    change -= apart_charges_[rule];
  }
  for (std::uint32_t activity : marked_activities_) {
    pending_activities_.push_back(neighbouring_days(activity));
    change.counters[3] += pending_activities_.back() - neighbour_charges_[activity];
  }
  // The excess is capped before it is weighed, so both counts are charged in full rather than
  // charging their difference.
  if (same_class_count_ != same_class_before) {
    change += same_class_charges(same_class_count_);
    change -= same_class_charges(same_class_before);
  }
  pending_totals_ = change;
  return {change.counters[0] + change.counters[1] + change.counters[2] + change.counters[3],
          change.hard};
}

// The sessions already stand in their new slots and only the stored charges lag behind. Each
// pending list runs parallel to its marked list, so equal positions belong together.
void PenaltyLedger::keep() {
  for (std::size_t i = 0; i < marked_people_.size(); ++i) {
    person_charges_[marked_people_[i]] = pending_people_[i];
  }
  for (std::size_t i = 0; i < marked_apart_.size(); ++i) {
    apart_charges_[marked_apart_[i]] = pending_apart_[i];
  }
  for (std::size_t i = 0; i < marked_days_.size(); ++i) {
    day_charges_[marked_days_[i]] = pending_days_[i];
  }
  for (std::size_t i = 0; i < marked_activities_.size(); ++i) {
    neighbour_charges_[marked_activities_[i]] = pending_activities_[i];
  }
  totals_ += pending_totals_;
  clear_marks();
}

void PenaltyLedger::undo() {
  // Goes backwards so that a session listed twice in one move returns to its first slot: moved
  // from day 1 to 2 and then to 3, it goes back to 2 and then to 1. The stored charges were not
  // changed by move and need no repair.
  for (auto moved = moved_.rbegin(); moved != moved_.rend(); ++moved) {
    shift(moved->session, moved->day, moved->period);
  }
  // Must come after the shifts, which set marks of their own.
  clear_marks();
}

void PenaltyLedger::clear_marks() {
  moved_.clear();
  marked_people_.clear();
  marked_apart_.clear();
  marked_activities_.clear();
  marked_days_.clear();
  pending_people_.clear();
  pending_apart_.clear();
  pending_days_.clear();
  pending_activities_.clear();
  pending_totals_ = {};
  // Raising mark_ makes all earlier stamps stale without visiting the tables. When it wraps to 0,
  // an old stamp could match a coming value, so the tables are zeroed and counting resumes at 1,
  // with 0 left to mean unmarked.
  if (++mark_ == 0) {
    std::fill(person_mark_.begin(), person_mark_.end(), 0);
    std::fill(apart_mark_.begin(), apart_mark_.end(), 0);
    std::fill(activity_mark_.begin(), activity_mark_.end(), 0);
    std::fill(day_mark_.begin(), day_mark_.end(), 0);
    mark_ = 1;
  }
}

// Moves one session in the day lists and counts and marks what has to be rescored. It computes no
// charges, which lets undo use it as well.
void PenaltyLedger::shift(std::uint32_t session, std::uint64_t day, std::uint64_t period) {
  const PenaltyRules::Session& facts = rules_.sessions()[session];
  // Copied now because day_ is overwritten at the end, while the steps between need both days.
  const std::uint64_t from = day_[session];
  const auto mark = [&](std::vector<std::uint32_t>& marks, std::vector<std::uint32_t>& list,
                        std::uint32_t index) {
    if (marks[index] == mark_) return;
    marks[index] = mark_;
    list.push_back(index);
  };
  for (std::uint32_t person : facts.people) {
    if (!rules_.people()[person].rated()) continue;
    if (day != from) {
      remove_one(person_days_[person * days_ + from], session);
      person_days_[person * days_ + day].push_back(session);
    }
    // Marked even when the day stays the same, since a new period alone can change a day's
    // charges. In that case the second day mark finds its stamp already set and adds nothing.
    mark(person_mark_, marked_people_, person);
    mark(day_mark_, marked_days_, static_cast<std::uint32_t>(person * days_ + from));
    mark(day_mark_, marked_days_, static_cast<std::uint32_t>(person * days_ + day));
  }
  // What follows counts by day and ignores the period, so a move within a day leaves it alone.
  if (day != from) {
    --id_days_[facts.id * days_ + from];
    ++id_days_[facts.id * days_ + day];
    for (std::uint32_t rule : rules_.apart_of_id()[facts.id]) {
      mark(apart_mark_, marked_apart_, rule);
    }
    meet(session, from, -1);
    meet(session, day, +1);
    if (rules_.blocks_kept_apart()[facts.activity_index]) {
      mark(activity_mark_, marked_activities_, facts.activity_index);
    }
  }
  day_[session] = day;
  period_[session] = period;
}

// Enters a session in its meetings of one day (step +1) or takes it out (step -1).
// same_class_count_ sums, over pairs and days, the distinct ids beyond the first: ids A, A, B, C
// in one meeting count 2.
void PenaltyLedger::meet(std::uint32_t session, std::uint64_t day, int step) {
  if (rules_.same_class_rules().empty()) return;
  const PenaltyRules::Session& facts = rules_.sessions()[session];
  for (std::uint32_t pair : facts.meetings) {
    auto& ids = meetings_[pair * days_ + day];
    const auto found = std::find_if(ids.begin(), ids.end(),
                                    [&](const auto& entry) { return entry.first == facts.id; });
    if (step > 0) {
      if (found != ids.end()) {
        ++found->second;
        continue;
      }
      // The first id of a meeting is free, and each further one adds to the count.
      if (!ids.empty()) ++same_class_count_;
      ids.emplace_back(facts.id, 1);
    } else {
      assert(found != ids.end() && "a session leaves a meeting it is counted in");
      // Another session with this id remains in the meeting, so the number of distinct ids has not
      // changed.
      if (--found->second > 0) continue;
      ids.erase(found);
      // Tested after the erase, mirroring the test before the insertion: the last id to leave was
      // the free one.
      if (!ids.empty()) --same_class_count_;
    }
  }
}

PenaltyLedger::Charges PenaltyLedger::session_charges(std::uint32_t session, std::uint64_t day,
                                                      std::uint64_t period) const {
  Charges charges;
  const PenaltyRules::Session& facts = rules_.sessions()[session];
  const DayInterval interval = placed_interval(*facts.scored, facts.block_index, period);
  for (const WeightedRule& rule : facts.slot_rules) {
    // Relies on slot_rules listing only rules whose kind has avoided slots, since the pointer is
    // dereferenced directly.
    const model::Slots& slots = *avoided_slots_of(rules_.compiled()[rule.rule].kind);
    charges.add(rule, PenaltyCounter::Preferences, avoided_periods_of_session(slots, day, interval));
  }
  for (const WeightedRule& rule : rules_.one_hour_rules()) {
    // std::get throws for any other kind, so one_hour_rules must hold rules of this kind alone.
    const auto& kind = std::get<model::OneHourBlocksFromPeriod>(rules_.compiled()[rule.rule].kind);
    if (early_single_period(*facts.scored, facts.block_index, period, kind.period)) {
      charges.add(rule, PenaltyCounter::Preferences, 1);
    }
  }
  return charges;
}

// Scores one person's day from the sessions listed on it, at their current periods. It sorts the
// stored list in place, which is harmless because the list's order carries no meaning elsewhere.
PenaltyLedger::Charges PenaltyLedger::day_charges(std::uint32_t person, std::uint64_t day) {
  Charges charges;
  const auto& day_rules = rules_.people()[person].day_rules;
  auto& sessions = person_days_[person * days_ + day];
  if (day_rules.empty() || sessions.empty()) return charges;
  // The report lists a day's lessons in timetable order.
  std::sort(sessions.begin(), sessions.end(),
            [&](std::uint32_t a, std::uint32_t b) { return position_[a] < position_[b]; });
  // one_day_ is a reused buffer holding a single day. Clearing its lists rather than rebuilding
  // them saves allocations in a method that runs for every marked day.
  auto& [listed_day, entries] = one_day_.front();
  listed_day = day;
  entries.periods.clear();
  entries.intervals.clear();
  for (std::uint32_t session : sessions) {
    const PenaltyRules::Session& facts = rules_.sessions()[session];
    const DayInterval interval = placed_interval(*facts.scored, facts.block_index, period_[session]);
    // The end is exclusive: an interval from 2 to 4 gives periods 2 and 3.
    for (std::uint64_t period = interval.start; period < interval.end; ++period) {
      entries.periods.push_back(period);
    }
    entries.intervals.push_back(interval);
  }
  for (const WeightedRule& rule : day_rules) {
    const RuleCharge charge =
        person_rule_charge(rules_.compiled()[rule.rule].kind, &one_day_, rules_.breaks());
    charges.add(rule, charge.counter, charge.excess);
  }
  return charges;
}

PenaltyLedger::Charges PenaltyLedger::week_charges(std::uint32_t person) {
  Charges charges;
  const auto& week_rules = rules_.people()[person].week_rules;
  if (week_rules.empty()) return charges;
  // These rules count the days worked alone.
  worked_.clear();
  for (std::uint64_t day = 0; day < days_; ++day) {
    // The entries stay empty, so a rule listed in week_rules must not depend on periods or
    // intervals.
    if (!person_days_[person * days_ + day].empty()) worked_.emplace_back(day, DayEntries{});
  }
  const EntityDays* days = worked_.empty() ? nullptr : &worked_;
  for (const WeightedRule& rule : week_rules) {
    const RuleCharge charge =
        person_rule_charge(rules_.compiled()[rule.rule].kind, days, rules_.breaks());
    charges.add(rule, charge.counter, charge.excess);
  }
  return charges;
}

// Rescores the week rules and sums the days, taking the pending charge for days marked in this
// move and the stored one for the rest. It is therefore valid only once move has filled
// pending_days_.
PenaltyLedger::Charges PenaltyLedger::person_charges(std::uint32_t person) {
  Charges charges = week_charges(person);
  for (std::uint64_t day = 0; day < days_; ++day) {
    const std::size_t person_day = person * days_ + day;
    charges += day_mark_[person_day] == mark_ ? pending_days_[pending_day_of_[person_day]]
                                              : day_charges_[person_day];
  }
  return charges;
}

PenaltyLedger::Charges PenaltyLedger::apart_charges(std::uint32_t rule) const {
  const PenaltyRules::Apart& apart = rules_.apart()[rule];
  std::uint64_t shared = 0;
  for (std::uint64_t day = 0; day < days_; ++day) {
    // A day counts once however many sessions meet on it: with the first id on days 0, 0 and 2 and
    // the second on 0, 2 and 3, two days are shared.
    shared += id_days_[apart.first * days_ + day] > 0 && id_days_[apart.second * days_ + day] > 0;
  }
  Charges charges;
  charges.add(apart.rule, PenaltyCounter::Preferences, shared);
  return charges;
}

PenaltyLedger::Charges PenaltyLedger::same_class_charges(std::int64_t count) const {
  Charges charges;
  for (const WeightedRule& rule : rules_.same_class_rules()) {
    // The cast needs a count of zero or more, which meet maintains by taking back only what it
    // added.
    charges.add(rule, PenaltyCounter::Teachers, static_cast<std::uint64_t>(count));
  }
  return charges;
}

// Later blocks kept off their earlier blocks' days that sit the day before or after one.
std::int64_t PenaltyLedger::neighbouring_days(std::uint32_t activity) const {
  const auto& sessions = rules_.activity_sessions()[activity];
  std::int64_t count = 0;
  for (std::uint32_t later : sessions) {
    const PenaltyRules::Session& facts = rules_.sessions()[later];
    if (!facts.later_on_other_day || !placed_[later]) continue;
    for (std::uint32_t earlier : sessions) {
      // Requiring a smaller block index counts each pair once. Blocks 0, 1 and 2 on days 0, 1 and
      // 2 give two pairs, if both later blocks must keep to other days.
      if (rules_.sessions()[earlier].block_index >= facts.block_index || !placed_[earlier]) continue;
      // Adds 1 on either side instead of subtracting, because the days are unsigned and a
      // difference could wrap.
      if (day_[earlier] + 1 == day_[later] || day_[later] + 1 == day_[earlier]) ++count;
    }
  }
  return count;
}

// Gives the stored charge, so an open move shows here only after keep.
std::int64_t PenaltyLedger::person_total(std::uint32_t person) const {
  return person_charges_[person].penalty();
}

}  // namespace vorne::scheduler
