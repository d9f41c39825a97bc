/*
 * Maps the solver's problem records to JSON through specialisations of record_of, each listing its
 * keys, members and codecs. The small records come first and the problem record, which contains
 * the others, comes last. That order matters because a specialisation must be declared before
 * anything uses it. Grid positions and starts are written as bare arrays rather than objects, so
 * their field order is part of the format.
 */
#pragma once

// Writing the exact solver's problem, "probleme.json", whose records exchange/solver_problem.hpp
// declares for the application and the solver alike: the keys and codecs of each record, for the
// project document's codec. Compact, every key always present in the order declared here, pairs
// and triples as arrays, null for an absent value.

#include <string>
#include <vector>

#include "exchange/solver_problem.hpp"
#include "json/json.hpp"
#include "model/codec/pair_codec.hpp"
#include "model/codec/record.hpp"
#include "model/codec/tuple_codec.hpp"

namespace vorne::exact {

// The compact text of "probleme.json", appended to `out`.
void write_exact_problem(const exchange::Problem& problem, std::string& out);

}  // namespace vorne::exact

namespace vorne::model {

// A list of booleans. std::vector<bool> packs its elements, so the list codec cannot read into
// one: the flags are read through a plain record of one bool.
struct FlagListCodec {
  // Gives each flag a real bool with an address of its own, which a packed vector element does not
  // have.
  struct Flag {
    bool value = false;
  };
  struct FlagCodec {
    template <class Source>
    Status read(Source& source, Flag& out) const {
      // Reads a bare boolean into the wrapper, so the JSON holds true or false and no object
      // around it.
      return BooleanCodec{}.read(source, out.value);
    }
  };

  template <class Source>
  Status read(Source& source, std::vector<bool>& out) const {
    std::vector<Flag> flags;
    // The status is kept until the end rather than returned at once: the output is replaced by
    // whatever flags were read, even when reading failed. For [true, false, true], three Flag
    // records are filled, then copied into the packed vector.
    Status read = list_of(FlagCodec{}).read(source, flags);
    out.clear();
    for (const Flag& flag : flags) out.push_back(flag.value);
    return read;
  }
  template <class Writer>
  void write(Writer& writer, const std::vector<bool>& flags) const {
    writer.begin_array();
    // Writing needs no wrapper, because copying an element out of the packed vector yields a plain
    // bool.
    for (const bool flag : flags) writer.boolean(flag);
    writer.end_array();
  }
};

// Two unsigned 32-bit numbers written as an array, such as [3, 7]; the problem's pair lists share
// it.
inline constexpr auto kPositionPair = pair_of(u32, u32);

// clang-format off
template <>
inline constexpr auto record_of<exchange::GridPoint> = record("GridPoint",
    field("day", &exchange::GridPoint::day, required),
    field("period", &exchange::GridPoint::period, required));

// Sessions write their starts through tuple_of, so day 1, period 2 at cost 5 becomes [1, 2, 5].
// Reordering these fields would change what each number means to the reader.
template <>
inline constexpr auto record_of<exchange::Start> = record("ExactStart",
    field("day", &exchange::Start::day, required),
    field("period", &exchange::Start::period, required),
    field("cost", &exchange::Start::cost, required));

// The optional fields may have no value: a session without a lock carries null there, while one
// locked on day 0, period 3 carries [0, 3]. The starts are a list of triples, whereas lock,
// previous and hint each hold at most one day and period pair.
template <>
inline constexpr auto record_of<exchange::Session> = record("ExactOccurrence",
    field("activity", &exchange::Session::activity, required),
    field("block", &exchange::Session::block, required),
    field("duration", &exchange::Session::duration, required),
    field("different_day", &exchange::Session::different_day, required),
    field("adjacent_same_day", &exchange::Session::adjacent_same_day, required),
    field("teachers", &exchange::Session::teachers, required),
    field("sets", &exchange::Session::sets, required),
    field("group", &exchange::Session::group, optional),
    field("lock", &exchange::Session::lock, optional, optional_of(tuple_of<exchange::GridPoint>())),
    field("starts", &exchange::Session::starts, required, list_of(tuple_of<exchange::Start>())),
    field("rooms", &exchange::Session::rooms, required),
    field("wanted", &exchange::Session::wanted, required),
    field("previous", &exchange::Session::previous, optional,
          optional_of(tuple_of<exchange::GridPoint>())),
    field("hint", &exchange::Session::hint, optional, optional_of(tuple_of<exchange::GridPoint>())),
    field("previous_room", &exchange::Session::previous_room, optional),
    field("optional_rooms", &exchange::Session::optional_rooms, required));

// Each limit is optional, and null means that no limit is given, which differs from a limit of 0.
// The same record serves teachers and student sets.
template <>
inline constexpr auto record_of<exchange::Limits> = record("ExactRules",
    field("max_per_day", &exchange::Limits::max_per_day, optional),
    field("min_per_day", &exchange::Limits::min_per_day, optional),
    field("max_days", &exchange::Limits::max_days, optional),
    field("max_consecutive", &exchange::Limits::max_consecutive, optional),
    field("max_holes", &exchange::Limits::max_holes, optional),
    field("soft_max_per_day", &exchange::Limits::soft_max_per_day, optional),
    field("soft_min_per_day", &exchange::Limits::soft_min_per_day, optional),
    field("soft_max_days", &exchange::Limits::soft_max_days, optional),
    field("soft_max_holes", &exchange::Limits::soft_max_holes, optional));

// The unavailable positions form a list of pairs: periods 1 and 2 of day 0 are written [[0, 1],
// [0, 2]].
template <>
inline constexpr auto record_of<exchange::Room> = record("ExactRoom",
    field("kind", &exchange::Room::kind, required),
    field("unavailable", &exchange::Room::unavailable, required,
          list_of(tuple_of<exchange::GridPoint>())));

// Some keys differ from their members: sessions are written as "occurrences", teacher_limits as
// "teacher_rules" and set_limits as "set_rules". Renaming a member is harmless to the format, but
// renaming a key breaks the exchange with the solver. The breaks name FlagListCodec explicitly
// because they are a vector of bool, and the three pair lists name kPositionPair to be written as
// arrays.
template <>
inline constexpr auto record_of<exchange::Problem> = record("ExactProblem",
    field("days", &exchange::Problem::days, required),
    field("breaks", &exchange::Problem::breaks, required, FlagListCodec{}),
    field("n_teachers", &exchange::Problem::n_teachers, required),
    field("n_sets", &exchange::Problem::n_sets, required),
    field("classes", &exchange::Problem::classes, required),
    field("occurrences", &exchange::Problem::sessions, required),
    field("rooms", &exchange::Problem::rooms, required),
    field("teacher_rules", &exchange::Problem::teacher_limits, required),
    field("set_rules", &exchange::Problem::set_limits, required),
    field("not_same_day", &exchange::Problem::not_same_day, required, list_of(kPositionPair)),
    field("same_class_once_per_day", &exchange::Problem::same_class_once_per_day, required),
    field("consecutive_days_teacher", &exchange::Problem::consecutive_days_teacher, required,
          list_of(kPositionPair)),
    field("minimal_change", &exchange::Problem::minimal_change, required),
    field("min_gaps_teacher", &exchange::Problem::min_gaps_teacher, required,
          list_of(kPositionPair)));
// clang-format on

}  // namespace vorne::model
