/*
 * Turns the JSON text of a problem into a Problem, or into an Error that names the first thing
 * wrong. Reader keeps that first failure while its helpers hand back neutral values (null, 0,
 * false, empty), so the reading code runs straight on and read_problem tests for failure before it
 * returns a problem. The order of reading matters: the grid, the counts and the rooms come before
 * the sessions, because SessionReader checks teacher, set and room positions and the starts
 * against them.
 */
#include "solver/problem.hpp"

#include <limits>
#include <string>

#include "json/json.hpp"

namespace vorne::solver {
namespace {

// The grid's periods are held as bits of one 64-bit word per day.
constexpr std::uint64_t kMostPeriods = 64;
constexpr std::uint64_t kMostDays = 64;
// Values up to this bound keep their value in the casts to 32 bits; unsigned_of refuses larger
// ones when this is its limit.
constexpr std::uint64_t kMostPositions = std::numeric_limits<std::uint32_t>::max();

// Reads one JSON value into a field; the first failure keeps its text and stops every later read.
class Reader {
 public:
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

  void fail(const std::string& where, const std::string& what) {
    if (error_.empty()) error_ = where + ": " + what;
  }

  // The key must be present, but its value may be JSON null, which comes back as a value. A
  // nullptr means the failure is already recorded; helpers that take a pointer accept it and add
  // no failure.
  const json::Value* member(const json::Value& object, std::string_view key,
                            const std::string& where) {
    if (object.as_object() == nullptr) {
      fail(where, "expected an object");
      return nullptr;
    }
    const json::Value* found = object.find(key);
    if (found == nullptr) fail(where, "missing key `" + std::string(key) + "`");
    return found;
  }

  // `most` is inclusive: with 64 as the limit, 64 passes and 65 fails with "65 is above 64". The 0
  // returned on failure is a placeholder, told from a real 0 by failed().
  std::uint64_t unsigned_of(const json::Value* value, const std::string& where,
                            std::uint64_t most = std::numeric_limits<std::uint64_t>::max()) {
    if (value == nullptr) return 0;
    const std::uint64_t* number = value->as_unsigned();
    if (number == nullptr) {
      fail(where, "expected a whole number");
      return 0;
    }
    if (*number > most) {
      fail(where, std::to_string(*number) + " is above " + std::to_string(most));
      return 0;
    }
    return *number;
  }

  // `count` is exclusive: with a count of 3, positions 0 to 2 pass and 3 fails; with 0, every
  // position fails.
  std::uint32_t position_of(const json::Value* value, const std::string& where,
                            std::uint64_t count) {
    if (value == nullptr) return 0;
    const std::uint64_t position = unsigned_of(value, where);
    // Compared as a 64-bit value, since after the cast a huge number could wrap round to a small,
    // valid position. Once a failure is recorded the check is skipped, as the problem will be
    // refused anyway.
    if (!failed() && position >= count) {
      fail(where, "position " + std::to_string(position) + " out of " + std::to_string(count));
    }
    return static_cast<std::uint32_t>(position);
  }

  bool boolean_of(const json::Value* value, const std::string& where) {
    if (value == nullptr) return false;
    const bool* flag = value->as_boolean();
    if (flag == nullptr) {
      fail(where, "expected true or false");
      return false;
    }
    return *flag;
  }

  const json::Array* array_of(const json::Value* value, const std::string& where) {
    if (value == nullptr) return nullptr;
    const json::Array* array = value->as_array();
    if (array == nullptr) fail(where, "expected an array");
    return array;
  }

  const json::Array* tuple_of(const json::Value& value, std::size_t size,
                              const std::string& where) {
    const json::Array* array = value.as_array();
    if (array == nullptr || array->size() != size) {
      fail(where, "expected an array of " + std::to_string(size) + " numbers");
      return nullptr;
    }
    return array;
  }

  // JSON null means no point and is no failure. The coordinates are not compared with the grid, so
  // a caller may get a point outside it.
  std::optional<GridPoint> point_of(const json::Value* value, const std::string& where) {
    if (value == nullptr || value->is_null()) return std::nullopt;
    const json::Array* pair = tuple_of(*value, 2, where);
    if (pair == nullptr) return std::nullopt;
    return GridPoint{unsigned_of(&(*pair)[0], where), unsigned_of(&(*pair)[1], where)};
  }

  std::vector<std::uint32_t> positions_of(const json::Value* value, const std::string& where,
                                          std::uint64_t count) {
    std::vector<std::uint32_t> positions;
    const json::Array* array = array_of(value, where);
    if (array == nullptr) return positions;
    positions.reserve(array->size());
    for (const json::Value& element : *array)
      positions.push_back(position_of(&element, where, count));
    return positions;
  }

  // The two halves are checked differently: the first must be below `first_count`, the second need
  // only fit in 32 bits. With a `first_count` of 3, [2, 40] is accepted and [3, 1] is refused.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs_of(const json::Value* value,
                                                                const std::string& where,
                                                                std::uint64_t first_count) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    const json::Array* array = array_of(value, where);
    if (array == nullptr) return pairs;
    for (const json::Value& element : *array) {
      const json::Array* pair = tuple_of(element, 2, where);
      if (pair == nullptr) break;
      pairs.emplace_back(
          position_of(&(*pair)[0], where, first_count),
          static_cast<std::uint32_t>(unsigned_of(&(*pair)[1], where, kMostPositions)));
    }
    return pairs;
  }

  // Null means no limit, which differs from a limit of 0, so the optional keeps the two apart.
  std::optional<std::uint32_t> limit_of(const json::Value* value, const std::string& where) {
    if (value == nullptr || value->is_null()) return std::nullopt;
    return static_cast<std::uint32_t>(unsigned_of(value, where, kMostPositions));
  }

 private:
  std::string error_;
};

// Each key must be there, with null for a limit that is not set. The path grows with the key, so
// an error reads like "teacher_rules[2].max_days: expected a whole number".
Limits read_limits(Reader& reader, const json::Value& value, const std::string& where) {
  Limits limits;
  const auto limit = [&](std::string_view key) {
    return reader.limit_of(reader.member(value, key, where), where + "." + std::string(key));
  };
  limits.max_per_day = limit("max_per_day");
  limits.min_per_day = limit("min_per_day");
  limits.max_days = limit("max_days");
  limits.max_consecutive = limit("max_consecutive");
  limits.max_holes = limit("max_holes");
  limits.soft_max_per_day = limit("soft_max_per_day");
  limits.soft_min_per_day = limit("soft_min_per_day");
  limits.soft_max_days = limit("soft_max_days");
  limits.soft_max_holes = limit("soft_max_holes");
  return limits;
}

std::vector<Limits> read_limit_list(Reader& reader, const json::Value& root, std::string_view key,
                                    std::uint64_t count) {
  std::vector<Limits> list;
  const std::string where(key);
  const json::Array* array = reader.array_of(reader.member(root, key, "problem"), where);
  if (array == nullptr) return list;
  // The entries carry no position of their own, only their place in the array, so the length must
  // equal the count: with 3 teachers, 2 entries are refused.
  if (array->size() != count) {
    reader.fail(where, "expected " + std::to_string(count) + " entries");
    return list;
  }
  for (std::size_t index = 0; index < array->size(); ++index) {
    list.push_back(read_limits(reader, (*array)[index], where + "[" + std::to_string(index) + "]"));
  }
  return list;
}

// Holds references, so the reader and the problem must outlive it. The problem's grid, n_teachers
// and n_sets must be filled before read() is called, and the number of rooms is fixed at
// construction.
class SessionReader {
 public:
  SessionReader(Reader& reader, const Problem& problem, std::uint64_t room_count)
      : reader_(reader), problem_(problem), room_count_(room_count) {}

  Session read(const json::Value& value, std::size_t index) {
    const std::string where = "occurrences[" + std::to_string(index) + "]";
    const auto field = [&](std::string_view key) { return reader_.member(value, key, where); };
    Session session;
    session.activity = static_cast<std::uint32_t>(
        reader_.unsigned_of(field("activity"), where + ".activity", kMostPositions));
    session.block = static_cast<std::uint32_t>(
        reader_.unsigned_of(field("block"), where + ".block", kMostPositions));
    session.duration = static_cast<std::uint32_t>(
        reader_.unsigned_of(field("duration"), where + ".duration", kMostPositions));
    // A duration of 0 is taken as 1 rather than refused, so a session that is kept lasts at least
    // 1.
    if (session.duration == 0) session.duration = 1;
    session.different_day = reader_.boolean_of(field("different_day"), where);
    session.adjacent_same_day = reader_.boolean_of(field("adjacent_same_day"), where);
    session.teachers =
        reader_.positions_of(field("teachers"), where + ".teachers", problem_.n_teachers);
    session.sets = reader_.positions_of(field("sets"), where + ".sets", problem_.n_sets);
    if (const json::Value* group = field("group"); group != nullptr && !group->is_null()) {
      if (const std::string* text = group->as_string()) {
        session.group = *text;
      } else {
        reader_.fail(where + ".group", "expected a string or null");
      }
    }
    session.lock = reader_.point_of(field("lock"), where + ".lock");
    read_starts(field("starts"), where + ".starts", session);
    session.rooms = reader_.positions_of(field("rooms"), where + ".rooms", room_count_);
    // The rooms are read first because their number is the inclusive limit here: with 2 rooms
    // listed, 2 may be wanted and 3 is refused.
    session.wanted = static_cast<std::uint32_t>(
        reader_.unsigned_of(field("wanted"), where + ".wanted", session.rooms.size()));
    session.previous = reader_.point_of(field("previous"), where + ".previous");
    session.hint = reader_.point_of(field("hint"), where + ".hint");
    if (const json::Value* room = field("previous_room"); room != nullptr && !room->is_null()) {
      session.previous_room = reader_.position_of(room, where + ".previous_room", room_count_);
    }
    session.optional_rooms =
        reader_.positions_of(field("optional_rooms"), where + ".optional_rooms", room_count_);
    return session;
  }

 private:
  // Starts outside the grid can never be taken and are dropped; a lock keeps its own start.
  void read_starts(const json::Value* value, const std::string& where, Session& session) {
    const json::Array* starts = reader_.array_of(value, where);
    if (starts == nullptr) return;
    for (const json::Value& element : *starts) {
      const json::Array* triple = reader_.tuple_of(element, 3, where);
      if (triple == nullptr) return;
      const std::uint64_t day = reader_.unsigned_of(&(*triple)[0], where);
      const std::uint64_t period = reader_.unsigned_of(&(*triple)[1], where);
      // The cost is read before the grid check, so a malformed cost fails the problem even when
      // its start would have been dropped.
      const auto cost =
          static_cast<std::uint32_t>(reader_.unsigned_of(&(*triple)[2], where, kMostPositions));
      // With 5 days and periods() at 8, [4, 7, 0] is kept while [5, 0, 0] and [0, 8, 0] are
      // dropped without an error. Both tests use the 64-bit values, before they are narrowed.
      if (day >= problem_.days || period >= problem_.periods()) continue;
      session.starts.push_back(
          {static_cast<std::uint32_t>(day), static_cast<std::uint32_t>(period), cost});
    }
  }

  Reader& reader_;
  const Problem& problem_;
  std::uint64_t room_count_;
};

// A room's place in this array is the position by which sessions name it, so no entry may be
// skipped: even one with a fault is pushed, and the recorded failure then refuses the whole
// problem.
void read_rooms(Reader& reader, const json::Value& root, Problem& problem) {
  const json::Array* rooms = reader.array_of(reader.member(root, "rooms", "problem"), "rooms");
  if (rooms == nullptr) return;
  for (std::size_t index = 0; index < rooms->size(); ++index) {
    const std::string where = "rooms[" + std::to_string(index) + "]";
    const json::Value& value = (*rooms)[index];
    Room room;
    if (const json::Value* kind = reader.member(value, "kind", where)) {
      if (const std::string* text = kind->as_string()) {
        room.kind = *text;
      } else {
        reader.fail(where + ".kind", "expected a string");
      }
    }
    const json::Array* slots =
        reader.array_of(reader.member(value, "unavailable", where), where + ".unavailable");
    if (slots != nullptr) {
      for (const json::Value& slot : *slots) {
        // A null slot gives no point and is passed over without an error; a slot of another wrong
        // shape fails.
        if (auto point = reader.point_of(&slot, where + ".unavailable")) {
          room.unavailable.push_back(*point);
        }
      }
    }
    problem.rooms.push_back(std::move(room));
  }
}

void read_grid(Reader& reader, const json::Value& root, Problem& problem) {
  problem.days = static_cast<std::uint32_t>(
      reader.unsigned_of(reader.member(root, "days", "problem"), "days", kMostDays));
  const json::Array* breaks = reader.array_of(reader.member(root, "breaks", "problem"), "breaks");
  if (breaks == nullptr) return;
  // There is one flag per period, so the array's length is the number of periods in a day: 64 fill
  // the day's word exactly and 65 would not fit.
  if (breaks->size() > kMostPeriods) {
    reader.fail("breaks", "more than " + std::to_string(kMostPeriods) + " periods");
    return;
  }
  for (const json::Value& flag : *breaks)
    problem.breaks.push_back(reader.boolean_of(&flag, "breaks"));
}

}  // namespace

// Malformed JSON returns at once with the parser's error; faults in the content are kept in the
// reader and returned at the end.
Result<Problem> read_problem(std::string_view text) {
  Result<json::Value> parsed = json::parse_value(text);
  if (!parsed.ok()) return parsed.error();
  const json::Value& root = parsed.value();
  Reader reader;
  Problem problem;
  const auto field = [&](std::string_view key) { return reader.member(root, key, "problem"); };
  read_grid(reader, root, problem);
  problem.n_teachers = static_cast<std::uint32_t>(
      reader.unsigned_of(field("n_teachers"), "n_teachers", kMostPositions));
  problem.n_sets =
      static_cast<std::uint32_t>(reader.unsigned_of(field("n_sets"), "n_sets", kMostPositions));
  problem.classes = reader.positions_of(field("classes"), "classes", problem.n_sets);
  read_rooms(reader, root, problem);
  if (const json::Array* sessions = reader.array_of(field("occurrences"), "occurrences")) {
    SessionReader session_reader(reader, problem, problem.rooms.size());
    problem.sessions.reserve(sessions->size());
    for (std::size_t index = 0; index < sessions->size() && !reader.failed(); ++index) {
      problem.sessions.push_back(session_reader.read((*sessions)[index], index));
    }
  }
  problem.teacher_limits = read_limit_list(reader, root, "teacher_rules", problem.n_teachers);
  problem.set_limits = read_limit_list(reader, root, "set_rules", problem.n_sets);
  // An activity without sessions may still be named by a rule; it then binds nothing.
  problem.not_same_day = reader.pairs_of(field("not_same_day"), "not_same_day", kMostPositions);
  problem.same_class_once_per_day =
      reader.boolean_of(field("same_class_once_per_day"), "same_class_once_per_day");
  problem.consecutive_days_teacher = reader.pairs_of(
      field("consecutive_days_teacher"), "consecutive_days_teacher", problem.n_teachers);
  problem.minimal_change = reader.boolean_of(field("minimal_change"), "minimal_change");
  // Written by the application after the other keys; an older writer leaves it out.
  if (const json::Value* gaps = root.find("min_gaps_teacher")) {
    // Looked up with find() and not member(), so an absent key is no failure; when present, it is
    // checked like the other teacher pairs.
    problem.min_gaps_teacher = reader.pairs_of(gaps, "min_gaps_teacher", problem.n_teachers);
  }
  // Up to here the problem may hold placeholders or stop short in its sessions, so it must not be
  // handed out once the reader has failed.
  if (reader.failed()) return Error{reader.error()};
  return problem;
}

}  // namespace vorne::solver
