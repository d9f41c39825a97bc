/*
 * Turns the hard rules that a timetable breaks into French sentences. hard_violation_texts builds
 * the timetable tables once, compiles the project's constraints and passes the hard ones to
 * report, which picks a checker from the type of the constraint's kind. The checkers compare
 * figures from those tables, or from the raw placements, with the rule's limit and append to the
 * text list in the shared Walk. Nothing is sorted or deduplicated afterwards, so the output
 * follows the order of the compiled constraints.
 */
#include "scheduler/report/report_hard_violations.hpp"

#include <type_traits>
#include <variant>

#include "scheduler/model/constraint_compilation.hpp"
#include "scheduler/report/report_labels.hpp"
#include "scheduler/report/scoring.hpp"
#include "scheduler/report/scoring_tables.hpp"

namespace vorne::scheduler {
namespace {

using model::PlacedActivity;
using std::to_string;

// Shared state of one run. Apart from the lookups and the texts it holds references only, so the
// project, placements, day names and tables must outlive it.
struct Walk {
  const model::Institution& project;
  const std::vector<PlacedActivity>& placements;
  const std::vector<std::string>& day_names;
  const TimetableTables& tables;
  // The three lookups have the same type and are filled by position in hard_violation_texts.
  // Reordering them here without reordering the initializer still compiles, but ids are then
  // looked up among the wrong records.
  NameLookup teacher_name, set_name, subject_name;
  std::vector<std::string> texts;

  std::string day(std::uint64_t index) const { return day_label(day_names, index); }
};

// One text per present day on which `text_of(day, entries)` answers a text.
template <class TextOf>
void per_day(Walk& w, const EntityDays* days, TextOf text_of) {
  // A null pointer gives no text, so callers can pass on the result of find_days without testing
  // it.
  if (days == nullptr) return;
  for (const auto& [day, entries] : *days) {
    // An empty string is the callback's way of saying that the day keeps the rule. A day yields at
    // most one text, however many breaches it holds.
    std::string text = text_of(day, entries);
    if (!text.empty()) w.texts.push_back(std::move(text));
  }
}

// Spacing below the minimum between two lessons of a teacher's day.
void short_gaps(Walk& w, const model::MinGapsBetweenActivitiesTeacher& k) {
  const std::string name = w.teacher_name(k.teacher_id);
  per_day(w, find_days(w.tables.teachers, k.teacher_id), [&](auto day, const DayEntries& e) {
    // The count is only compared with zero: three short gaps on one day still make one sentence.
    if (count_short_gaps(e.intervals, w.tables.breaks, k.min_gaps) == 0) return std::string();
    return name + " : écart insuffisant entre deux cours le " + w.day(day) + " (minimum " +
           to_string(k.min_gaps) + " créneau(x) requis)";
  });
}

// Idle periods above the daily maximum.
void holes(Walk& w, const EntityDays* days, const std::string& name, std::uint32_t max) {
  per_day(w, days, [&](auto day, const DayEntries& e) {
    const std::uint32_t count = count_holes(e.periods, w.tables.breaks);
    // The maximum itself is allowed: with max 1, a day with 1 hole passes and a day with 2 is
    // reported.
    if (count <= max) return std::string();
    return name + " : " + to_string(count) + " trou(s) le " + w.day(day) + " (max " +
           to_string(max) + " autorisé(s))";
  });
}

// Days present above the weekly maximum; `verb` tells a teacher from a class.
void days_per_week(Walk& w, const EntityDays* days, const std::string& name, const char* verb,
                   std::uint32_t max) {
  // The number of entries is the number of days present. With max 4, five entries give one
  // sentence for the whole week and four give none.
  if (days == nullptr || days->size() <= max) return;
  w.texts.push_back(name + " : " + verb + " " + to_string(days->size()) +
                    " jours dans la semaine (max " + to_string(max) + " autorisé(s))");
}

// A day taught, but shorter than the minimum.
void too_short_days(Walk& w, const EntityDays* days, const std::string& name, std::uint32_t min) {
  per_day(w, days, [&](auto day, const DayEntries& e) {
    const std::size_t taught = e.periods.size();
    // A day without periods counts as absent, not as too short. With min 3, a day of 2 periods is
    // reported while days of 0 or 3 are not; a min of 0 or 1 can never report anything.
    if (taught == 0 || taught >= min) return std::string();
    return name + " : seulement " + to_string(taught) + "h le " + w.day(day) + " (minimum " +
           to_string(min) + "h si présent)";
  });
}

// Back-to-back lessons longer than allowed.
void long_runs(Walk& w, const EntityDays* days, const std::string& name, std::uint32_t max) {
  per_day(w, days, [&](auto day, const DayEntries& e) {
    // Only the longest run of the day is compared and quoted, so a second run over the limit on
    // the same day adds no text.
    const std::uint32_t run = longest_run(e.intervals);
    if (run <= max) return std::string();
    return name + " : " + to_string(run) + "h d'affilée sans pause le " + w.day(day) + " (max " +
           to_string(max) + "h autorisé(s))";
  });
}

// One text per matching session period placed on an avoided slot.
template <class Matches>
void avoided(Walk& w, const model::Slots& slots, Matches matches, const std::string& head,
             const char* verb) {
  // The callback appends without looking for repeats: two calls for the same day leave the same
  // sentence in the list twice.
  visit_avoided_periods(w.tables, w.placements, slots, matches, [&](std::uint64_t day) {
    w.texts.push_back(head + verb + " sur un créneau à éviter le " + w.day(day));
  });
}

std::string subject_of_activity(const Walk& w, const std::string& activity_id) {
  // An id missing from the activity table becomes "?", the same mark NameLookup uses, so the
  // sentence can still be built.
  const auto found = w.tables.activities.find(activity_id);
  return found == w.tables.activities.end() ? "?" : w.subject_name(found->second->subject_id);
}

// Two activities meant for different days that share a day.
void same_day(Walk& w, const model::ActivitiesNotSameDay& k) {
  const auto days_a = days_of_activity(w.placements, k.activity_id_a);
  const auto days_b = days_of_activity(w.placements, k.activity_id_b);
  // Walks the smaller set and probes the larger one; the shared days are the same either way. Both
  // selections must test the same condition: if they disagreed on equal sizes, walked and other
  // would be the same set and every day would match itself.
  const auto& walked = days_a.size() <= days_b.size() ? days_a : days_b;
  const auto& other = days_a.size() <= days_b.size() ? days_b : days_a;
  for (std::uint64_t day : walked) {
    if (!other.contains(day)) continue;
    // Names a before b whichever set was walked, so the wording does not depend on the sizes.
    w.texts.push_back(subject_of_activity(w, k.activity_id_a) + " et " +
                      subject_of_activity(w, k.activity_id_b) + " sont toutes les deux le " +
                      w.day(day) + " (devraient être sur des jours différents)");
  }
}

// Teaching days that do not follow one another, or more of them in a row than allowed.
void consecutive_days(Walk& w, const model::TeacherConsecutiveDays& k) {
  const EntityDays* days = find_days(w.tables.teachers, k.teacher_id);
  // The emptiness test must come before the first and last entries are read below.
  if (days == nullptr || days->empty()) return;
  // Length of the stretch from the first to the last day present, both included. It relies on the
  // entries being in ascending day order.
  const std::uint64_t span = days->rbegin()->first - days->begin()->first + 1;
  // The span equals the number of entries only when no day in between is missing. Days 1, 2 and 4
  // give span 4 against 3 entries, a hole; days 0, 1 and 2 have no hole but still fail when k.days
  // is 2. Both breaches share one sentence.
  if (span <= k.days && span == days->size()) return;
  w.texts.push_back(w.teacher_name(k.teacher_id) + " : jours de présence non successifs (au plus " +
                    to_string(k.days) + " jours qui se suivent demandés)");
}

// A teacher meeting one class twice a day in different lessons.
void same_class_twice(Walk& w) {
  // The count covers the whole project, not one teacher, and gives a single sentence. The
  // constraint is not passed in, so calling this for a second constraint of the kind would add the
  // same sentence again.
  const std::uint32_t count = count_same_class_twice(w.project.activities, w.placements);
  if (count == 0) return;
  w.texts.push_back(to_string(count) +
                    " fois un enseignant retrouve la même classe deux fois dans la journée");
}

// Chooses the checker by the exact type held in the variant. A kind without a branch falls through
// silently, so a new hard rule stays out of the report until it gets one here. Whether the
// constraint is hard is not tested here; the caller must have done so.
void report(Walk& w, const model::ConstraintKind& kind) {
  std::visit(
      [&](const auto& k) {
        using K = std::decay_t<decltype(k)>;
        using namespace model;
        // The branches have to be if constexpr: the lambda is instantiated for each kind, and the
        // discarded branches read fields, such as k.teacher_id or k.max, that the current kind may
        // not have.
        if constexpr (std::is_same_v<K, MinGapsBetweenActivitiesTeacher>) {
          short_gaps(w, k);
        } else if constexpr (std::is_same_v<K, MaxHolesPerDayTeacher>) {
          holes(w, find_days(w.tables.teachers, k.teacher_id), w.teacher_name(k.teacher_id), k.max);
        } else if constexpr (std::is_same_v<K, MaxHolesPerDayStudentSet>) {
          holes(w, find_days(w.tables.student_sets, k.student_set_id), w.set_name(k.student_set_id),
                k.max);
        } else if constexpr (std::is_same_v<K, TeacherMaxDaysPerWeek>) {
          days_per_week(w, find_days(w.tables.teachers, k.teacher_id), w.teacher_name(k.teacher_id),
                        "présent", k.max);
        } else if constexpr (std::is_same_v<K, StudentSetMaxDaysPerWeek>) {
          days_per_week(w, find_days(w.tables.student_sets, k.student_set_id),
                        w.set_name(k.student_set_id), "cours", k.max);
        } else if constexpr (std::is_same_v<K, MinActivitiesPerDayTeacher>) {
          too_short_days(w, find_days(w.tables.teachers, k.teacher_id),
                         w.teacher_name(k.teacher_id), k.min);
        } else if constexpr (std::is_same_v<K, MinActivitiesPerDayStudentSet>) {
          too_short_days(w, find_days(w.tables.student_sets, k.student_set_id),
                         w.set_name(k.student_set_id), k.min);
        } else if constexpr (std::is_same_v<K, MaxConsecutiveHoursTeacher>) {
          long_runs(w, find_days(w.tables.teachers, k.teacher_id), w.teacher_name(k.teacher_id),
                    k.max);
        } else if constexpr (std::is_same_v<K, MaxConsecutiveHoursStudentSet>) {
          long_runs(w, find_days(w.tables.student_sets, k.student_set_id),
                    w.set_name(k.student_set_id), k.max);
        } else if constexpr (std::is_same_v<K, TeacherAvoidSlots>) {
          // The head carries its own trailing separator because avoided joins head and verb
          // directly: "X : " and "placé" become "X : placé sur un créneau à éviter le ...".
          avoided(
              w, k.slots, [&](const Activity& a) { return lists_id(a.teacher_ids, k.teacher_id); },
              w.teacher_name(k.teacher_id) + " : ", "placé");
        } else if constexpr (std::is_same_v<K, StudentSetAvoidSlots>) {
          avoided(
              w, k.slots,
              [&](const Activity& a) { return lists_id(a.student_set_ids, k.student_set_id); },
              w.set_name(k.student_set_id) + " : ", "placée");
        } else if constexpr (std::is_same_v<K, TeacherSubjectAvoidSlots>) {
          avoided(
              w, k.slots,
              [&](const Activity& a) {
                // Both conditions must hold, so the teacher's lessons in other subjects may use
                // these slots.
                return a.subject_id == k.subject_id && lists_id(a.teacher_ids, k.teacher_id);
              },
              w.teacher_name(k.teacher_id) + " : " + w.subject_name(k.subject_id) + " ", "placé");
        } else if constexpr (std::is_same_v<K, TeacherStudentSetAvoidSlots>) {
          avoided(
              w, k.slots,
              [&](const Activity& a) {
                // The activity must list both the teacher and the class; a lesson of either one
                // without the other does not match.
                return lists_id(a.teacher_ids, k.teacher_id) &&
                       lists_id(a.student_set_ids, k.student_set_id);
              },
              w.teacher_name(k.teacher_id) + " avec " + w.set_name(k.student_set_id) + " : ",
              "placé");
        } else if constexpr (std::is_same_v<K, ActivitiesNotSameDay>) {
          same_day(w, k);
        } else if constexpr (std::is_same_v<K, TeacherConsecutiveDays>) {
          consecutive_days(w, k);
        } else if constexpr (std::is_same_v<K, TeacherSameClassOncePerDay>) {
          same_class_twice(w);
        }
        // Other kinds are forbidden outright by the model or charged by the penalty only.
      },
      kind);
}

}  // namespace

std::vector<std::string> hard_violation_texts(const model::Institution& project,
                                              const std::vector<PlacedActivity>& placements,
                                              const std::vector<std::string>& day_names) {
  // Built once and shared by all the checkers. It is declared before the Walk that refers to it
  // and so outlives it.
  const TimetableTables tables = build_timetable_tables(project, placements);
  // The values follow the declaration order of Walk's members.
  Walk w{project,
         placements,
         day_names,
         tables,
         NameLookup(project.teachers),
         NameLookup(project.student_sets),
         NameLookup(project.subjects),
         {}};
  for (const auto& constraint : compile_constraints(project)) {
    // Soft constraints stop here, since the checkers word what they find as a breach without
    // knowing how strict the rule is.
    if (constraint.is_hard) report(w, constraint.kind);
  }
  // The move is needed because a member of a local object is not moved implicitly on return;
  // without it the whole list would be copied.
  return std::move(w.texts);
}

}  // namespace vorne::scheduler
