/*
 * Answers two questions about the last generated timetable by walking its placements and resolving
 * their ids through indexes built for that one call. The first reading keeps the placements that
 * match the asked class, teacher or room, turns them into lines and sorts them. The second works
 * by exclusion: it gathers the ids of the rooms in use at a slot, then lists the others. Both read
 * their parameters before building the indexes, so a missing one ends the call early with an
 * error.
 */
#include "assistant/timetable_readings.hpp"

#include <algorithm>
#include <string>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "assistant/lookup_maps.hpp"
#include "assistant/period_times.hpp"
#include "assistant/reading_answers.hpp"
#include "assistant/reading_parameters.hpp"

namespace vorne::assistant {
namespace {

// Keeps the slot as numbers next to the finished line, because the text alone would sort period 10
// before period 2.
struct Entry {
  std::uint64_t day = 0;
  std::uint64_t period = 0;
  std::string line;
};

// The decimal text of n + 1 for any 64-bit n.
std::string one_more(std::uint64_t n) {
  // Working on the digits avoids the wrap to 0 that n + 1 would give for the largest 64-bit value.
  std::string digits = std::to_string(n);
  for (std::size_t at = digits.size(); at-- > 0;) {
    // The carry runs from the right: "199" turns its two 9s into 0 and its 1 into 2, giving "200".
    if (digits[at] != '9') {
      ++digits[at];
      return digits;
    }
    digits[at] = '0';
  }
  // Reached only when all the digits were 9: "99" has become "00" and gets its leading 1, "100".
  return "1" + digits;
}

// Stored days count from 0 and the fallback counts from 1: day 7 in a grid of five days reads
// "Jour 8".
std::string day_label(const model::TimeGrid& grid, std::uint64_t day) {
  return day < grid.days.size() ? grid.days[day] : "Jour " + one_more(day);
}

// The block's periods as the timetable shows them: a stored 0, or a block the activity lacks,
// shows one period.
std::uint64_t shown_periods(const model::Activity& activity, std::uint64_t block_index) {
  if (block_index >= activity.blocks.size()) return 1;
  // The result is at least 1, which when_text relies on when it subtracts 1 from it.
  return std::max<std::uint64_t>(1, activity.blocks[block_index].duration);
}

// "Lundi 9h-11h" when both ends' labels carry times, else "Lundi 9h-10h" (the start's label as
// stored) or "Lundi ?" past the grid.
std::string when_text(const model::TimeGrid& grid, const model::PlacedActivity& placed,
                      std::uint64_t periods) {
  const std::string day = day_label(grid, placed.start.day);
  const std::uint64_t first = placed.start.period;
  const std::uint64_t count = grid.periods.size();
  // Checks that the last period is still in the grid without computing first + periods, which
  // could overflow. With 8 periods and a start at 6, a block of 2 passes (1 < 2) and ends at index
  // 7; a block of 3 does not (2 < 2 is false) and falls back to the start's label.
  if (first < count && periods - 1 < count - first) {
    const auto start = read_period_times(grid.periods[first].label);
    const auto end = read_period_times(grid.periods[first + periods - 1].label);
    // Start comes from the first label and end from the last: "9h-10h" and "10h-11h" give
    // "9h-11h".
    if (start && end) return day + ' ' + clock_text(start->start) + '-' + clock_text(end->end);
  }
  return day + ' ' + (first < count ? grid.periods[first].label : "?");
}

// The prefix carries the ids and zero-based indexes as stored, and the rest is for people: "a1#0
// j0p1" is block 0 of a1 on day 0, period 1.
std::string session_line(const LookupMaps& maps, const model::PlacedActivity& placed,
                         const model::Activity& activity) {
  // An unknown subject leaves its column empty, so the number of columns stays the same.
  const model::Subject* subject = find_record(maps.subjects, activity.subject_id);
  // A placement without a room and one whose room id is unknown both end as null and are shown as
  // "-".
  const model::Room* room = placed.room_id ? find_record(maps.rooms, *placed.room_id) : nullptr;
  std::string line = activity.id + '#' + std::to_string(placed.block_index) + " j" +
                     std::to_string(placed.start.day) + 'p' + std::to_string(placed.start.period) +
                     ' ';
  line += when_text(maps.project.time_grid, placed, shown_periods(activity, placed.block_index));
  line += " | " + (subject ? subject->name : std::string());
  line += " | " + join_class_names(maps, activity.student_set_ids);
  line += " | " + join_teacher_names(maps, activity.teacher_ids);
  line += " | " + (room ? room->name : std::string("-"));
  return line;
}

// A session of a set concerns the class "id" when the set is the class, a group that gathers it,
// or one of its own subgroups.
bool concerns_class(const LookupMaps& maps, const model::Activity& activity,
                    const std::string& id) {
  // One matching set is enough. If the class 5e B is asked for, an activity held by a group that
  // lists 5e B among its members matches, even when 5e B is not in the activity's own sets.
  return std::any_of(
      activity.student_set_ids.begin(), activity.student_set_ids.end(),
      [&](const std::string& set_id) {
        if (set_id == id) return true;
        const model::StudentSet* set = find_record(maps.student_sets, set_id);
        // Past this point the set's record is needed; an unknown set can match by its own id only.
        if (set == nullptr) return false;
        const auto& members = set->member_class_ids;
        if (std::find(members.begin(), members.end(), id) != members.end()) return true;
        // Looks one level up only: the parent itself must be the class asked for.
        return set->level == model::StudentSetLevel::Subgroup && set->parent_id == id;
      });
}


}  // namespace

Result<json::Value> read_timetable(const model::Institution& project, const json::Value& args) {
  const std::optional<std::string> type = text_parameter(args, "type");
  if (!type) return Error{missing_parameter("type")};
  const std::optional<std::string> id = text_parameter(args, "id");
  if (!id) return Error{missing_parameter("id")};
  const LookupMaps maps = build_lookup_maps(project);
  std::vector<Entry> entries;
  // Without a generation there is nothing to list and the answer is an empty array, not an error.
  if (project.last_generation) {
    for (const model::PlacedActivity& placed : project.last_generation->placements) {
      const model::Activity* activity = find_record(maps.activities, placed.activity_id);
      // A placement may name an activity that the project does not hold; it has no subject,
      // classes or teachers to show and is skipped.
      if (activity == nullptr) continue;
      bool matches = false;
      if (*type == "classe") {
        matches = concerns_class(maps, *activity, *id);
      } else if (*type == "enseignant") {
        const auto& teachers = activity->teacher_ids;
        matches = std::find(teachers.begin(), teachers.end(), *id) != teachers.end();
      } else if (*type == "salle") {
        // A placement without a room does not match, as an empty optional is unequal to any text.
        matches = placed.room_id == *id;
      } else {
        return Error{"type inconnu « " + *type + " » : classe, enseignant ou salle"};
      }
      if (matches) {
        entries.push_back({placed.start.day, placed.start.period,
                           session_line(maps, placed, *activity)});
      }
    }
  }
  // The line is the last key so that sessions at one slot come in the same order on every run,
  // which std::sort would not promise for equal keys. It compares bytes, so "a10#0" comes before
  // "a2#0".
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return std::tie(a.day, a.period, a.line) < std::tie(b.day, b.period, b.line);
  });
  std::vector<std::string> lines;
  // The entries are not used again, so their text is moved out rather than copied.
  for (Entry& entry : entries) lines.push_back(std::move(entry.line));
  return text_array(std::move(lines));
}

// A room counts as taken for one of two reasons, a placement that covers the slot or a hard rule
// that names it; both feed the same set of ids.
Result<json::Value> read_free_rooms(const model::Institution& project, const json::Value& args) {
  const std::optional<std::uint64_t> day = whole_number_parameter(args, "day");
  if (!day) return Error{missing_parameter("day")};
  const std::optional<std::uint64_t> period = whole_number_parameter(args, "period");
  if (!period) return Error{missing_parameter("period")};
  const LookupMaps maps = build_lookup_maps(project);
  // Views of ids owned by the project, which stays unchanged during the call; a room found twice
  // is held once.
  std::unordered_set<std::string_view> in_use;
  if (project.last_generation) {
    for (const model::PlacedActivity& placed : project.last_generation->placements) {
      if (!placed.room_id) continue;
      const model::Activity* activity = find_record(maps.activities, placed.activity_id);
      if (activity == nullptr) continue;
      // Here a stored 0 stays 0: such a block covers no period.
      const std::uint64_t periods = placed.block_index < activity->blocks.size()
                                        ? activity->blocks[placed.block_index].duration
                                        : 1;
      // The names bind in the member order of the slot, day then period.
      const auto [start_day, start_period] = placed.start;
      // The test start_period <= *period must come first, or the unsigned subtraction would wrap.
      // A block of 3 periods from period 2 covers 2, 3 and 4: 4 - 2 is below 3, while 5 - 2 is
      // not.
      if (start_day == *day && start_period <= *period && *period - start_period < periods) {
        in_use.insert(*placed.room_id);
      }
    }
  }
  for (const model::Constraint& rule : project.constraints) {
    const auto* unavailable = std::get_if<model::RoomNotAvailable>(&rule.kind);
    // Soft rules and rules of other kinds do not take a room away.
    if (!rule.is_hard || unavailable == nullptr) continue;
    const model::TimeSlot asked{*day, *period};
    if (std::find(unavailable->slots.begin(), unavailable->slots.end(), asked) !=
        unavailable->slots.end()) {
      in_use.insert(unavailable->room_id);
    }
  }
  std::vector<std::string> free;
  for (const model::Room& room : project.rooms) {
    // Rooms are told apart by id but answered by name, so two free rooms of the same name give two
    // entries.
    if (!in_use.contains(room.id)) free.push_back(room.name);
  }
  return text_array(std::move(free));
}

}  // namespace vorne::assistant
