/*
 * Imports a batch of classes into one project, in the order of the jobs, and merges the answer of
 * each into a single one. Repeated classes are refused first, then old courses are cleared if
 * asked, then the jobs run one after another on the same project.
 */
#include "import/batch_import.hpp"

#include <unordered_set>

#include "import/batch_replacement.hpp"

namespace vorne::import {

Result<BatchImportResult> import_batch(model::Institution& project,
                                       std::vector<model::ImportClassJob> jobs,
                                       bool replace_existing, const ImportOptions& options) {
  std::unordered_set<std::string> classes;
  for (const model::ImportClassJob& job : jobs) classes.insert(job.student_set_id);
  // The set drops repeated ids: jobs for A, B, A give 2 classes against 3 jobs.
  if (classes.size() < jobs.size()) return Error{std::string(kClassTwice)};

  BatchImportResult answer;
  if (replace_existing) {
    // One call with all the ids: an option group of A and B counts as wholly imported only when
    // both are in the set.
    ReplacementOutcome replaced = replace_existing_courses(project, classes);
    answer.courses_removed = replaced.courses_removed;
    answer.teachers_removed = std::move(replaced.teachers_removed);
    answer.subjects_removed = std::move(replaced.subjects_removed);
    answer.groups_kept = std::move(replaced.groups_kept);
  }
  for (model::ImportClassJob& job : jobs) {
    Result<ClassImportResult> imported =
        import_class_sessions(project, job.student_set_id, std::move(job.sessions), options);
    if (!imported.ok()) return imported.error();
    ClassImportResult result = std::move(imported).value();
    for (auto& name : result.teachers_created) answer.teachers_created.push_back(std::move(name));
    for (auto& name : result.subjects_created) answer.subjects_created.push_back(std::move(name));
    answer.classes.push_back({std::move(job.student_set_id), result.sessions_imported,
                              std::move(result.skip_reasons), std::move(result.not_placed),
                              result.placed_despite_constraints});
  }
  return answer;
}

}  // namespace vorne::import
