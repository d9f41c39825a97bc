#include "scheduler/search/debt_ruin.hpp"

#include <algorithm>
#include <bit>

#include "scheduler/model/feasibility.hpp"
#include "scheduler/search/rule_debt.hpp"
#include "scheduler/search/indexed_week.hpp"

namespace vorne::scheduler {
namespace {

// The sessions of the debtor placed on `day`.
std::vector<std::uint32_t> debtor_day(const SearchWeek& week, const DebtLedger::Debtor& debtor,
                                      std::uint64_t day) {
  using Kind = DebtLedger::Debtor::Kind;
  std::vector<std::uint32_t> sessions;
  if (debtor.kind == Kind::Teacher) {
    const auto list = week.teacher_day(debtor.index, day);
    sessions.assign(list.begin(), list.end());
  } else if (debtor.kind == Kind::Set) {
    const auto list = week.set_day(debtor.index, day);
    sessions.assign(list.begin(), list.end());
  } else {
    for (std::size_t occurrence = 0; occurrence < week.units().unit_of.size(); ++occurrence) {
      if (week.placed(occurrence) && week.placement(occurrence).day == day &&
          week.activity_of(occurrence).id == debtor.index) {
        sessions.push_back(static_cast<std::uint32_t>(occurrence));
      }
    }
  }
  return sessions;
}

const PersonRules* rules_of(const SchedulingModel& model, const DebtLedger::Debtor& debtor) {
  using Kind = DebtLedger::Debtor::Kind;
  if (debtor.kind == Kind::Teacher) return &model.rules().teachers[debtor.index];
  if (debtor.kind == Kind::Set) return &model.rules().student_sets[debtor.index];
  return nullptr;
}

// The periods a teacher or a student set may have on `day`: the grid's, breaks and its unavailable
// slots left out, no more than its daily limit.
std::uint64_t periods_open(const SchedulingModel& model, const PersonRules& rules,
                           std::uint64_t day) {
  const DayMask grid =
      model.cell_periods() >= 64 ? ~DayMask{0} : (DayMask{1} << model.cell_periods()) - 1;
  DayMask open = grid & ~model.break_mask();
  if (!rules.unavailable.empty()) open &= ~rules.unavailable[day];
  const std::uint64_t periods = std::popcount(open);
  return rules.max_per_day ? std::min<std::uint64_t>(periods, *rules.max_per_day) : periods;
}

// The cells a teacher or a student set occupies over the week; 0 for an activity id.
std::uint32_t week_periods(const SchedulingModel& model, const DebtLedger::Debtor& debtor) {
  using Kind = DebtLedger::Debtor::Kind;
  if (debtor.kind == Kind::Activity) return 0;
  const Occupancy& occupancy = model.occupancy();
  const std::vector<DayMask>& busy =
      debtor.kind == Kind::Teacher ? occupancy.teacher_busy : occupancy.set_busy;
  std::uint32_t periods = 0;
  for (std::uint64_t day = 0; day < model.days(); ++day) {
    periods += std::popcount(busy[model.person_day(debtor.index, day)]);
  }
  return periods;
}

}  // namespace

std::size_t ruin_around_debt(const SearchFacts& facts, SchedulingModel& model,
                             std::vector<Placement>& placements, std::vector<std::size_t>& unplaced,
                             GenerationRandom& random, RuinedDebt* ruined) {
  SearchWeek week(facts.occurrences, facts.units, model, placements, unplaced);
  const DebtLedger ledger(facts.debt, week);
  const auto& debtors = ledger.debtors();
  if (debtors.empty()) return 0;
  const DebtLedger::Debtor debtor = debtors[random.below(debtors.size())];
  std::uint64_t days = ledger.owing_days(debtor);
  // One of the days where the debt lies (a teacher on a day too many owes on each of the
  // lightest days), and one more day the debtor is present: what comes to a short day, or takes
  // a day's place, comes from another day.
  std::vector<std::uint64_t> owing;
  for (std::uint64_t day = 0; day < model.days(); ++day) {
    if (on_day(days, day)) owing.push_back(day);
  }
  if (owing.empty()) return 0;
  const std::uint64_t owing_day = owing[random.below(owing.size())];
  days = std::uint64_t{1} << owing_day;
  if (ruined != nullptr) {
    *ruined = {debtor, days};
    ruined->owed = ledger.owed(debtor);
    ruined->week_periods = week_periods(model, debtor);
    for (std::uint32_t session : debtor_day(week, debtor, owing_day)) {
      ruined->owing_placements.push_back(week.placement(session));
    }
  }
  std::vector<std::uint64_t> others;
  for (std::uint64_t day = 0; day < model.days(); ++day) {
    if (!on_day(days, day) && !debtor_day(week, debtor, day).empty()) others.push_back(day);
  }
  if (!others.empty()) {
    const std::uint64_t other = others[random.below(others.size())];
    days |= std::uint64_t{1} << other;
    if (ruined != nullptr) {
      ruined->other_day = other;
      for (std::uint32_t session : debtor_day(week, debtor, other)) {
        const Placement& p = week.placement(session);
        ruined->other_periods |= model.block_mask(p.day, p.period,
                                                  facts.occurrences[session].duration);
      }
    }
  }

  std::vector<bool> out(facts.occurrences.size(), false);
  std::vector<std::uint32_t> taken;
  const auto take_unit = [&](std::uint32_t unit) {
    if (facts.units.fixed[unit]) return;
    for (std::uint32_t member : facts.units.members[unit]) {
      if (out[member] || !week.placed(member)) continue;
      out[member] = true;
      taken.push_back(member);
    }
  };
  for (std::uint64_t day = 0; day < model.days(); ++day) {
    if (!on_day(days, day)) continue;
    for (std::uint32_t session : debtor_day(week, debtor, day)) {
      take_unit(facts.units.unit_of[session]);
    }
  }
  // The whole day of every teacher and student set of the units taken, so that what comes back
  // meets an open day rather than the shape the others left.
  const std::size_t core = taken.size();
  for (std::size_t i = 0; i < core; ++i) {
    const Placement& p = week.placement(taken[i]);
    const ActivityRef& activity = week.activity_of(taken[i]);
    for (Index teacher : activity.teachers) {
      for (std::uint32_t other : week.teacher_day(teacher, p.day)) {
        take_unit(facts.units.unit_of[other]);
      }
    }
    for (Index set : activity.occupied_sets) {
      for (std::uint32_t other : week.set_day(set, p.day)) take_unit(facts.units.unit_of[other]);
    }
  }
  std::sort(taken.begin(), taken.end());
  for (std::uint32_t session : taken) week.eject(session);
  week.keep();
  placements = week.placements();
  unplaced = week.unplaced();
  return taken.size();
}

namespace {

// A session that moves alone: not locked, not a member of an option group.
bool moves_alone(const SearchFacts& facts, std::size_t session) {
  const std::uint32_t unit = facts.units.unit_of[session];
  return !facts.units.fixed[unit] && facts.units.members[unit].size() == 1 &&
         !facts.occurrences[session].group;
}

// The blocks of the lesson of `session` with another length that may move alone.
std::vector<std::uint32_t> blocks_of_other_length(const SearchFacts& facts, std::size_t session) {
  const Occurrence& block = facts.occurrences[session];
  std::vector<std::uint32_t> others;
  for (std::uint32_t other : facts.activity_sessions[block.activity_index]) {
    if (facts.occurrences[other].duration != block.duration && moves_alone(facts, other)) {
      others.push_back(other);
    }
  }
  return others;
}

// The starts of `day` nearest `period` first, so that the block takes the place of the one it
// replaces when it can.
std::vector<std::uint64_t> periods_nearest(const SchedulingModel& model, std::uint64_t period) {
  std::vector<std::uint64_t> periods(model.cell_periods());
  for (std::uint64_t p = 0; p < periods.size(); ++p) periods[p] = p;
  std::stable_sort(periods.begin(), periods.end(), [period](std::uint64_t a, std::uint64_t b) {
    const auto distance = [period](std::uint64_t p) {
      return p > period ? p - period : period - p;
    };
    return distance(a) < distance(b);
  });
  return periods;
}

// Puts the block at the first start of the day, nearest `period`, that the feasibility test
// accepts in one of the rooms; answers whether it found one.
bool place_on_day(SearchWeek& week, std::size_t block, std::uint64_t day, std::uint64_t period,
                  const std::vector<Index>& rooms) {
  const SchedulingModel& model = week.model();
  const ActivityRef& activity = week.activity_of(block);
  const std::uint32_t duration = week.occurrence(block).duration;
  for (std::uint64_t start : periods_nearest(model, period)) {
    for (Index room : rooms) {
      if (can_place(model, activity, duration, day, start, room, kNone)) {
        week.place({day, start, block, room});
        return true;
      }
    }
  }
  return false;
}

}  // namespace

std::optional<std::size_t> exchange_block_into_debt_day(
    const SearchFacts& facts, SchedulingModel& model, std::vector<Placement>& placements,
    std::vector<std::size_t>& unplaced, const RuinedDebt& ruined, GenerationRandom& random) {
  std::vector<std::pair<Placement, std::uint32_t>> exchanges;  // the block out, the one to bring
  for (const Placement& out : ruined.owing_placements) {
    if (!moves_alone(facts, out.occurrence_index)) continue;
    for (std::uint32_t other : blocks_of_other_length(facts, out.occurrence_index)) {
      exchanges.emplace_back(out, other);
    }
  }
  if (exchanges.empty()) return std::nullopt;
  const auto [out, brought] = exchanges[random.below(exchanges.size())];
  SearchWeek week(facts.occurrences, facts.units, model, placements, unplaced);
  std::vector<Index> rooms{out.room};
  if (week.placed(brought)) {
    const Index room = week.placement(brought).room;
    if (room != out.room) rooms.push_back(room);
    week.eject(brought);
  }
  if (!place_on_day(week, brought, out.day, out.period, rooms)) {
    week.rewind(0);
    return std::nullopt;
  }
  week.keep();
  placements = week.placements();
  unplaced = week.unplaced();
  return brought;
}

namespace {

std::optional<model::Institution> with_debtor_unavailable(const model::Institution& project,
                                                          const SchedulingModel& model,
                                                          const DebtLedger::Debtor& debtor,
                                                          model::Slots slots) {
  using Kind = DebtLedger::Debtor::Kind;
  if (debtor.kind == Kind::Activity || slots.empty()) return std::nullopt;
  // Only the records the model and the displacement search read: a school's project also holds
  // its timetables, their history and a year of attendance, copied for nothing at every round.
  model::Institution steered;
  steered.name = project.name;
  steered.time_grid = project.time_grid;
  steered.teachers = project.teachers;
  steered.subjects = project.subjects;
  steered.rooms = project.rooms;
  steered.student_sets = project.student_sets;
  steered.activities = project.activities;
  steered.constraints = project.constraints;
  steered.vacations = project.vacations;
  model::ConstraintKind rule =
      debtor.kind == Kind::Teacher
          ? model::ConstraintKind{model::TeacherNotAvailable{
                model.rules().teacher_ids.name(debtor.index), std::move(slots)}}
          : model::ConstraintKind{model::StudentSetNotAvailable{
                model.rules().student_set_ids.name(debtor.index), std::move(slots)}};
  steered.constraints.push_back({.id = "steered-debtor", .kind = std::move(rule), .is_hard = true});
  return steered;
}

}  // namespace

std::optional<model::Institution> kept_off_debt_day(const model::Institution& project,
                                                    const SchedulingModel& model,
                                                    const RuinedDebt& ruined) {
  model::Slots slots;
  for (std::uint64_t day = 0; day < model.days(); ++day) {
    if (!on_day(ruined.days, day) || day == ruined.other_day) continue;
    for (std::uint64_t period = 0; period < model.periods(); ++period) {
      slots.push_back({day, period});
    }
  }
  return with_debtor_unavailable(project, model, ruined.debtor, std::move(slots));
}

bool fits_without_debt_day(const SchedulingModel& model, const RuinedDebt& ruined) {
  const PersonRules* rules = rules_of(model, ruined.debtor);
  if (rules == nullptr) return true;
  std::uint64_t room = 0;
  for (std::uint64_t day = 0; day < model.days(); ++day) {
    if (!on_day(ruined.days, day)) room += periods_open(model, *rules, day);
  }
  return ruined.week_periods <= room;
}

std::optional<model::Institution> pushed_off_other_day(const model::Institution& project,
                                                       const SchedulingModel& model,
                                                       const RuinedDebt& ruined) {
  if (ruined.other_day == RuinedDebt::kNoDay) return std::nullopt;
  model::Slots slots;
  std::uint32_t left = std::max<std::uint32_t>(ruined.owed, 1);
  for (std::uint64_t period = model.cell_periods(); period-- > 0 && left > 0;) {
    if ((ruined.other_periods >> period & 1) == 0) continue;
    slots.push_back({ruined.other_day, period});
    --left;
  }
  return with_debtor_unavailable(project, model, ruined.debtor, std::move(slots));
}

}  // namespace vorne::scheduler
