#pragma once

// What the exact solver answers: progress lines on its standard output while it works, and the
// result file "resultat.json" when it is done. Both are read with the project document's codec,
// so a failure reads as any other ("missing field `placements`", "invalid length 3, expected a
// tuple of size 4"). Positions are those of the problem file; they are checked only when the
// answer is turned into a timetable.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "model/codec/record.hpp"
#include "model/codec/tuple_codec.hpp"

namespace vorne::exact {

// One progress line; only the type "progress" is relayed.
struct SolverEvent {
  std::string type;
  std::uint32_t phase = 0;  // below 2: searching for a complete week; from 2: improving it
  std::optional<std::uint32_t> placed;
  std::uint32_t total = 0;
  double elapsed = 0;  // seconds since the solver started
  friend bool operator==(const SolverEvent&, const SolverEvent&) = default;
};

// The solver's start (and room) for one session, always written as a 4-element array.
struct SolverPlacement {
  std::uint64_t session = 0;
  std::uint64_t day = 0;
  std::uint64_t period = 0;
  std::optional<std::uint64_t> room;
  friend bool operator==(const SolverPlacement&, const SolverPlacement&) = default;
};

struct SolverOutput {
  std::vector<SolverPlacement> placements;
  std::vector<std::string> notes;  // sentences for the user, ahead of the report
  friend bool operator==(const SolverOutput&, const SolverOutput&) = default;
};

// One line, without its line ending: exactly one JSON value, white space around it allowed.
Result<SolverEvent> read_solver_event_json(std::string_view line);
// The whole result file.
Result<SolverOutput> read_solver_output_json(std::string_view text);

}  // namespace vorne::exact

namespace vorne::model {

// clang-format off
template <>
inline constexpr auto record_of<exact::SolverEvent> = record("SolverEvent",
    field("type", &exact::SolverEvent::type, required),
    field("phase", &exact::SolverEvent::phase, defaulted),
    field("placed", &exact::SolverEvent::placed, defaulted),
    field("total", &exact::SolverEvent::total, defaulted),
    field("elapsed", &exact::SolverEvent::elapsed, defaulted));

template <>
inline constexpr auto record_of<exact::SolverPlacement> = record("SolverPlacement",
    field("session", &exact::SolverPlacement::session, required),
    field("day", &exact::SolverPlacement::day, required),
    field("period", &exact::SolverPlacement::period, required),
    field("room", &exact::SolverPlacement::room, optional));

template <>
inline constexpr auto record_of<exact::SolverOutput> = record("SolverOutput",
    field("placements", &exact::SolverOutput::placements, required,
          list_of(tuple_of<exact::SolverPlacement>())),
    field("notes", &exact::SolverOutput::notes, defaulted));
// clang-format on

}  // namespace vorne::model
