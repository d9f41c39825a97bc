#pragma once

// The rules the report scores, laid out so that a move is charged by what it touches: the rules
// of each teacher and student set, the slot rules that weigh on each session, the activities kept
// apart, the count of a teacher meeting a class twice a day, and the blocks that must lie on
// other days. Built once per run from the compiled rules and shared by the quality phase's
// threads; `PenaltyLedger` keeps the running penalty on it.
//
// Everything follows the report (`penalty_totals`): a session is read through the first activity
// with its id, teachers and sets are matched by the ids the activity lists (a set's rule does not
// see the lessons of its groups), and each compiled rule charges its excess times its weight.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/institution.hpp"
#include "model/rules/constraint.hpp"
#include "scheduler/model/occurrence.hpp"
#include "scheduler/report/rule_charges.hpp"

namespace vorne::scheduler {

struct WeightedRule {
  std::uint32_t rule = 0;  // in PenaltyRules::compiled()
  std::uint32_t weight = 0;
  bool hard = false;
};

class PenaltyRules {
 public:
  PenaltyRules(const model::Institution& project, const std::vector<Occurrence>& occurrences,
               std::uint64_t days);

  struct Session {
    const model::Activity* scored = nullptr;  // the first activity with its id, as the report reads
    std::uint64_t block_index = 0;
    std::uint32_t activity_index = 0;  // its own activity, for the blocks kept on other days
    std::uint32_t id = 0;              // its activity id text, densely numbered
    std::vector<std::uint32_t> people;    // one entry per listing: teachers, then sets
    std::vector<WeightedRule> slot_rules;  // the slot rules that weigh on it
    std::vector<std::uint32_t> meetings;   // (teacher, set) pairs for the same-class count
    bool later_on_other_day = false;       // a block after the first, kept off its earlier days
  };

  struct Person {
    std::vector<WeightedRule> day_rules;   // its person rules charged day by day
    std::vector<WeightedRule> week_rules;  // the others, measured on its days worked
    bool rated() const { return !day_rules.empty() || !week_rules.empty(); }
  };

  // Two activity ids kept apart (ids without any session are left out: they charge nothing).
  struct Apart {
    std::uint32_t first = 0, second = 0;
    WeightedRule rule;
  };

  const std::vector<model::Constraint>& compiled() const { return compiled_; }
  const std::vector<Session>& sessions() const { return sessions_; }
  const std::vector<Person>& people() const { return people_; }
  std::size_t teacher_count() const { return teachers_; }
  // The person number of the teacher with this id, if a session names the teacher.
  std::optional<std::uint32_t> teacher_person(const std::string& id) const;
  std::size_t set_count() const { return sets_; }
  std::size_t id_count() const { return ids_; }
  // (teacher, set) pairs that sessions name together, numbered densely.
  std::size_t meeting_count() const { return meeting_count_; }
  std::uint64_t days() const { return days_; }
  const std::vector<std::uint64_t>& breaks() const { return breaks_; }
  const std::vector<Apart>& apart() const { return apart_; }
  // [id]: the rules of `apart()` that name it.
  const std::vector<std::vector<std::uint32_t>>& apart_of_id() const { return apart_of_id_; }
  // Each listed rule of a teacher meeting a class twice a day charges the whole count.
  const std::vector<WeightedRule>& same_class_rules() const { return same_class_rules_; }
  const std::vector<WeightedRule>& one_hour_rules() const { return one_hour_rules_; }
  // [activity index]: whether a later block is kept off the days of the earlier ones.
  const std::vector<bool>& blocks_kept_apart() const { return blocks_kept_apart_; }
  // [activity index]: its sessions.
  const std::vector<std::vector<std::uint32_t>>& activity_sessions() const {
    return activity_sessions_;
  }

 private:
  void index_sessions(const model::Institution& project, const std::vector<Occurrence>& occurrences);
  void index_rules();

  std::vector<model::Constraint> compiled_;
  std::vector<Session> sessions_;
  std::vector<Person> people_;
  std::unordered_map<std::string, std::uint32_t> teacher_index_, set_index_, id_index_;
  std::size_t teachers_ = 0, sets_ = 0, ids_ = 0, meeting_count_ = 0;
  std::uint64_t days_ = 0;
  std::vector<std::uint64_t> breaks_;
  std::vector<Apart> apart_;
  std::vector<std::vector<std::uint32_t>> apart_of_id_;
  std::vector<WeightedRule> same_class_rules_, one_hour_rules_;
  std::vector<std::vector<std::uint32_t>> activity_sessions_;
  std::vector<bool> blocks_kept_apart_;
};

}  // namespace vorne::scheduler
