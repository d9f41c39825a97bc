#pragma once

// How far a week is from the hard rules that the search lets wait while it moves sessions. They
// are the day rules of the feasibility test (daily limits, holes, runs, spacing, days worked,
// days in a row, a class met once a day by a teacher, activities kept apart, blocks on other
// days), measured as their excess, and the week rules that no single placement can be refused for
// (daily minimums, a teacher's unbroken days, the holes the report sees between a class's own
// lessons). A week that owes nothing has every session where the feasibility test accepts it and
// no hard rule the report would list, locks aside.
//
// Debts are kept per teacher, per student set and per activity id, so a move is judged by the
// people and activities it touches. Of several hard limits of one kind on one person, the
// strictest counts, as in the model and the report.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/institution.hpp"
#include "scheduler/search/indexed_week.hpp"
#include "scheduler/search/week_rules.hpp"

namespace vorne::scheduler {

// Whether a mask of days (RuleDebt::teacher_days and the like) holds the day.
inline bool on_day(std::uint64_t days, std::uint64_t day) {
  return day < 64 && (days >> day & 1) != 0;
}

class RuleDebt {
 public:
  RuleDebt(const model::Institution& project, const SchedulingModel& model);

  std::uint32_t teacher(const SearchWeek& week, Index teacher) const;
  std::uint32_t set(const SearchWeek& week, Index set) const;
  std::uint32_t activity(const SearchWeek& week, Index activity_id) const;

  // The days where what they owe lies, as a mask (bit d for day d): a day over a limit or short
  // of a minimum, the lightest days beyond the week's count of days, the days outside the best
  // window of days in a row, the days off inside a span that must be unbroken and its two ends.
  // A move that pays the debt leaves or reaches one of these days.
  std::uint64_t teacher_days(const SearchWeek& week, Index teacher) const;
  std::uint64_t set_days(const SearchWeek& week, Index set) const;
  std::uint64_t activity_days(const SearchWeek& week, Index activity_id) const;

  // Whether a rule can make the teacher, set or activity owe anything at all.
  bool rates_teacher(Index teacher) const { return teachers_[teacher].rated; }
  bool rates_set(Index set) const { return sets_[set].rated; }
  bool rates_activity(Index activity_id) const { return activities_[activity_id].rated; }
  const PersonRules& limits_of_teacher(Index t) const { return teachers_[t].limits; }
  const std::vector<DayRule>& week_rules_of_teacher(Index t) const { return teachers_[t].week_rules; }
  const std::vector<DayRule>& week_rules_of_set(Index s) const { return sets_[s].week_rules; }

 private:
  struct Rating {
    bool rated = false;
    PersonRules limits;  // the strictest of each kind; slot rules left empty
    std::vector<DayRule> week_rules;
  };
  void tighten(const model::ConstraintKind& kind, const SchedulingModel& model);
  // What they owe; with `owing_days`, also marks the days where it lies.
  std::uint32_t teacher_owed(const SearchWeek& week, Index teacher,
                             std::uint64_t* owing_days) const;
  std::uint32_t set_owed(const SearchWeek& week, Index set, std::uint64_t* owing_days) const;
  std::uint32_t activity_owed(const SearchWeek& week, Index activity_id,
                              std::uint64_t* owing_days) const;
  struct ActivityRating {
    bool rated = false;
    bool one_block_a_day = false;
  };

  std::vector<Rating> teachers_, sets_;
  std::vector<ActivityRating> activities_;
};

// The rated people and activity ids a move touches.
struct TouchedPeople {
  std::vector<Index> teachers, sets, activities;
  bool empty() const { return teachers.empty() && sets.empty() && activities.empty(); }
};

// Collects them, each once.
class Touched : public TouchedPeople {
 public:
  explicit Touched(const SchedulingModel& model);
  void clear();
  void add(const SchedulingModel& model, const RuleDebt& debt, const ActivityRef& activity);

 private:
  std::uint32_t generation_ = 1;
  std::vector<std::uint32_t> seen_teacher_, seen_set_, seen_activity_;
};

// The debts as the week stood when each was last settled, and their total.
class DebtLedger {
 public:
  DebtLedger(const RuleDebt& debt, const SearchWeek& week);

  std::uint64_t total() const { return total_; }
  // How the debts of the touched change, from their settled values to the week as it stands.
  std::int64_t change(const TouchedPeople& touched) const;
  // Records the touched debts as the week stands.
  void settle(const TouchedPeople& touched);
  // Measures every debt again.
  void recount();

  // Who owes something: teachers, then sets, then activity ids, by kind and index.
  struct Debtor {
    enum class Kind { Teacher, Set, Activity } kind;
    Index index;
  };
  const std::vector<Debtor>& debtors() const;
  // What the debtor owes, as last settled; and the days where its debt lies in the week as it
  // stands (RuleDebt::teacher_days and the like).
  std::uint32_t owed(const Debtor& debtor) const;
  std::uint64_t owing_days(const Debtor& debtor) const;

 private:
  void set_debt(std::vector<std::uint32_t>& debts, Index index, std::uint32_t value);

  const RuleDebt& debt_;
  const SearchWeek& week_;
  std::vector<std::uint32_t> teachers_, sets_, activities_;
  std::uint64_t total_ = 0;
  mutable std::vector<Debtor> debtors_;
  mutable bool debtors_known_ = false;
};

}  // namespace vorne::scheduler
