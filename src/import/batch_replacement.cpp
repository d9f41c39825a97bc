#include "import/batch_replacement.hpp"

#include <algorithm>

#include "import/name_directory.hpp"
#include "import/name_keys.hpp"
#include "import/unicode_text.hpp"
#include "records/constraint_mentions.hpp"
#include "scheduler/editing/reconciliation.hpp"

namespace vorne::import {
namespace {

bool serves_only(const model::StudentSet& set, const std::unordered_set<std::string>& classes) {
  return !set.member_class_ids.empty() &&
         std::all_of(set.member_class_ids.begin(), set.member_class_ids.end(),
                     [&](const std::string& id) { return classes.contains(id); });
}

bool serves_any(const model::StudentSet& set, const std::unordered_set<std::string>& classes) {
  return std::any_of(set.member_class_ids.begin(), set.member_class_ids.end(),
                     [&](const std::string& id) { return classes.contains(id); });
}

// The batch's classes, their direct children (a class's groups; not the groups' subgroups) and
// the option groups whose member classes are all imported: an option course such as "Espagnol
// 3e A/B" is part of the timetables the files bring again.
std::unordered_set<std::string> replaced_sets(const model::Institution& project,
                                              const std::unordered_set<std::string>& classes) {
  std::unordered_set<std::string> replaced = classes;
  for (const model::StudentSet& set : project.student_sets) {
    if ((set.parent_id && classes.contains(*set.parent_id)) || serves_only(set, classes)) {
      replaced.insert(set.id);
    }
  }
  return replaced;
}

// Option groups that also serve a class outside the batch keep their courses; the answer names
// those that have any, since the imported rows of the same options will meet them.
std::vector<std::string> shared_groups_kept(const model::Institution& project,
                                            const std::unordered_set<std::string>& classes) {
  std::unordered_set<std::string> taught;
  for (const model::Activity& activity : project.activities) {
    taught.insert(activity.student_set_ids.begin(), activity.student_set_ids.end());
  }
  std::vector<std::string> names;
  for (const model::StudentSet& set : project.student_sets) {
    if (serves_any(set, classes) && !serves_only(set, classes) && taught.contains(set.id)) {
      names.push_back(set.name);
    }
  }
  return names;
}

// Takes the replaced sets out of every course and removes the courses left without a set, those
// that had none before included. Answers how many courses the removal emptied, and the ids of
// every course removed.
std::uint64_t remove_courses(model::Institution& project,
                             const std::unordered_set<std::string>& replaced,
                             std::unordered_set<std::string>& removed_ids) {
  std::uint64_t emptied = 0;
  for (model::Activity& activity : project.activities) {
    auto& sets = activity.student_set_ids;
    const auto kept = std::remove_if(sets.begin(), sets.end(),
                                     [&](const std::string& id) { return replaced.contains(id); });
    const bool touched = kept != sets.end();
    sets.erase(kept, sets.end());
    if (touched && sets.empty()) ++emptied;
  }
  auto& activities = project.activities;
  for (const model::Activity& activity : activities) {
    if (activity.student_set_ids.empty()) removed_ids.insert(activity.id);
  }
  activities.erase(std::remove_if(activities.begin(), activities.end(),
                                  [](const model::Activity& activity) {
                                    return activity.student_set_ids.empty();
                                  }),
                   activities.end());
  return emptied;
}

// A rule about a removed course would name a course that no longer exists.
void remove_rules_about(model::Institution& project,
                        const std::unordered_set<std::string>& removed_ids) {
  if (removed_ids.empty()) return;
  auto& rules = project.constraints;
  rules.erase(std::remove_if(rules.begin(), rules.end(),
                             [&](const model::Constraint& rule) {
                               return std::any_of(
                                   removed_ids.begin(), removed_ids.end(),
                                   [&](const std::string& id) {
                                     return records::constraint_mentions_id(rule.kind, id);
                                   });
                             }),
              rules.end());
}

std::unordered_set<std::string> teachers_in_courses(const model::Institution& project) {
  std::unordered_set<std::string> ids;
  for (const model::Activity& activity : project.activities) {
    ids.insert(activity.teacher_ids.begin(), activity.teacher_ids.end());
  }
  return ids;
}

std::vector<std::string> remove_annotated_teachers(model::Institution& project) {
  const std::unordered_set<std::string> teaching = teachers_in_courses(project);
  std::vector<model::Teacher> selected;
  for (const model::Teacher& teacher : project.teachers) {
    if (is_hours_annotation(teacher.name) && !teaching.contains(teacher.id)) {
      selected.push_back(teacher);
    }
  }
  std::vector<std::string> names;
  for (const model::Teacher& gone : selected) {
    auto& teachers = project.teachers;
    teachers.erase(std::find_if(teachers.begin(), teachers.end(),
                                [&](const model::Teacher& t) { return t.id == gone.id; }));
    records::remove_constraints_mentioning(project.constraints, gone.id);
    names.push_back(gone.name);
  }
  return names;
}

// A subject whose name an earlier import cut short: its key of at least 12 bytes begins exactly
// one longer key, and no course uses it. Judged on the whole list before anything goes.
std::vector<std::string> remove_cut_subjects(model::Institution& project) {
  std::vector<std::string> keys;
  for (const model::Subject& subject : project.subjects) keys.push_back(normalize_name(subject.name));
  std::unordered_set<std::string> taught;
  for (const model::Activity& activity : project.activities) taught.insert(activity.subject_id);
  std::vector<model::Subject> selected;
  for (std::size_t position = 0; position < keys.size(); ++position) {
    const std::string& key = keys[position];
    if (key.size() < kPrefixMatchBytes || taught.contains(project.subjects[position].id)) continue;
    const auto longer = std::count_if(keys.begin(), keys.end(), [&](const std::string& other) {
      return other.size() > key.size() && other.compare(0, key.size(), key) == 0;
    });
    if (longer == 1) selected.push_back(project.subjects[position]);
  }
  std::vector<std::string> names;
  for (const model::Subject& gone : selected) {
    auto& subjects = project.subjects;
    subjects.erase(std::find_if(subjects.begin(), subjects.end(),
                                [&](const model::Subject& s) { return s.id == gone.id; }));
    for (model::Teacher& teacher : project.teachers) {
      auto& ids = teacher.subject_ids;
      ids.erase(std::remove(ids.begin(), ids.end(), gone.id), ids.end());
    }
    records::remove_constraints_mentioning(project.constraints, gone.id);
    names.push_back(gone.name);
  }
  return names;
}

bool hours_character(char32_t character) {
  return (character >= '0' && character <= '9') || character == ',' || character == '.' ||
         character == 'h' || character == 'H' || character == ' ';
}

}  // namespace

ReplacementOutcome replace_existing_courses(model::Institution& project,
                                            const std::unordered_set<std::string>& classes) {
  ReplacementOutcome outcome;
  outcome.groups_kept = shared_groups_kept(project, classes);
  std::unordered_set<std::string> removed_ids;
  outcome.courses_removed = remove_courses(project, replaced_sets(project, classes), removed_ids);
  remove_rules_about(project, removed_ids);
  scheduler::reconcile_last_generation(project);
  outcome.teachers_removed = remove_annotated_teachers(project);
  outcome.subjects_removed = remove_cut_subjects(project);
  return outcome;
}

bool is_hours_annotation(std::string_view name) {
  const std::size_t bracket = name.rfind('(');
  if (bracket == std::string_view::npos) return false;
  const std::string_view figure = trim_white_space(name.substr(bracket + 1));
  if (figure.empty() || figure.front() < '0' || figure.front() > '9') return false;
  for (std::size_t position = 0; position < figure.size();) {
    if (!hours_character(next_code_point(figure, position))) return false;
  }
  return true;
}

}  // namespace vorne::import
