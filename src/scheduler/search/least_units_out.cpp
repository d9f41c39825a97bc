#include "scheduler/search/least_units_out.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "scheduler/model/feasibility.hpp"

namespace vorne::scheduler {
namespace {

bool has_start(const SearchFacts& facts, const SchedulingModel& model, std::size_t unit) {
  const DayMask* starts = &facts.starts[unit * model.days()];
  return std::any_of(starts, starts + model.days(), [](DayMask day) { return day != 0; });
}

// A unit of one unlocked session: an option group's block may stand in part, a lock where it is.
bool single_free_session(const SearchFacts& facts, std::size_t unit) {
  return !facts.units.fixed[unit] && facts.units.members[unit].size() == 1;
}

struct PersonUnit {
  std::uint32_t unit = 0;
  std::uint32_t duration = 1;
  // Blocks of one activity that takes one block a day share a key; any other unit has its own.
  std::uint64_t day_key = 0;
  std::vector<DayMask> starts;  // [day]: where her session of the unit may start
};

// Where the teacher's sessions of an option group's block may start, each on its own: the block
// may stand in part, a session where it passes the cell rules though its partners do not.
std::vector<DayMask> own_starts(const SearchFacts& facts, const SchedulingModel& model,
                                std::uint32_t unit, Index teacher, std::uint32_t& duration) {
  std::vector<DayMask> starts(model.days(), 0);
  duration = ~std::uint32_t{0};
  for (std::uint32_t member : facts.units.members[unit]) {
    const Occurrence& session = facts.occurrences[member];
    const ActivityRef& activity = model.activity(session.activity_index);
    if (std::find(activity.teachers.begin(), activity.teachers.end(), teacher) ==
        activity.teachers.end()) {
      continue;
    }
    duration = std::min(duration, std::max<std::uint32_t>(session.duration, 1));
    for (std::uint64_t day = 0; day < model.days(); ++day) {
      for (std::uint64_t period = 0; period < model.cell_periods(); ++period) {
        if (cells_allow(model, activity, session.duration, day, period, activity.fixed_room,
                        activity.group)) {
          starts[day] |= DayMask{1} << period;
        }
      }
    }
  }
  return starts;
}

// The teacher's unlocked units that have a start.
std::vector<PersonUnit> startable_units(const SearchFacts& facts, const SchedulingModel& model,
                                        Index teacher) {
  std::vector<PersonUnit> units;
  for (std::uint32_t unit : facts.teacher_units[teacher]) {
    if (facts.units.fixed[unit]) continue;
    PersonUnit entry{unit, 1, (std::uint64_t{1} << 32) + unit, {}};
    if (facts.units.members[unit].size() == 1) {
      const Occurrence& session = facts.occurrences[facts.units.members[unit].front()];
      const ActivityRef& activity = model.activity(session.activity_index);
      entry.duration = std::max<std::uint32_t>(session.duration, 1);
      if (activity.later_blocks_on_other_days) entry.day_key = activity.id;
      const DayMask* starts = &facts.starts[std::size_t{unit} * model.days()];
      entry.starts.assign(starts, starts + model.days());
    } else {
      entry.starts = own_starts(facts, model, unit, teacher, entry.duration);
    }
    if (std::any_of(entry.starts.begin(), entry.starts.end(), [](DayMask d) { return d != 0; })) {
      units.push_back(std::move(entry));
    }
  }
  return units;
}

// The class's unlocked units that have a start; none when one of its lessons belongs to an option
// group, whose partners share the class's cells.
std::vector<PersonUnit> class_units(const SearchFacts& facts, const SchedulingModel& model,
                                    Index set) {
  std::vector<PersonUnit> units;
  for (std::uint32_t unit : facts.set_units[set]) {
    if (facts.units.members[unit].size() > 1) return {};
    const Occurrence& session = facts.occurrences[facts.units.members[unit].front()];
    const ActivityRef& activity = model.activity(session.activity_index);
    if (activity.group != kNone) return {};
    if (facts.units.fixed[unit] || !has_start(facts, model, unit)) continue;
    const DayMask* starts = &facts.starts[std::size_t{unit} * model.days()];
    units.push_back(
        {unit, std::max<std::uint32_t>(session.duration, 1),
         activity.later_blocks_on_other_days ? activity.id : (std::uint64_t{1} << 32) + unit,
         std::vector<DayMask>(starts, starts + model.days())});
  }
  return units;
}

// At most how many of the units can stand on the day together: no more than the cells their
// starts there cover hold, shortest first, nor than they have day keys.
std::size_t most_on_day(const SchedulingModel& model, const std::vector<PersonUnit>& units,
                        std::uint64_t day) {
  DayMask cells = 0;
  std::vector<std::uint32_t> durations;
  std::set<std::uint64_t> keys;
  for (const PersonUnit& entry : units) {
    const DayMask starts = entry.starts[day];
    if (starts == 0) continue;
    for (DayMask rest = starts; rest != 0; rest &= rest - 1) {
      cells |= model.block_mask(day, std::countr_zero(rest), entry.duration);
    }
    durations.push_back(entry.duration);
    keys.insert(entry.day_key);
  }
  std::sort(durations.begin(), durations.end());
  std::size_t fitting = 0;
  std::uint64_t used = 0;
  const auto open = static_cast<std::uint64_t>(std::popcount(cells));
  for (std::uint32_t duration : durations) {
    if (used + duration > open) break;
    used += duration;
    ++fitting;
  }
  return std::min(fitting, keys.size());
}

}  // namespace

std::size_t least_units_out(const SearchFacts& facts, const SchedulingModel& model) {
  std::size_t out = 0;
  for (std::size_t unit = 0; unit < facts.units.size(); ++unit) {
    out += single_free_session(facts, unit) && !has_start(facts, model, unit);
  }
  // Every teacher's units, then every class's; (units short, person) for those short of days.
  std::vector<std::vector<PersonUnit>> startable;
  for (Index teacher = 0; teacher < facts.teacher_units.size(); ++teacher) {
    startable.push_back(startable_units(facts, model, teacher));
  }
  for (Index set = 0; set < facts.set_units.size(); ++set) {
    startable.push_back(class_units(facts, model, set));
  }
  std::vector<std::pair<std::size_t, std::size_t>> short_people;
  for (std::size_t person = 0; person < startable.size(); ++person) {
    std::size_t most = 0;
    for (std::uint64_t day = 0; day < model.days(); ++day) {
      most += most_on_day(model, startable[person], day);
    }
    if (most < startable[person].size()) {
      short_people.emplace_back(startable[person].size() - most, person);
    }
  }
  std::sort(short_people.begin(), short_people.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  std::vector<bool> counted(facts.units.size(), false);
  for (const auto& [shortfall, person] : short_people) {
    const auto& units = startable[person];
    if (std::any_of(units.begin(), units.end(),
                    [&](const PersonUnit& entry) { return counted[entry.unit]; })) {
      continue;
    }
    for (const PersonUnit& entry : units) counted[entry.unit] = true;
    out += shortfall;
  }
  return out;
}

}  // namespace vorne::scheduler
