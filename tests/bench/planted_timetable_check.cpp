/*
 * Checks a planted timetable against its project and returns the faults as text, carrying on after
 * each one. The references and the number of plantings are checked first on the raw input; view_of
 * then joins planted blocks to their activities and builds day tables by teacher and student set.
 * The grid, room, shift, occupancy, block and rule checks read that view. It points into the
 * project, which must stay alive and unchanged while the view is in use.
 */
#include "planted_timetable_check.hpp"

#include <algorithm>
#include <optional>
#include <tuple>
#include <variant>

namespace vorne::bench::testing {
namespace {

std::string slot_text(std::uint64_t day, std::uint64_t period) {
  return "(" + std::to_string(day) + ", " + std::to_string(period) + ")";
}

std::string session_text(const Session& s) {
  return s.activity->id + " block " + std::to_string(s.block) + " at " + slot_text(s.day, s.period);
}

// Returns a pointer into the project, or null for an unknown id; callers skip null, as
// dangling_references already reports such ids.
const model::StudentSet* find_set(const model::Institution& project, const std::string& id) {
  for (const model::StudentSet& set : project.student_sets) {
    if (set.id == id) return &set;
  }
  return nullptr;
}

// A lesson for a group also occupies its member classes, so a group lesson and a class lesson at
// the same time are seen as a clash. This goes one way: a lesson for a class does not add the
// groups it belongs to.
std::vector<std::string> occupied_sets(const model::Institution& project,
                                       const model::Activity& activity) {
  std::vector<std::string> sets;
  for (const std::string& id : activity.student_set_ids) {
    sets.push_back(id);
    const model::StudentSet* set = find_set(project, id);
    if (set && set->level == model::StudentSetLevel::Group) {
      sets.insert(sets.end(), set->member_class_ids.begin(), set->member_class_ids.end());
    }
  }
  return sets;
}

// The grid: inside the week, not past the day, never on a break.
void check_fits(const TimetableView& view, const Session& s, Faults& faults) {
  const model::TimeGrid& grid = view.project->time_grid;
  if (s.day >= grid.days.size() || s.period + s.duration > grid.periods.size()) {
    faults.push_back(session_text(s) + " runs outside the grid");
    // A session outside the grid gets this one fault, and its periods are not tested for breaks.
    return;
  }
  for (std::uint64_t p = s.period; p < s.period + s.duration; ++p) {
    if (view.breaks.count(p) != 0) faults.push_back(session_text(s) + " covers a break");
  }
}

// A session takes one of its activity's rooms, or none when the activity names none.
void check_room(const Session& s, Faults& faults) {
  const model::Activity& a = *s.activity;
  // A fixed room takes precedence: when room_id is set, the preferred list is not consulted. When
  // neither is given, the session's room must be empty.
  const bool names_rooms = a.room_id || !a.preferred_room_ids.empty();
  const bool allowed = !names_rooms ? s.room.empty()
                       : a.room_id
                           ? *a.room_id == s.room
                           : std::find(a.preferred_room_ids.begin(), a.preferred_room_ids.end(),
                                       s.room) != a.preferred_room_ids.end();
  if (!allowed)
    faults.push_back(session_text(s) + " is in room " + s.room + ", not one of its own");
}

// Nobody in two places at once; a student set is shared only by the activities of one group.
void check_occupancy(const TimetableView& view, Faults& faults) {
  const model::TimeGrid& grid = view.project->time_grid;
  for (std::uint64_t day = 0; day < grid.days.size(); ++day) {
    for (std::uint64_t period = 0; period < grid.periods.size(); ++period) {
      std::map<std::string, int> teachers, rooms;
      std::map<std::string, std::vector<std::optional<std::string>>> sets;
      for (const Session& s : view.sessions) {
        // Works slot by slot, so two lessons that overlap for two periods are reported once for
        // each period.
        if (!s.covers(day, period)) continue;
        for (const std::string& t : s.activity->teacher_ids) ++teachers[t];
        if (!s.room.empty()) ++rooms[s.room];
        for (const std::string& set : s.occupied_sets)
          sets[set].push_back(s.activity->option_group_id);
      }
      const std::string where = " at " + slot_text(day, period);
      for (const auto& [id, count] : teachers) {
        if (count > 1) faults.push_back("teacher " + id + " teaches twice" + where);
      }
      for (const auto& [id, count] : rooms) {
        if (count > 1) faults.push_back("room " + id + " is used twice" + where);
      }
      for (const auto& [id, groups] : sets) {
        // Lessons may share a set when all carry the same option group: {g1, g1} passes, while
        // {g1, g2} and {g1, none} are faults. front() is valid because an entry is created just
        // when a lesson is pushed into it.
        const bool one_group = groups.front().has_value() &&
                               std::all_of(groups.begin(), groups.end(),
                                           [&](const auto& g) { return g == groups.front(); });
        if (groups.size() > 1 && !one_group) {
          faults.push_back("student set " + id + " is taught twice" + where);
        }
      }
    }
  }
}

void check_vacations(const TimetableView& view, const Session& s, Faults& faults) {
  for (const std::string& id : s.occupied_sets) {
    const model::StudentSet* set = find_set(*view.project, id);
    if (!set || !set->vacation_id) continue;
    for (const model::Vacation& vacation : view.project->vacations) {
      // A vacation without allowed slots sets no limit. Otherwise each period of the session must
      // be listed, not just its start.
      if (vacation.id != *set->vacation_id || vacation.allowed_slots.empty()) continue;
      for (std::uint64_t p = s.period; p < s.period + s.duration; ++p) {
        const model::TimeSlot slot{s.day, p};
        if (std::find(vacation.allowed_slots.begin(), vacation.allowed_slots.end(), slot) ==
            vacation.allowed_slots.end()) {
          faults.push_back(session_text(s) + " is outside the shift of " + id);
        }
      }
    }
  }
}

// Returns the first session of that block, or null when it was not planted; check_complete reports
// the missing block.
const Session* find_session(const TimetableView& view, const std::string& activity,
                            std::uint64_t block) {
  for (const Session& s : view.sessions) {
    if (s.activity->id == activity && s.block == block) return &s;
  }
  return nullptr;
}

// Block relations, locks and option groups.
void check_blocks(const TimetableView& view, Faults& faults) {
  for (const Session& s : view.sessions) {
    // The index is in range because view_of makes no session for a block number past the end of
    // the activity's blocks.
    const model::ActivityBlock& block = s.activity->blocks[s.block];
    if (block.locked_slot &&
        (block.locked_slot->day != s.day || block.locked_slot->period != s.period)) {
      faults.push_back(session_text(s) + " is not at its locked slot");
    }
    // DifferentDay is tested against each earlier block, not just the one before: if block 2 has
    // it, sharing a day with block 0 is a fault even when block 1 lies between.
    for (std::uint64_t earlier = 0; earlier < s.block; ++earlier) {
      const Session* other = find_session(view, s.activity->id, earlier);
      if (other && block.relation == model::BlockRelation::DifferentDay && other->day == s.day) {
        faults.push_back(session_text(s) + " shares its day with block " + std::to_string(earlier));
      }
    }
    if (s.activity->option_group_id) {
      for (const model::Activity& partner : view.project->activities) {
        if (partner.option_group_id != s.activity->option_group_id) continue;
        // Activities of one option group run in parallel, block by block: block 1 of each must
        // start at the same day and period. A partner with fewer blocks has no twin for the later
        // ones, which is also a fault.
        const Session* twin = find_session(view, partner.id, s.block);
        if (!twin || twin->day != s.day || twin->period != s.period) {
          faults.push_back(session_text(s) + " is not with " + partner.id + " of its group");
        }
      }
    }
  }
}

void check_complete(const model::Institution& project, const std::vector<PlantedBlock>& planted,
                    Faults& faults) {
  std::map<std::pair<std::string, std::uint64_t>, int> seen;
  for (const PlantedBlock& block : planted) ++seen[{block.activity_id, block.block_index}];
  std::size_t expected = 0;
  for (const model::Activity& activity : project.activities) {
    expected += activity.blocks.size();
    for (std::uint64_t block = 0; block < activity.blocks.size(); ++block) {
      // Each block must be planted exactly once. operator[] adds a zero for a block that was never
      // planted, so it is reported as planted 0 times.
      if (seen[{activity.id, block}] != 1) {
        faults.push_back(activity.id + " block " + std::to_string(block) + " is planted " +
                         std::to_string(seen[{activity.id, block}]) + " times");
      }
    }
  }
  // Catches entries that the loop above cannot see: with three blocks each planted once, a fourth
  // entry for an unknown activity makes 4 against 3.
  if (planted.size() != expected) faults.push_back("planted sessions that name no block");
}

}  // namespace

TimetableView view_of(const model::Institution& project, const std::vector<PlantedBlock>& planted) {
  TimetableView view;
  view.project = &project;
  for (std::uint64_t p = 0; p < project.time_grid.periods.size(); ++p) {
    if (project.time_grid.periods[p].is_break) view.breaks.insert(p);
  }
  for (const PlantedBlock& block : planted) {
    for (const model::Activity& activity : project.activities) {
      // Entries with an unknown activity or block number yield no session; check_complete works on
      // the planted list itself for that reason.
      if (activity.id != block.activity_id || block.block_index >= activity.blocks.size()) continue;
      const std::uint64_t duration =
          std::max<std::uint64_t>(1, activity.blocks[block.block_index].duration);
      Session s{&activity,
                block.block_index,
                block.day,
                block.period,
                duration,
                block.room_id,
                occupied_sets(project, activity)};
      for (const std::string& t : activity.teacher_ids) {
        view.teacher_days[t][s.day].push_back({s.period, s.period + duration});
      }
      for (const std::string& set : s.occupied_sets) {
        view.set_days[set][s.day].push_back({s.period, s.period + duration});
      }
      // named_days holds just the sets the activity lists, while set_days also has the classes
      // behind a group; the rules on minimum hours and holes compare both.
      for (const std::string& set : activity.student_set_ids) {
        view.named_days[set][s.day].push_back({s.period, s.period + duration});
      }
      // The move comes last because the tables above still read s.
      view.sessions.push_back(std::move(s));
    }
  }
  return view;
}

Faults planted_timetable_faults(const model::Institution& project,
                                const std::vector<PlantedBlock>& planted) {
  // A bad reference does not stop the run: the later checks go on and add their faults after
  // these.
  Faults faults = dangling_references(project);
  check_complete(project, planted, faults);
  const TimetableView view = view_of(project, planted);
  for (const Session& s : view.sessions) {
    check_fits(view, s, faults);
    check_room(s, faults);
    check_vacations(view, s, faults);
  }
  check_occupancy(view, faults);
  check_blocks(view, faults);
  const Faults rules = rule_faults(view);
  faults.insert(faults.end(), rules.begin(), rules.end());
  return faults;
}

}  // namespace vorne::bench::testing
