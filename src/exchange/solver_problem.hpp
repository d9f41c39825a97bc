#pragma once

// The exact solver's problem, "probleme.json": the whole timetable task as numbered sessions with
// the starts each may take and the rooms it may use, the limits of each teacher and student set, a
// few rules of the whole week, the current timetable and a heuristic timetable as guidance.
// Everything is named by position, from 0: a session by its place in the list
// `expand_occurrences` makes, teachers, student sets, rooms and activities by their place in the
// project's lists, days and periods by their place in the grid. The solver sees nothing else of
// the project.
//
// One declaration for both programs: the exact mode writes these records (exact_problem.hpp
// gives their keys: compact, every key always present in the order declared here, pairs and
// triples as arrays, null for an absent value) and the solver reads them (solver/problem.hpp,
// which checks every position once, on reading). Positions are 32-bit, as the solver reads them.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorne::exchange {

// "1" in the solver's environment when the generation's polish starts it (the polish stops the
// solver once it has gone a few seconds without a better week: the solver then takes its big
// steps sooner), "0" when the exact mode does. A solver of another make may ignore it: the
// problem file and the command line are the same either way.
inline constexpr char kSolverPolishingVariable[] = "VORNE_SOLVER_POLISHING";

// A (day, period) pair as the file gives it: a lock or a previous start may lie outside the grid.
struct GridPoint {
  std::uint64_t day = 0;
  std::uint64_t period = 0;
  friend bool operator==(const GridPoint&, const GridPoint&) = default;
};

// A start a session may take, with its number of soft avoided-slot hits.
struct Start {
  std::uint32_t day = 0;
  std::uint32_t period = 0;
  std::uint32_t cost = 0;
  friend bool operator==(const Start&, const Start&) = default;
};

struct Session {
  std::uint32_t activity = 0;
  std::uint32_t block = 0;
  std::uint32_t duration = 1;
  bool different_day = false;      // not on a day of the activity's earlier blocks
  bool adjacent_same_day = false;  // right before or after the activity's previous block
  std::vector<std::uint32_t> teachers;
  std::vector<std::uint32_t> sets;  // its own sets and, for a group, its member classes
  std::optional<std::string> group;
  std::optional<GridPoint> lock;
  // Day order, then period order; the lock alone when locked. The solver keeps those inside the
  // grid (a lock's start may not be).
  std::vector<Start> starts;
  std::vector<std::uint32_t> rooms;
  std::uint32_t wanted = 0;  // how many leading `rooms` are the activity's own; 0: needs no room
  std::optional<GridPoint> previous;
  std::optional<GridPoint> hint;
  std::optional<std::uint32_t> previous_room;
  std::vector<std::uint32_t> optional_rooms;  // the shared pool, for a class lesson naming no room
  friend bool operator==(const Session&, const Session&) = default;
};

// The limits of one teacher or student set: hard ones, then those of soft rules.
struct Limits {
  std::optional<std::uint32_t> max_per_day;
  std::optional<std::uint32_t> min_per_day;
  std::optional<std::uint32_t> max_days;
  std::optional<std::uint32_t> max_consecutive;
  std::optional<std::uint32_t> max_holes;
  std::optional<std::uint32_t> soft_max_per_day;
  std::optional<std::uint32_t> soft_min_per_day;
  std::optional<std::uint32_t> soft_max_days;
  std::optional<std::uint32_t> soft_max_holes;
  friend bool operator==(const Limits&, const Limits&) = default;
};

struct Room {
  std::string kind;                    // rooms with equal kinds stand in for one another
  std::vector<GridPoint> unavailable;  // day order, then period order
  friend bool operator==(const Room&, const Room&) = default;
};

struct Problem {
  std::uint32_t days = 0;
  std::vector<bool> breaks;  // one per period of a day
  std::uint32_t n_teachers = 0;
  std::uint32_t n_sets = 0;
  std::vector<std::uint32_t> classes;  // positions of the sets of level Class, ascending
  std::vector<Session> sessions;       // "occurrences" in the file
  std::vector<Room> rooms;
  // "teacher_rules" and "set_rules" in the file: one per teacher, one per student set.
  std::vector<Limits> teacher_limits;
  std::vector<Limits> set_limits;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> not_same_day;  // activity positions (hard)
  bool same_class_once_per_day = false;
  // (teacher, days): its working days form one unbroken run of at most that many days.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> consecutive_days_teacher;
  bool minimal_change = false;
  // (teacher, fewest free periods between two of its lessons on a day), the largest per
  // teacher: the hard rule that the completion enforces, so the solver must know it too.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> min_gaps_teacher;

  std::uint32_t periods() const { return static_cast<std::uint32_t>(breaks.size()); }
  friend bool operator==(const Problem&, const Problem&) = default;
};

}  // namespace vorne::exchange
