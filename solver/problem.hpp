#pragma once

// The problem as the solver reads it from "probleme.json": numbered sessions with the starts each
// may take, the rooms each may use, the limits of each teacher and student set and the rules of
// the whole week. Positions are checked once, on reading; everything after trusts them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/result.hpp"

namespace vorne::solver {

// A (day, period) pair as the file gives it: a lock or a previous start may lie outside the grid.
struct GridPoint {
  std::uint64_t day = 0;
  std::uint64_t period = 0;
  friend bool operator==(const GridPoint&, const GridPoint&) = default;
};

struct Start {
  std::uint32_t day = 0;
  std::uint32_t period = 0;
  std::uint32_t cost = 0;  // avoided slots the start hits
};

struct Session {
  std::uint32_t activity = 0;
  std::uint32_t block = 0;
  std::uint32_t duration = 1;
  bool different_day = false;      // not on a day of the activity's earlier blocks
  bool adjacent_same_day = false;  // right before or after the activity's previous block
  std::vector<std::uint32_t> teachers;
  std::vector<std::uint32_t> sets;  // own sets, each group followed by its member classes
  std::optional<std::string> group;
  std::optional<GridPoint> lock;
  std::vector<Start> starts;  // inside the grid; a lock's start may not be
  std::vector<std::uint32_t> rooms;
  std::uint32_t wanted = 0;  // leading `rooms` that are the activity's own; 0: needs no room
  std::optional<GridPoint> previous;
  std::optional<GridPoint> hint;
  std::optional<std::uint32_t> previous_room;
  std::vector<std::uint32_t> optional_rooms;
};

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
};

struct Room {
  std::string kind;
  std::vector<GridPoint> unavailable;
};

struct Problem {
  std::uint32_t days = 0;
  std::vector<bool> breaks;  // one per period of a day
  std::uint32_t n_teachers = 0;
  std::uint32_t n_sets = 0;
  std::vector<std::uint32_t> classes;
  std::vector<Session> sessions;
  std::vector<Room> rooms;
  std::vector<Limits> teacher_limits;
  std::vector<Limits> set_limits;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> not_same_day;  // activity positions
  bool same_class_once_per_day = false;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> consecutive_days_teacher;
  bool minimal_change = false;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> min_gaps_teacher;

  std::uint32_t periods() const { return static_cast<std::uint32_t>(breaks.size()); }
};

// The problem file's text. A failure names what is wrong, in English, for the log; the user is
// told only that the problem could not be read.
Result<Problem> read_problem(std::string_view text);

}  // namespace vorne::solver
