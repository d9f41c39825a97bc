// Checks 5 to 9: each course's records, and whether its sessions can start anywhere.

#include <algorithm>
#include <set>

#include "precheck/checks/precheck_checks.hpp"
#include "precheck/issue_builders.hpp"

namespace vorne::precheck {
namespace {

// True as soon as one id is unknown. Empty teacher and student set lists and an absent room pass,
// since other checks deal with missing teachers and classes; the subject is looked up in every
// case.
bool names_missing_record(const NameIndex& names, const model::Activity& activity) {
  const auto missing = [](const auto& ids, auto known) {
    return std::any_of(ids.begin(), ids.end(), [&](const std::string& id) { return !known(id); });
  };
  return missing(activity.teacher_ids, [&](const auto& id) { return names.has_teacher(id); }) ||
         missing(activity.student_set_ids,
                 [&](const auto& id) { return names.has_student_set(id); }) ||
         (activity.room_id && !names.has_room(*activity.room_id)) ||
         !names.has_subject(activity.subject_id);
}

// The common form of a report on a whole course: its references carry no block, and its one action
// opens the course. Reports on a single session are built separately below.
Issue course_issue(PrecheckPass& pass, const model::Activity& activity, std::string_view severity,
                   std::string message, std::string_view hint) {
  Issue issue = new_issue(severity, kCoursesCategory, std::move(message), hint,
                          issue_refs_for_activity(pass.names, activity, std::nullopt));
  issue.actions.push_back(open_activity_action(activity));
  return issue;
}

}  // namespace

// A course names only teachers, student sets, a room and a subject that exist.
void check_course_records_exist(PrecheckPass& pass, const model::Activity& activity) {
  if (!names_missing_record(pass.names, activity)) return;
  pass.add(course_issue(pass, activity, kCritical,
                        activity_label(pass.names, activity) +
                            " fait référence à un enseignant, une classe, une salle ou une "
                            "matière supprimé(e).",
                        "Ouvrez le cours et choisissez à nouveau l'élément manquant."));
}

// A course is taught to at least one student set.
void check_course_has_class(PrecheckPass& pass, const model::Activity& activity) {
  if (!activity.student_set_ids.empty()) return;
  pass.add(course_issue(pass, activity, kWarning,
                        activity_label(pass.names, activity) + " n'a aucune classe.",
                        "Ajoutez la classe concernée ou supprimez ce cours."));
}

// A course has at least one teacher.
void check_course_has_teacher(PrecheckPass& pass, const model::Activity& activity) {
  if (!activity.teacher_ids.empty()) return;
  pass.add(course_issue(pass, activity, kWarning,
                        activity_label(pass.names, activity) + " n'a aucun enseignant.",
                        "Attribuez un enseignant si ce cours en a un."));
}

// Every session has a start slot on an empty timetable; a course is reported for its first
// session without one.
void check_every_session_can_start(PrecheckPass& pass) {
  // Sessions that can start somewhere are skipped before the insertion below, so this loop marks
  // only courses it reports.
  for (const SessionFeasibility& session : pass.feasibility()) {
    if (session.slot_count != 0) continue;
    // The insertion fails when the course is already marked, which keeps it to one report however
    // many sessions are stuck. check_enough_days_for_different_day_sessions reads the same set to
    // stay silent on these courses, so it has to run after this check.
    if (!pass.reported_activities.insert(session.activity_index).second) continue;
    const model::Activity& activity = pass.project.activities[session.activity_index];
    const std::uint64_t block = session.block_index;
    const std::string label = activity_label(pass.names, activity);
    // Blocks are indexed from 0 but shown from 1: block 0 is "séance 1".
    const std::string number = std::to_string(block + 1);
    // Message and hint start empty because both branches below fill them in.
    Issue issue = new_issue(kCritical, kCoursesCategory, "", "",
                            issue_refs_for_activity(pass.names, activity, block));
    // A locked session is stuck because of its own slot, so it gets an unlock action; for an
    // unlocked one the cause lies in the availabilities or its length.
    if (block_is_locked(activity, block)) {
      issue.message = label + " : la séance " + number +
                      " est verrouillée sur un créneau qui n'existe plus dans la grille horaire.";
      issue.hint = "Déverrouillez la séance pour qu'elle soit replacée.";
      issue.actions.push_back(unlock_action("Déverrouiller", activity, block));
    } else {
      // A record may carry a block index with no stored block behind it; its length is then shown
      // as 1 h instead of reading past the end.
      const std::uint32_t stored =
          block < activity.blocks.size() ? activity.blocks[block].duration : 1;
      issue.message = label + " : la séance " + number + " (" + std::to_string(stored) +
                      " h) ne peut se placer à aucun créneau de la semaine.";
      issue.hint =
          "Les indisponibilités du prof et de la classe (et les règles d'horaires) ne laissent "
          "aucune plage assez longue : réduisez-les ou découpez la séance.";
    }
    issue.actions.push_back(open_activity_action(activity));
    pass.add(std::move(issue));
  }
}

// A course's sessions meant for different days need as many days where one of them can start.
void check_enough_days_for_different_day_sessions(PrecheckPass& pass) {
  const auto& feasibility = pass.feasibility();
  const std::uint64_t grid_days = pass.project.time_grid.days.size();
  std::size_t record = 0;  // the records come course by course, in project order
  for (std::uint64_t index = 0; index < pass.project.activities.size(); ++index) {
    std::set<std::uint64_t> days;
    bool has_record = false;
    // The cursor is never reset, so the records are walked once for all courses. This loop must
    // come before every `continue` below: a course skipped without consuming its records would
    // leave the cursor stuck, and all later courses would seem to have none.
    for (; record < feasibility.size() && feasibility[record].activity_index == index; ++record) {
      has_record = true;
      days.insert(feasibility[record].days.begin(), feasibility[record].days.end());
    }
    const model::Activity& activity = pass.project.activities[index];
    if (activity.blocks.size() < 2) continue;
    // The first block always needs a day, whatever its relation, and each later DifferentDay block
    // needs one more. Three blocks of which only the last is DifferentDay give 2. The size test
    // above keeps `begin() + 1` within range.
    const std::uint64_t sessions =
        1 + std::count_if(activity.blocks.begin() + 1, activity.blocks.end(), [](const auto& b) {
          return b.relation == model::BlockRelation::DifferentDay;
        });
    // Without any record nothing is known about the course's days, so the whole grid counts. With
    // records, 3 sessions that can start only on days 0 and 2 of a 5-day grid have 2 possible
    // days, and the course is reported.
    const std::uint64_t possible =
        has_record ? std::min<std::uint64_t>(days.size(), grid_days) : grid_days;
    // Zero possible days means an empty grid or no session that can start; both have their own
    // checks, so nothing is added here.
    if (sessions <= possible || possible == 0 || pass.reported_activities.contains(index)) {
      continue;
    }
    pass.add(course_issue(
        pass, activity, kCritical,
        activity_label(pass.names, activity) + " : " + std::to_string(sessions) +
            " séances à mettre sur des jours différents, mais seulement " +
            std::to_string(possible) + " jour(s) possible(s).",
        "Regroupez des séances (ex. 2 h au lieu de 2 × 1 h), autorisez le même jour, ou libérez "
        "un jour au prof / à la classe."));
  }
}

}  // namespace vorne::precheck
