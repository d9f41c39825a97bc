#pragma once

// The exact solver's problem: the whole timetable task as numbered sessions with the starts each
// may take and the rooms it may use, the limits of each teacher and student set, a few rules of
// the whole week, the current timetable and a heuristic timetable as guidance. Everything is named
// by position, from 0: a session by its place in the list `expand_occurrences` makes, teachers,
// student sets, rooms and activities by their place in the project's lists, days and periods by
// their place in the grid. The solver sees nothing else of the project.
//
// Written as "probleme.json": compact, every key always present in the order declared here, pairs
// and triples as arrays, null for an absent value.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "json/json.hpp"
#include "model/codec/pair_codec.hpp"
#include "model/codec/record.hpp"
#include "model/codec/tuple_codec.hpp"

namespace vorne::exact {

using GridPair = std::pair<std::uint64_t, std::uint64_t>;  // (day, period)

// A start a session may take, with its number of soft avoided-slot hits.
struct ExactStart {
  std::uint64_t day = 0;
  std::uint64_t period = 0;
  std::uint32_t cost = 0;
  friend bool operator==(const ExactStart&, const ExactStart&) = default;
};

struct ExactOccurrence {
  std::uint64_t activity = 0;
  std::uint64_t block = 0;
  std::uint32_t duration = 1;
  bool different_day = false;
  bool adjacent_same_day = false;
  std::vector<std::uint64_t> teachers;
  std::vector<std::uint64_t> sets;  // its own sets and, for a group, its member classes
  std::optional<std::string> group;
  std::optional<GridPair> lock;
  std::vector<ExactStart> starts;  // day order, then period order; the lock alone when locked
  std::vector<std::uint64_t> rooms;
  std::uint64_t wanted = 0;  // how many leading `rooms` are the activity's own
  std::optional<GridPair> previous;
  std::optional<GridPair> hint;
  std::optional<std::uint64_t> previous_room;
  std::vector<std::uint64_t> optional_rooms;  // the shared pool, for a class lesson naming no room
  friend bool operator==(const ExactOccurrence&, const ExactOccurrence&) = default;
};

// The limits of one teacher or student set: hard ones, then those of soft rules.
struct ExactRules {
  std::optional<std::uint32_t> max_per_day;
  std::optional<std::uint32_t> min_per_day;
  std::optional<std::uint32_t> max_days;
  std::optional<std::uint32_t> max_consecutive;
  std::optional<std::uint32_t> max_holes;
  std::optional<std::uint32_t> soft_max_per_day;
  std::optional<std::uint32_t> soft_min_per_day;
  std::optional<std::uint32_t> soft_max_days;
  std::optional<std::uint32_t> soft_max_holes;
  friend bool operator==(const ExactRules&, const ExactRules&) = default;
};

struct ExactRoom {
  std::string kind;                   // rooms with equal kinds stand in for one another
  std::vector<GridPair> unavailable;  // day order, then period order
  friend bool operator==(const ExactRoom&, const ExactRoom&) = default;
};

struct ExactProblem {
  std::uint64_t days = 0;
  std::vector<bool> breaks;  // one per period of a day
  std::uint64_t n_teachers = 0;
  std::uint64_t n_sets = 0;
  std::vector<std::uint64_t> classes;  // positions of the sets of level Class, ascending
  std::vector<ExactOccurrence> occurrences;
  std::vector<ExactRoom> rooms;
  std::vector<ExactRules> teacher_rules;
  std::vector<ExactRules> set_rules;
  std::vector<GridPair> not_same_day;  // pairs of activity positions (hard)
  bool same_class_once_per_day = false;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> consecutive_days_teacher;
  bool minimal_change = false;
  // (teacher, fewest free periods between two of its lessons on a day), the largest per
  // teacher: the hard rule that the completion enforces, so the solver must know it too.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> min_gaps_teacher;
  friend bool operator==(const ExactProblem&, const ExactProblem&) = default;
};

// The compact text of "probleme.json", appended to `out`.
void write_exact_problem(const ExactProblem& problem, std::string& out);

}  // namespace vorne::exact

namespace vorne::model {

// A list of booleans. std::vector<bool> packs its elements, so the list codec cannot read into
// one: the flags are read through a plain record of one bool.
struct FlagListCodec {
  struct Flag {
    bool value = false;
  };
  struct FlagCodec {
    template <class Source>
    Status read(Source& source, Flag& out) const {
      return BooleanCodec{}.read(source, out.value);
    }
  };

  template <class Source>
  Status read(Source& source, std::vector<bool>& out) const {
    std::vector<Flag> flags;
    Status read = list_of(FlagCodec{}).read(source, flags);
    out.clear();
    for (const Flag& flag : flags) out.push_back(flag.value);
    return read;
  }
  template <class Writer>
  void write(Writer& writer, const std::vector<bool>& flags) const {
    writer.begin_array();
    for (const bool flag : flags) writer.boolean(flag);
    writer.end_array();
  }
};

inline constexpr auto kGridPair = pair_of(u64, u64);
inline constexpr auto kCountedPair = pair_of(u64, u32);

// clang-format off
template <>
inline constexpr auto record_of<exact::ExactStart> = record("ExactStart",
    field("day", &exact::ExactStart::day, required),
    field("period", &exact::ExactStart::period, required),
    field("cost", &exact::ExactStart::cost, required));

template <>
inline constexpr auto record_of<exact::ExactOccurrence> = record("ExactOccurrence",
    field("activity", &exact::ExactOccurrence::activity, required),
    field("block", &exact::ExactOccurrence::block, required),
    field("duration", &exact::ExactOccurrence::duration, required),
    field("different_day", &exact::ExactOccurrence::different_day, required),
    field("adjacent_same_day", &exact::ExactOccurrence::adjacent_same_day, required),
    field("teachers", &exact::ExactOccurrence::teachers, required),
    field("sets", &exact::ExactOccurrence::sets, required),
    field("group", &exact::ExactOccurrence::group, optional),
    field("lock", &exact::ExactOccurrence::lock, optional, optional_of(kGridPair)),
    field("starts", &exact::ExactOccurrence::starts, required,
          list_of(tuple_of<exact::ExactStart>())),
    field("rooms", &exact::ExactOccurrence::rooms, required),
    field("wanted", &exact::ExactOccurrence::wanted, required),
    field("previous", &exact::ExactOccurrence::previous, optional, optional_of(kGridPair)),
    field("hint", &exact::ExactOccurrence::hint, optional, optional_of(kGridPair)),
    field("previous_room", &exact::ExactOccurrence::previous_room, optional),
    field("optional_rooms", &exact::ExactOccurrence::optional_rooms, required));

template <>
inline constexpr auto record_of<exact::ExactRules> = record("ExactRules",
    field("max_per_day", &exact::ExactRules::max_per_day, optional),
    field("min_per_day", &exact::ExactRules::min_per_day, optional),
    field("max_days", &exact::ExactRules::max_days, optional),
    field("max_consecutive", &exact::ExactRules::max_consecutive, optional),
    field("max_holes", &exact::ExactRules::max_holes, optional),
    field("soft_max_per_day", &exact::ExactRules::soft_max_per_day, optional),
    field("soft_min_per_day", &exact::ExactRules::soft_min_per_day, optional),
    field("soft_max_days", &exact::ExactRules::soft_max_days, optional),
    field("soft_max_holes", &exact::ExactRules::soft_max_holes, optional));

template <>
inline constexpr auto record_of<exact::ExactRoom> = record("ExactRoom",
    field("kind", &exact::ExactRoom::kind, required),
    field("unavailable", &exact::ExactRoom::unavailable, required, list_of(kGridPair)));

template <>
inline constexpr auto record_of<exact::ExactProblem> = record("ExactProblem",
    field("days", &exact::ExactProblem::days, required),
    field("breaks", &exact::ExactProblem::breaks, required, FlagListCodec{}),
    field("n_teachers", &exact::ExactProblem::n_teachers, required),
    field("n_sets", &exact::ExactProblem::n_sets, required),
    field("classes", &exact::ExactProblem::classes, required),
    field("occurrences", &exact::ExactProblem::occurrences, required),
    field("rooms", &exact::ExactProblem::rooms, required),
    field("teacher_rules", &exact::ExactProblem::teacher_rules, required),
    field("set_rules", &exact::ExactProblem::set_rules, required),
    field("not_same_day", &exact::ExactProblem::not_same_day, required, list_of(kGridPair)),
    field("same_class_once_per_day", &exact::ExactProblem::same_class_once_per_day, required),
    field("consecutive_days_teacher", &exact::ExactProblem::consecutive_days_teacher, required,
          list_of(kCountedPair)),
    field("minimal_change", &exact::ExactProblem::minimal_change, required),
    field("min_gaps_teacher", &exact::ExactProblem::min_gaps_teacher, required,
          list_of(kCountedPair)));
// clang-format on

}  // namespace vorne::model
