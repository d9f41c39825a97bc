/*
 * Turns the rows of one class's timetable into courses of the project, then tries to place the new
 * ones in the last timetable. It first gathers what the rows are judged against: parallel slots,
 * the class's room, groups that already cover a subject, and the class's teachers. Each row is
 * then left out with a note, joined to an existing course or made into a new one, and sees what
 * earlier rows added. Placement waits until the last row is taken, and the counts and notes build
 * up in one result that is handed out at the end.
 */
#include "import/class_import.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "import/name_directory.hpp"
#include "import/name_keys.hpp"
#include "import/slot_conflict.hpp"
#include "import/unicode_text.hpp"
#include "platform/uuid.hpp"
#include "records/subject_catalog.hpp"
#include "scheduler/editing/reconciliation.hpp"

namespace vorne::import {
namespace {

using SlotKey = std::tuple<std::uint64_t, std::uint64_t, std::uint32_t>;  // day, period, duration

constexpr std::string_view kMissingName = "Matière ou enseignant manquant sur une ligne importée.";
constexpr std::string_view kImportExplanation =
    "Créneau d'origine du fichier importé déjà occupé — placez ce cours à la main ou utilisez "
    "« Compléter ».";

// "{subject} ({teacher}) : {what}".
std::string row_note(std::string_view subject, std::string_view teacher, std::string_view what) {
  std::string note(subject);
  note += " (";
  note += teacher;
  note += ") : ";
  note += what;
  return note;
}

// Overflow-safe: a period past the grid, or a duration reaching beyond it, is off the grid; so is
// a course of no period, which would be placed and locked with no length.
bool off_grid(const model::TimeGrid& grid, const model::ImportedSession& row) {
  // The period is compared first, so the subtraction cannot wrap below zero. With 8 periods, a row
  // at period 6 may last 2 (8 - 6) but not 3; a row at period 8 passes the first test and fails on
  // any duration, since 0 periods remain.
  const std::uint64_t periods = grid.periods.size();
  return row.day >= grid.days.size() || row.duration == 0 || row.period > periods ||
         row.duration > periods - row.period;
}

// Holds the state of one import of one class. An object serves for a single run, which moves the
// result out of it.
class ClassImport {
 public:
  ClassImport(model::Institution& project, std::string student_set_id,
              const ImportOptions& options)
      : project_(project),
        class_id_(std::move(student_set_id)),
        new_id_(options.new_id ? options.new_id : platform::new_uuid_v4),
        names_(project) {}

  // The three lookups come before the rows because they must describe the project as it was before
  // this import added anything.
  ClassImportResult run(const std::vector<model::ImportedSession>& rows,
                        const ImportOptions& options) {
    share_option_groups(rows);
    main_room_ = main_room();
    find_kept_groups();
    find_teachers_of_class();
    for (const model::ImportedSession& row : rows) take_row(row);
    // The placement works on the last timetable, so that is reconciled with the courses just added
    // or joined before it starts, and again once it has finished.
    scheduler::reconcile_last_generation(project_);
    // Built only now, so that the judge is given the project with all the new courses in it.
    const auto judge = options.judge ? options.judge(project_) : make_timetable_judge(project_);
    const auto not_placed = place_created_courses(project_, created_, *judge, result_);
    scheduler::reconcile_last_generation(project_);
    // Comes last because it writes into the timetable's lists by index, after the final
    // reconciliation.
    explain_not_placed(not_placed);
    return std::move(result_);
  }

 private:
  // Rows of one class that share a day, period and duration are taught in parallel: one option
  // group each, counted over every row, also those that are left out later.
  void share_option_groups(const std::vector<model::ImportedSession>& rows) {
    // The duration is part of the key: two rows at day 1, period 3, duration 1 share a group,
    // while a third at the same start with duration 2 is counted apart and gets none.
    std::map<SlotKey, std::size_t> counts;
    for (const auto& row : rows) ++counts[{row.day, row.period, row.duration}];
    for (const auto& row : rows) {
      const SlotKey key{row.day, row.period, row.duration};
      // The id is drawn at the first row of a shared slot; later rows of that slot find it there
      // and draw no other.
      if (counts[key] >= 2 && !option_groups_.contains(key)) option_groups_[key] = new_id_();
    }
  }

  // Without a room of its own, the class's new courses are created with no room.
  std::optional<std::string> main_room() const {
    for (const model::Room& room : project_.rooms) {
      if (room.main_class_id == class_id_) return room.id;
    }
    return std::nullopt;
  }

  // The option groups that serve this class beside others and still have courses (a replacement
  // keeps a group one of whose classes is not imported): their subjects' hours for this class are
  // the group's, and the file's rows of those subjects would teach them twice.
  void find_kept_groups() {
    for (const model::StudentSet& set : project_.student_sets) {
      const auto& members = set.member_class_ids;
      if (set.id == class_id_ || std::find(members.begin(), members.end(), class_id_) == members.end()) {
        continue;
      }
      for (const model::Activity& activity : project_.activities) {
        const auto& sets = activity.student_set_ids;
        if (std::find(sets.begin(), sets.end(), set.id) != sets.end()) {
          // The first group found for a subject is the one kept and named in the note. The pointer
          // leads into the project's student sets, which taking rows does not alter: it adds only
          // subjects, teachers and activities.
          kept_group_of_subject_.try_emplace(activity.subject_id, &set);
        }
      }
    }
  }

  // The teachers the project already gives this class: assigned to it, or teaching one of its
  // courses; two namesakes are told apart by it.
  void find_teachers_of_class() {
    for (const model::Teacher& teacher : project_.teachers) {
      const auto& assigned = teacher.assigned_class_ids;
      if (std::find(assigned.begin(), assigned.end(), class_id_) != assigned.end()) {
        teachers_of_class_.insert(teacher.id);
      }
    }
    // Read from the courses as they stand before the rows; teachers picked or created for a row
    // are not added to the set later.
    for (const model::Activity& activity : project_.activities) {
      const auto& sets = activity.student_set_ids;
      if (std::find(sets.begin(), sets.end(), class_id_) != sets.end()) {
        teachers_of_class_.insert(activity.teacher_ids.begin(), activity.teacher_ids.end());
      }
    }
  }

  // "Espagnol (Awa Diop) : heures déjà données à la classe par le groupe « LV2 Qua », gardé car
  // il sert aussi Qua 1, Qua 2 — cours du fichier non ajouté."
  std::string kept_group_note(const model::StudentSet& group) const {
    std::string others;
    for (const std::string& member : group.member_class_ids) {
      if (member == class_id_) continue;
      const auto found =
          std::find_if(project_.student_sets.begin(), project_.student_sets.end(),
                       [&](const model::StudentSet& set) { return set.id == member; });
      // A member id that matches no student set is passed over, so the note may name fewer classes
      // than the group lists.
      if (found == project_.student_sets.end()) continue;
      if (!others.empty()) others += ", ";
      others += found->name;
    }
    std::string note = "heures déjà données à la classe par le groupe « " + group.name + " »";
    // Left out when no other class was found to name.
    if (!others.empty()) note += ", gardé car il sert aussi " + others;
    note += " — cours du fichier non ajouté.";
    return note;
  }

  // The tests that need no ids come first, so a row they leave out creates neither a subject nor a
  // teacher. The search for a duplicate needs both ids and has to follow.
  void take_row(const model::ImportedSession& row) {
    if (off_grid(project_.time_grid, row)) {
      result_.skip_reasons.push_back(row_note(row.subject_name, row.teacher_name,
                                              "créneau hors de la grille horaire actuelle."));
      return;
    }
    const std::string_view subject_text = trim_white_space(row.subject_name);
    const std::string_view teacher_text = trim_white_space(row.teacher_name);
    if (subject_text.empty() || teacher_text.empty()) {
      result_.skip_reasons.emplace_back(kMissingName);
      return;
    }
    // Only looks the subject up. One the project does not know yet cannot belong to a kept group,
    // and creating it here would leave it behind if the row were then skipped.
    if (const auto known = names_.find_subject(normalize_name(subject_text))) {
      const auto group = kept_group_of_subject_.find(project_.subjects[*known].id);
      if (group != kept_group_of_subject_.end()) {
        result_.skip_reasons.push_back(
            row_note(subject_text, teacher_text, kept_group_note(*group->second)));
        return;
      }
    }
    // The subject comes first, as the teacher is chosen by it and receives it. Both ids are held
    // as copies, so they do not depend on where the project's lists keep their elements.
    const std::string subject_id = find_or_create_subject(subject_text);
    const std::string teacher_id = find_or_create_teacher(teacher_text, subject_id, row.teacher_id);
    std::optional<std::size_t> joinable;
    // Activities created by earlier rows of the same file are searched too.
    for (std::size_t position = 0; position < project_.activities.size(); ++position) {
      const model::Activity& activity = project_.activities[position];
      if (!is_joinable_activity(subject_id, teacher_id, row.duration, row.day, row.period,
                                activity)) {
        continue;
      }
      const auto& sets = activity.student_set_ids;
      if (std::find(sets.begin(), sets.end(), class_id_) != sets.end()) {
        result_.skip_reasons.push_back(row_note(
            subject_text, teacher_text,
            "séance déjà présente pour cette classe sur ce créneau — doublon ignoré."));
        return;
      }
      // Only the first match is remembered, but the search goes on, because a later one may
      // already hold this class. If position 4 could be joined and position 9 already has the
      // class, the row is a duplicate and position 4 is left alone.
      if (!joinable) joinable = position;
    }
    // Joined and created courses both count, even when the class has a clash or the course later
    // finds no free place.
    ++result_.sessions_imported;
    if (joinable) {
      join(*joinable, row, subject_text, teacher_text);
    } else {
      create_activity(row, subject_id, teacher_id);
    }
  }

  std::string find_or_create_subject(std::string_view text) {
    if (const auto found = names_.find_subject(normalize_name(text))) {
      return project_.subjects[*found].id;
    }
    // The colour follows from the number of subjects so far: with 5 in the project, the new one
    // takes colour 5.
    model::Subject subject{.id = new_id_(),
                           .name = std::string(text),
                           .short_name = make_short_name(text),
                           .color = std::string(records::subject_colour(project_.subjects.size())),
                           .hours_by_level = {}};
    // The directory and the answer read the subject before the push below moves it away. Without
    // this entry, the next row with the same name would not find it.
    names_.subject_added(subject);
    result_.subjects_created.push_back(subject.name);
    project_.subjects.push_back(std::move(subject));
    return project_.subjects.back().id;
  }

  // The teacher the user chose, else the namesake who already teaches the subject to this class,
  // else one who teaches the subject, else the first namesake, else a new teacher; either way the
  // subject ends up among the teacher's subjects.
  std::string find_or_create_teacher(std::string_view text, const std::string& subject_id,
                                     const std::optional<std::string>& chosen_id) {
    if (chosen_id) {
      const auto chosen =
          std::find_if(project_.teachers.begin(), project_.teachers.end(),
                       [&](const model::Teacher& teacher) { return teacher.id == *chosen_id; });
      // The name on the row is not compared with the chosen teacher's. An id that no longer
      // matches anyone falls through to the search by name.
      if (chosen != project_.teachers.end()) return with_subject(*chosen, subject_id);
    }
    const std::vector<std::size_t>& namesakes = names_.teachers_named(normalize_name(text));
    if (namesakes.empty()) {
      // A new teacher starts with this row's subject and is assigned to this class.
      model::Teacher teacher{.id = new_id_(),
                             .name = std::string(text),
                             .short_name = make_short_name(text),
                             .subject_ids = {subject_id},
                             .matricule = std::nullopt,
                             .official_hours = 0,
                             .assigned_class_ids = {class_id_}};
      names_.teacher_added(teacher);
      result_.teachers_created.push_back(teacher.name);
      project_.teachers.push_back(std::move(teacher));
      return project_.teachers.back().id;
    }
    const auto teaches = [&](std::size_t position) {
      const auto& subjects = project_.teachers[position].subject_ids;
      return std::find(subjects.begin(), subjects.end(), subject_id) != subjects.end();
    };
    // Both must hold at once: a namesake who has this class but not the subject gets no preference
    // over the others.
    const auto in_class = [&](std::size_t position) {
      return teaches(position) && teachers_of_class_.contains(project_.teachers[position].id);
    };
    auto chosen = std::find_if(namesakes.begin(), namesakes.end(), in_class);
    if (chosen == namesakes.end()) chosen = std::find_if(namesakes.begin(), namesakes.end(), teaches);
    // If two namesakes exist and neither teaches the subject, the first is taken and gains it.
    return with_subject(project_.teachers[chosen != namesakes.end() ? *chosen : namesakes[0]],
                        subject_id);
  }

  // Adds the subject only when it is missing, so repeated rows do not list it twice.
  std::string with_subject(model::Teacher& teacher, const std::string& subject_id) {
    auto& subjects = teacher.subject_ids;
    if (std::find(subjects.begin(), subjects.end(), subject_id) == subjects.end()) {
      subjects.push_back(subject_id);
    }
    return teacher.id;
  }

  // The class joins a course another class has at that slot. Only the class and the grid are
  // tested: a clash of the class is noted, and the join is made all the same.
  void join(std::size_t position, const model::ImportedSession& row, std::string_view subject_text,
            std::string_view teacher_text) {
    model::Activity& shared = project_.activities[position];
    // The probe is a copy, so the shared course keeps its teachers and room. They are emptied here
    // because that course already occupies them at this slot, and only the class is new to it.
    model::Activity probe = shared;
    probe.teacher_ids.clear();
    probe.room_id.reset();
    probe.student_set_ids = {class_id_};
    // Tested before the class is added below, while the project still shows the class without this
    // course.
    if (origin_slot_occupied(project_, {{shared.id, 0}}, probe, row.duration, row.day,
                             row.period)) {
      result_.not_placed.push_back(row_note(
          subject_text, teacher_text,
          "cours commun gardé, mais la classe a déjà un autre cours sur ce créneau."));
    }
    shared.student_set_ids.push_back(class_id_);
    result_.joined_activity_ids.push_back(shared.id);
  }

  void create_activity(const model::ImportedSession& row, const std::string& subject_id,
                       const std::string& teacher_id) {
    // Found only when at least two rows of the file share the slot and duration.
    const auto group = option_groups_.find({row.day, row.period, row.duration});
    model::Activity activity{
        .id = new_id_(),
        .subject_id = subject_id,
        .teacher_ids = {teacher_id},
        .student_set_ids = {class_id_},
        .room_id = main_room_,
        .preferred_room_ids = {},
        .blocks = {{.duration = row.duration,
                    .relation = model::BlockRelation::Free,
                    .locked_slot = model::TimeSlot{row.day, row.period}}},
        .option_group_id = group == option_groups_.end()
                               ? std::nullopt
                               : std::optional<std::string>(group->second)};
    result_.created_activity_ids.push_back(activity.id);
    // The size before the push is the index the new activity will have: with 40 activities, it
    // lands at 40. Taking rows only appends, so earlier positions stay right.
    created_.push_back(project_.activities.size());
    project_.activities.push_back(std::move(activity));
  }

  // Replaces the explanation of courses this import could not place and leaves those of other
  // unplaced courses as they were. Without a last timetable there is nothing to explain.
  void explain_not_placed(const std::unordered_set<std::string>& not_placed) {
    if (!project_.last_generation || not_placed.empty()) return;
    model::GenerationResult& timetable = *project_.last_generation;
    // Ids and explanations are matched by index, and the lists may differ in length: with 5 ids
    // and 3 explanations, only the first 3 are visited.
    const std::size_t paired = std::min(timetable.unplaced_activity_ids.size(),
                                        timetable.unplaced_explanations.size());
    for (std::size_t index = 0; index < paired; ++index) {
      if (not_placed.contains(timetable.unplaced_activity_ids[index])) {
        timetable.unplaced_explanations[index] = kImportExplanation;
      }
    }
  }

  // Changed in place; the caller's project must outlive this object.
  model::Institution& project_;
  const std::string class_id_;
  const std::function<std::string()> new_id_;
  // Finds subjects and teachers by name key, and must be told of each one added during the run.
  NameDirectory names_;
  // Holds only slots shared by two or more rows; a slot not in it means no option group.
  std::map<SlotKey, std::string> option_groups_;
  std::optional<std::string> main_room_;
  std::vector<std::size_t> created_;  // positions in the project's activities
  std::unordered_map<std::string, const model::StudentSet*> kept_group_of_subject_;
  std::unordered_set<std::string> teachers_of_class_;
  ClassImportResult result_;
};

}  // namespace

Result<ClassImportResult> import_class_sessions(model::Institution& project,
                                                const std::string& student_set_id,
                                                std::vector<model::ImportedSession> rows,
                                                const ImportOptions& options) {
  // Checked before the import object exists, so an unknown class changes nothing.
  const bool known = std::any_of(
      project.student_sets.begin(), project.student_sets.end(),
      [&](const model::StudentSet& set) { return set.id == student_set_id; });
  if (!known) return Error{std::string(kClassNotFound)};
  return ClassImport(project, student_set_id, options).run(rows, options);
}

}  // namespace vorne::import
