#include "scheduler/report/report_unplaced.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "scheduler/model/available_periods.hpp"
#include "scheduler/model/feasibility.hpp"
#include "scheduler/rooms/room_choice.hpp"

namespace vorne::scheduler {
namespace {

// The reasons, in the order that breaks ties between equal counts.
enum Row : std::size_t {
  kTeacherBusy,
  kTeacherUnavailable,
  kSubjectAvoids,
  kClassBusy,
  kClassUnavailable,
  kRoomBusy,
  kRoomUnavailable,
  kOutOfGrid,
  kRowCount
};

constexpr std::array<const char*, kRowCount> kLockTexts = {
    "l'enseignant est déjà occupé par une autre classe à ce moment",
    "l'enseignant est marqué indisponible à ce moment",
    "la matière évite ce créneau",
    "la classe a déjà cours à ce moment",
    "la classe est marquée indisponible à ce moment",
    "la salle attitrée est déjà occupée à ce moment",
    "la salle attitrée est indisponible à ce moment",
    "",  // a lock outside the grid has its own sentence
};

constexpr std::array<const char*, kRowCount> kCountLabels = {
    "l'enseignant est déjà occupé par une autre classe",
    "l'enseignant est marqué indisponible",
    "la matière évite ce créneau (préférence horaire)",
    "la classe a déjà cours à ce moment",
    "la classe est marquée indisponible",
    "la salle attitrée est déjà occupée",
    "la salle attitrée est indisponible",
    "hors grille horaire ou chevauche une pause",
};

constexpr const char* kNoPreferredRoom = "aucune salle du pool choisi n'est libre à ce moment";
constexpr const char* kOtherRule = "une autre contrainte dure bloque ce créneau précis";
constexpr std::size_t kFreeStartsShown = 3;

struct Session {
  const SchedulingModel& model;
  const ActivityRef& activity;
  std::uint32_t duration;
  Index group;
};

bool marked(const std::vector<DayMask>& per_day, std::uint64_t day, std::uint64_t period) {
  return !per_day.empty() && (per_day[day] >> period & 1) != 0;
}

bool busy(const std::vector<DayMask>& table, const SchedulingModel& model, Index who,
          std::uint64_t day, std::uint64_t period) {
  return (table[model.person_day(who, day)] >> period & 1) != 0;
}

// Held by a lesson that does not share this session's option group.
bool set_busy(const Session& s, Index set, std::uint64_t day, std::uint64_t period) {
  const Occupancy& o = s.model.occupancy();
  if (!busy(o.set_busy, s.model, set, day, period)) return false;
  return s.group == kNone || o.set_group[s.model.cell(set, day, period)] != s.group;
}

// Calls `fail(row)` for every test that fails at one covered slot, in the order of the tests.
template <class Fail>
void test_slot(const Session& s, std::uint64_t day, std::uint64_t period, Fail fail) {
  const ModelRules& rules = s.model.rules();
  const Occupancy& o = s.model.occupancy();
  const ActivityRef& a = s.activity;
  if (a.subject != kNone && marked(rules.subject_avoid[a.subject], day, period))
    fail(kSubjectAvoids);
  for (Index teacher : a.teachers) {
    if (busy(o.teacher_busy, s.model, teacher, day, period)) fail(kTeacherBusy);
    if (marked(rules.teachers[teacher].unavailable, day, period)) fail(kTeacherUnavailable);
  }
  for (Index set : a.occupied_sets) {
    if (set_busy(s, set, day, period)) fail(kClassBusy);
    if (marked(rules.student_sets[set].unavailable, day, period)) fail(kClassUnavailable);
  }
  if (a.fixed_room == kNone) return;
  if (busy(o.room_busy, s.model, a.fixed_room, day, period)) fail(kRoomBusy);
  if (marked(rules.room_unavailable[a.fixed_room], day, period)) fail(kRoomUnavailable);
}

// Preferred rooms only count for an activity without a fixed room.
bool relies_on_preferred_rooms(const ActivityRef& activity) {
  return activity.fixed_room == kNone && !activity.preferred_rooms.empty();
}

std::string slot_label(const model::TimeGrid& grid, std::uint64_t day, std::uint64_t period) {
  return grid.days[day] + " " + grid.periods[period].label;
}

bool named_slot(const model::TimeGrid& grid, std::uint64_t day, std::uint64_t period) {
  return day < grid.days.size() && period < grid.periods.size();
}

// The first reason the lock fails, or the sentence of a lock outside the grid.
std::string explain_lock(const model::TimeGrid& grid, const Session& s, model::TimeSlot lock) {
  const std::string label =
      named_slot(grid, lock.day, lock.period)
          ? slot_label(grid, lock.day, lock.period)
          : "jour " + std::to_string(lock.day) + ", période " + std::to_string(lock.period);
  const auto slots = block_slots(s.model, lock.day, lock.period, s.duration);
  if (!slots)
    return "Verrouillé sur " + label + " : ce créneau déborde de la grille horaire actuelle.";
  const char* reason = nullptr;
  for (const auto& slot : *slots) {
    test_slot(s, slot.day, slot.period, [&](Row row) {
      if (reason == nullptr) reason = kLockTexts[row];
    });
  }
  if (reason == nullptr && relies_on_preferred_rooms(s.activity) &&
      pick_preferred_room(s.model, s.activity, lock.day, lock.period, s.duration) == kNone) {
    reason = kNoPreferredRoom;
  }
  if (reason == nullptr) reason = kOtherRule;
  return "Verrouillé sur " + label + ", mais ce verrou n'a pas pu être honoré : " + reason + ".";
}

struct WeekCount {
  std::array<std::uint32_t, kRowCount> rows{};
  std::uint32_t starts_tried = 0;
  std::vector<model::TimeSlot> free_starts;
};

// Whether the session may start here now, with the room it would get.
bool free_start(const Session& s, std::uint64_t day, std::uint64_t period) {
  const Index room = pick_preferred_room(s.model, s.activity, day, period, s.duration);
  if (room == kNone && relies_on_preferred_rooms(s.activity)) return false;
  return can_place(s.model, s.activity, s.duration, day, period, room, s.group);
}

// Counts each reason that blocks one start once, however many of its periods, teachers or
// student sets (an option group's classes, a level's sub-groups) it blocks there: a count is a
// number of starts, never more than the starts tried. Lists the start when it is free.
void count_start(const Session& s, const OpenWeek& week, std::uint64_t day, std::uint64_t period,
                 WeekCount& count) {
  ++count.starts_tried;
  const auto slots = block_slots(s.model, day, period, s.duration);
  // A block running past the end of a day that a day-end rule shortens leaves the grid as much
  // as one running past the last period.
  const auto closed = [&](const model::TimeSlot& slot) { return !week.open(slot.day, slot.period); };
  if (!slots || std::any_of(slots->begin(), slots->end(), closed)) {
    ++count.rows[kOutOfGrid];
    return;
  }
  std::array<bool, kRowCount> blocked{};
  for (const auto& slot : *slots) {
    test_slot(s, slot.day, slot.period, [&](Row row) { blocked[row] = true; });
  }
  if (relies_on_preferred_rooms(s.activity) &&
      pick_preferred_room(s.model, s.activity, day, period, s.duration) == kNone) {
    blocked[kRoomBusy] = true;
  }
  for (std::size_t row = 0; row < kRowCount; ++row) {
    if (blocked[row]) ++count.rows[row];
  }
  if (count.free_starts.size() < kFreeStartsShown && free_start(s, day, period)) {
    count.free_starts.push_back({day, period});
  }
}

// The two most frequent reasons, ties in row order: "label (n/N créneaux) ; ...".
std::string main_causes(const WeekCount& count) {
  std::vector<std::size_t> kept;
  for (std::size_t row = 0; row < kRowCount; ++row) {
    if (count.rows[row] > 0) kept.push_back(row);
  }
  std::stable_sort(kept.begin(), kept.end(),
                   [&](std::size_t a, std::size_t b) { return count.rows[a] > count.rows[b]; });
  if (kept.size() > 2) kept.resize(2);
  std::string text;
  for (std::size_t row : kept) {
    if (!text.empty()) text += " ; ";
    text += std::string(kCountLabels[row]) + " (" + std::to_string(count.rows[row]) + "/" +
            std::to_string(count.starts_tried) + " créneaux)";
  }
  return text;
}

// " Une nouvelle génération pourrait suffire : ..." naming the free starts, or nothing.
std::string free_start_sentence(const model::TimeGrid& grid, const WeekCount& count) {
  std::vector<std::string> labels;
  for (const auto& start : count.free_starts) {
    if (named_slot(grid, start.day, start.period)) {
      labels.push_back(slot_label(grid, start.day, start.period));
    }
  }
  if (labels.empty()) return {};
  const bool plural = labels.size() != 1;
  std::string joined;
  for (const auto& label : labels) joined += (joined.empty() ? "" : ", ") + label;
  return " Une nouvelle génération pourrait suffire : " + std::to_string(labels.size()) +
         " créneau" + (plural ? "x" : "") + " encore libre" + (plural ? "s" : "") +
         " pour ce cours (" + joined + ").";
}

// The week's count over every start of the open week (`OpenWeek`: the teaching periods that no
// day-end rule closes), the same week the pre-generation checks count a teacher's or a class's
// available periods in.
std::string explain_free_session(const model::Institution& project, const Session& s) {
  const model::TimeGrid& grid = project.time_grid;
  const OpenWeek week(project);
  WeekCount count;
  for (std::uint64_t day = 0; day < std::min<std::uint64_t>(s.model.days(), week.days()); ++day) {
    for (const std::uint64_t period : week.open_periods(day)) {
      if (period < s.model.periods()) count_start(s, week, day, period, count);
    }
  }
  const std::string causes = main_causes(count);
  if (causes.empty()) {
    return "Aucun créneau compatible trouvé, en concurrence avec d'autres activités du même "
           "enseignant ou de la même classe." +
           free_start_sentence(grid, count);
  }
  return "Cause principale : " + causes + "." + free_start_sentence(grid, count);
}

}  // namespace

std::string explain_unplaced(const model::Institution& project,
                             const std::vector<Occurrence>& occurrences,
                             const SchedulingModel& model, std::size_t occurrence_index) {
  const Occurrence& occurrence = occurrences[occurrence_index];
  const Session session{model, model.activity(occurrence.activity_index), occurrence.duration,
                        model.group_index(occurrence.group)};
  if (occurrence.lock) return explain_lock(project.time_grid, session, *occurrence.lock);
  return explain_free_session(project, session);
}

}  // namespace vorne::scheduler
