/*
 * Finds collisions in a list of placements and words them in French. fill_tables first spreads the
 * placements over per-teacher, per-class and per-room slot tables and notes the day of each placed
 * session; the teacher, class, room and block checks read only that state, so they must run after
 * it. The check of locks against unavailabilities goes back to the placements and the compiled
 * constraints instead. All checks write through Scan::add, which drops repeated sentences, and the
 * result is sorted at the end.
 */
#include "scheduler/report/report_lock_conflicts.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

#include "scheduler/model/constraint_compilation.hpp"
#include "scheduler/report/report_labels.hpp"

namespace vorne::scheduler {
namespace {

// (id, day, period) to the sessions placed there, in the order they were added.
using SlotTable =
    std::map<std::tuple<std::string, std::uint64_t, std::uint64_t>, std::vector<std::size_t>>;

// Shared state of one run. A session is identified throughout by its index in occurrences, which
// also indexes placed_day.
struct Scan {
  const model::Institution& project;
  const std::vector<Occurrence>& occurrences;
  NameLookup teacher_name, set_name, room_name, subject_name;
  SlotTable teachers, sets, rooms;
  // Empty for a session without a placement. It must have one element per occurrence from the
  // start, because fill_tables writes by index.
  std::vector<std::optional<std::uint64_t>> placed_day;  // per session
  std::vector<std::string> texts;

  const model::Activity& activity(std::size_t session) const {
    return project.activities[occurrences[session].activity_index];
  }
  bool locked(std::size_t session) const { return occurrences[session].lock.has_value(); }
  std::string day(std::uint64_t index) const { return day_label(project.time_grid.days, index); }
  std::string period(std::uint64_t index) const { return period_text(project.time_grid, index); }
  void add(std::string text) {
    // Repeats do occur: if blocks 0, 1 and 2 of one activity share a day, blocks 1 and 2 each
    // produce the same sentence, and only the first is kept.
    if (std::find(texts.begin(), texts.end(), text) == texts.end())
      texts.push_back(std::move(text));
  }
};

// Subject, then the activity's own classes joined with "+".
std::string session_label(const Scan& s, std::size_t session) {
  const model::Activity& activity = s.activity(session);
  std::string label = s.subject_name(activity.subject_id) + " ";
  for (std::size_t i = 0; i < activity.student_set_ids.size(); ++i) {
    label += (i == 0 ? "" : "+") + s.set_name(activity.student_set_ids[i]);
  }
  return label;
}

std::string label_list(const Scan& s, const std::vector<std::size_t>& sessions) {
  std::string list;
  for (std::size_t session : sessions)
    list += (list.empty() ? "" : " / ") + session_label(s, session);
  return list;
}

bool any_locked(const Scan& s, const std::vector<std::size_t>& sessions) {
  // One locked session is enough for the whole collision to be worded as a lock conflict.
  return std::any_of(sessions.begin(), sessions.end(), [&](auto i) { return s.locked(i); });
}

std::string prefix(const Scan& s, const std::vector<std::size_t>& sessions) {
  return any_locked(s, sessions) ? "Verrous en conflit" : "Conflit";
}

// Fills the slot tables and placed days from every covered period of every placement.
void fill_tables(Scan& s, const SchedulingModel& model, const std::vector<Placement>& placements) {
  for (const Placement& p : placements) {
    const std::size_t session = p.occurrence_index;
    // If a session is placed twice, the day of its first placement is kept.
    if (!s.placed_day[session]) s.placed_day[session] = p.day;
    const model::Activity& activity = s.activity(session);
    // Enters the session at each period it covers: start 3 with duration 2 fills periods 3 and 4.
    // Two long lessons that overlap for two periods therefore meet at two keys and give one
    // sentence for each.
    for (std::uint32_t k = 0; k < s.occurrences[session].duration; ++k) {
      const std::uint64_t period = p.period + k;
      for (const auto& id : activity.teacher_ids)
        s.teachers[{id, p.day, period}].push_back(session);
      for (const auto& id : activity.student_set_ids)
        s.sets[{id, p.day, period}].push_back(session);
      if (p.room != kNone) {
        // The placement holds the model's room index. It is turned back into the room's id because
        // room_name looks names up by id.
        s.rooms[{model.rules().room_ids.name(p.room), p.day, period}].push_back(session);
      }
    }
  }
}

// A teacher in two lessons at once.
void teacher_conflicts(Scan& s) {
  for (const auto& [key, sessions] : s.teachers) {
    if (sessions.size() < 2) continue;
    const auto& [id, day, period] = key;
    // Kept in a variable because it decides both the opening words and the closing advice: correct
    // a lock, or move a lesson.
    const bool locked = any_locked(s, sessions);
    s.add(std::string(locked ? "Verrous en conflit : " : "Conflit : ") + s.teacher_name(id) +
          " a deux cours le " + s.day(day) + " à " + s.period(period) + " (" +
          label_list(s, sessions) + ")" +
          (locked ? " — corrigez l'un des deux verrous" : " — déplacez l'un des deux"));
  }
}

// Sessions that all belong to one option group share their class.
bool one_option_group(const Scan& s, const std::vector<std::size_t>& sessions) {
  // Reading the first session requires a non-empty list, which class_conflicts ensures by testing
  // the size first.
  const auto& group = s.occurrences[sessions.front()].group;
  // The group must be set before it is compared: two sessions without a group would otherwise
  // compare equal, and a real collision would go unreported.
  return group && std::all_of(sessions.begin(), sessions.end(),
                              [&](auto i) { return s.occurrences[i].group == group; });
}

// A class in two lessons at once, outside a shared option group.
void class_conflicts(Scan& s) {
  for (const auto& [key, sessions] : s.sets) {
    // One session outside the group is enough to report the slot: groups X, X and none make a
    // conflict, and the sentence lists all three sessions.
    if (sessions.size() < 2 || one_option_group(s, sessions)) continue;
    const auto& [id, day, period] = key;
    s.add(prefix(s, sessions) + " : la classe " + s.set_name(id) + " a deux cours le " +
          s.day(day) + " à " + s.period(period) + " (" + label_list(s, sessions) + ")");
  }
}

// A room holding two lessons at once.
void room_conflicts(Scan& s) {
  for (const auto& [key, sessions] : s.rooms) {
    // Unlike classes, rooms get no exemption for option groups: two sessions of one group in the
    // same room are reported.
    if (sessions.size() < 2) continue;
    const auto& [id, day, period] = key;
    s.add(prefix(s, sessions) + " : la salle " + s.room_name(id) + " est occupée deux fois le " +
          s.day(day) + " à " + s.period(period) + " (" + label_list(s, sessions) + ")");
  }
}

// An earlier block of the activity on the same day, not both of them locked.
bool earlier_block_same_day(const Scan& s, std::size_t later) {
  const Occurrence& o = s.occurrences[later];
  for (std::size_t j = 0; j < s.occurrences.size(); ++j) {
    const Occurrence& earlier = s.occurrences[j];
    // Looking only at lower block indices examines a pair once, from its later block, and keeps a
    // block from matching itself.
    if (earlier.activity_index != o.activity_index || earlier.block_index >= o.block_index)
      continue;
    // The caller has checked that the later block is placed, so an unplaced earlier block, whose
    // day is empty, never compares equal.
    if (s.placed_day[j] != s.placed_day[later]) continue;
    // A pair locked on both sides is passed over, but the search goes on. With blocks 0 and 1
    // locked and block 2 free, all on one day, block 1 finds nothing and block 2 is reported.
    if (!(s.locked(j) && s.locked(later))) return true;
  }
  return false;
}

// Blocks meant for different days placed on the same day.
void same_day_blocks(Scan& s) {
  for (std::size_t i = 0; i < s.occurrences.size(); ++i) {
    // The relation is read from the later block of a pair. The test for a placed day also protects
    // the dereference in the sentence below.
    if (s.occurrences[i].relation != model::BlockRelation::DifferentDay || !s.placed_day[i])
      continue;
    if (!earlier_block_same_day(s, i)) continue;
    s.add("Conflit : " + session_label(s, i) + " a deux séances le " + s.day(*s.placed_day[i]) +
          " alors qu'elles doivent être sur des jours différents");
  }
}

// The name of whom a hard unavailability speaks, when it concerns the activity; else none.
std::optional<std::string> unavailable_person(const Scan& s, const model::Constraint& c,
                                              const model::Activity& activity) {
  if (const auto* t = std::get_if<model::TeacherNotAvailable>(&c.kind)) {
    const auto& ids = activity.teacher_ids;
    if (std::find(ids.begin(), ids.end(), t->teacher_id) != ids.end())
      return s.teacher_name(t->teacher_id);
  } else if (const auto* c2 = std::get_if<model::StudentSetNotAvailable>(&c.kind)) {
    const auto& ids = activity.student_set_ids;
    if (std::find(ids.begin(), ids.end(), c2->student_set_id) != ids.end())
      return s.set_name(c2->student_set_id);
  }
  // Reached for other kinds of constraint and for a person the activity does not list.
  return std::nullopt;
}

// Accepts only the two unavailability kinds; std::get throws on any other. The result refers into
// the constraint, which must stay alive while the slots are read.
const model::Slots& slots_of(const model::Constraint& c) {
  if (const auto* t = std::get_if<model::TeacherNotAvailable>(&c.kind)) return t->slots;
  return std::get<model::StudentSetNotAvailable>(c.kind).slots;
}

// Locked sessions sitting on a slot that a hard unavailability forbids.
void locks_on_unavailable_slots(Scan& s, const std::vector<Placement>& placements) {
  for (const auto& c : compile_constraints(s.project)) {
    const bool unavailability = std::holds_alternative<model::TeacherNotAvailable>(c.kind) ||
                                std::holds_alternative<model::StudentSetNotAvailable>(c.kind);
    // This filter must come before slots_of, which cannot handle other kinds.
    if (!c.is_hard || !unavailability) continue;
    const model::Slots& slots = slots_of(c);
    for (const Placement& p : placements) {
      if (!s.locked(p.occurrence_index)) continue;
      const auto person = unavailable_person(s, c, s.activity(p.occurrence_index));
      if (!person) continue;
      const bool hit = std::any_of(slots.begin(), slots.end(), [&](const model::TimeSlot& slot) {
        // Tests whether the session covers the slot. Start 2 with duration 3 covers periods 2 to
        // 4: slot 4 gives 2 < 3, a hit, and slot 5 gives 3, a miss. Comparing the periods first
        // keeps the subtraction from going below zero.
        return slot.day == p.day && slot.period >= p.period &&
               slot.period - p.period < s.occurrences[p.occurrence_index].duration;
      });
      if (!hit) continue;
      // Names the session's starting period, not the forbidden one, so a lock that covers several
      // forbidden slots of one constraint still gives one sentence.
      s.add("Verrou sur un créneau indisponible : " + session_label(s, p.occurrence_index) +
            " le " + s.day(p.day) + " à " + s.period(p.period) + " (" + *person +
            " est marqué indisponible)");
    }
  }
}

}  // namespace

std::vector<std::string> lock_conflict_texts(const model::Institution& project,
                                             const std::vector<Occurrence>& occurrences,
                                             const SchedulingModel& model,
                                             const std::vector<Placement>& placements) {
  // Filled by position in the order of Scan's members. The four lookups share a type, so swapping
  // two of them would compile and look ids up among the wrong records.
  Scan s{project,
         occurrences,
         NameLookup(project.teachers),
         NameLookup(project.student_sets),
         NameLookup(project.rooms),
         NameLookup(project.subjects),
         {},
         {},
         {},
         std::vector<std::optional<std::uint64_t>>(occurrences.size()),
         {}};
  fill_tables(s, model, placements);
  teacher_conflicts(s);
  class_conflicts(s);
  room_conflicts(s);
  same_day_blocks(s);
  locks_on_unavailable_slots(s, placements);
  // Sorting makes the output independent of the order of the checks and of the placements' effect
  // on when a text was found.
  std::sort(s.texts.begin(), s.texts.end());
  // Moved explicitly because returning a member of a local object would otherwise copy it.
  return std::move(s.texts);
}

}  // namespace vorne::scheduler
