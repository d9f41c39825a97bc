#pragma once

// The tables of one planner run, built once at its start: every id text becomes a dense index,
// so that each rule of a seat is a lookup by (person, session) or (person, date), never a scan
// of the output or of a person's whole duty list. Internal to the planner.

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "surveillance/planner.hpp"

namespace vorne::surveillance::detail {

using Index = std::uint32_t;
inline constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();
inline constexpr std::uint32_t kWeekdays = 7;

constexpr std::uint64_t pair_key(Index first, Index second) {
  return std::uint64_t{first} << 32 | second;
}

// Texts to dense indexes, in the order they are first met. The texts are borrowed from the
// run's inputs.
class TextIndex {
 public:
  Index intern(std::string_view text) {
    return indexes_.try_emplace(text, static_cast<Index>(indexes_.size())).first->second;
  }
  std::optional<Index> find(std::string_view text) const {
    const auto found = indexes_.find(text);
    if (found == indexes_.end()) return std::nullopt;
    return found->second;
  }
  std::size_t size() const { return indexes_.size(); }

 private:
  std::unordered_map<std::string_view, Index> indexes_;
};

// People by (kind, id text): a teacher and a staff member with the same id are two people.
class PersonIndex {
 public:
  std::optional<Index> find(model::SurveillantKind kind, std::string_view id) const {
    const auto& people = of(kind);
    const auto found = people.find(id);
    if (found == people.end()) return std::nullopt;
    return found->second;
  }
  // The person's index; a new person takes `next`.
  Index intern(model::SurveillantKind kind, std::string_view id, Index next) {
    return of(kind).try_emplace(id, next).first->second;
  }

 private:
  using Table = std::unordered_map<std::string_view, Index>;
  Table& of(model::SurveillantKind kind) {
    return kind == model::SurveillantKind::Teacher ? teachers_ : staff_;
  }
  const Table& of(model::SurveillantKind kind) const {
    return kind == model::SurveillantKind::Teacher ? teachers_ : staff_;
  }
  Table teachers_, staff_;
};

struct SessionFacts {
  const model::SurveillanceSession* record = nullptr;
  Index id = 0;  // sessions sharing an id text share it
  Index date = 0;
  Index subject = 0;
  Index student_set = 0;
  Index room = 0;
  MinuteSpan span;
  Minutes minutes = 0;  // the rounded duration, for loads
  std::optional<std::uint32_t> weekday;
};

// What a person did on one date in this run.
struct DayLoad {
  std::uint32_t sessions = 0;
  Minutes minutes = 0;  // the sum of the spans' lengths
  std::vector<MinuteSpan> spans;
};

struct PersonFacts {
  const std::string* id = nullptr;
  bool teacher = false;
  std::uint64_t assignment_limit = kNoLimit;
  std::uint64_t day_limit = kNoLimit;
  Minutes prior_minutes = 0;
  bool unavailable_somewhere = false;  // named by a NotAvailable rule of a run's session
  bool has_preferences = false;
  std::array<std::vector<MinuteSpan>, kWeekdays> teaching;  // lessons by weekday
};

struct RunTables {
  std::vector<PersonFacts> people;
  std::vector<Index> candidates;  // teachers then staff, as listed (a repeated id repeats)
  PersonIndex person_index;

  std::vector<SessionFacts> sessions;     // in input order
  std::vector<Index> last_session_of_id;  // session id → position of its last session
  TextIndex session_ids, dates, subjects, student_sets, rooms;

  std::unordered_set<std::uint64_t> not_available;     // (person, session id)
  std::unordered_set<std::uint64_t> teacher_subjects;  // (person, subject)
  std::unordered_set<std::uint64_t> teacher_classes;   // (person, student set)
  std::unordered_map<std::uint64_t, std::int32_t> subject_prefs, class_prefs, room_prefs;

  Minutes min_minutes = 0;
  Minutes max_minutes = 0;
};

RunTables build_run_tables(const PlanInputs& inputs);

// The person's index, added when new (a locked assignment may name anyone).
Index intern_person(RunTables& tables, model::SurveillantKind kind, const std::string& id,
                    const SurveillanceContext& context);

}  // namespace vorne::surveillance::detail
