// Check 10: the classes of one level are taught the same subjects.

#include <algorithm>
#include <map>
#include <set>

#include "precheck/checks/precheck_checks.hpp"
#include "precheck/issue_builders.hpp"

namespace vorne::precheck {
namespace {

// Plain comparisons keep the result independent of the locale and accept negative char values,
// which the bytes of accented letters can be.
bool is_white_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

void drop_trailing_white_space(std::string& text) {
  while (!text.empty() && is_white_space(text.back())) text.pop_back();
}

// The last byte of an accented UTF-8 letter is not matched, so name_stem cannot cut such a letter
// in half.
bool is_ascii_letter_or_digit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Lower case for ASCII and for the accented capitals of Latin-1 ("É" to "é").
std::string lower_case(const std::string& text) {
  std::string out = text;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto byte = static_cast<unsigned char>(out[i]);
    if (byte >= 'A' && byte <= 'Z') {
      out[i] = static_cast<char>(byte - 'A' + 'a');
    } else if (byte == 0xC3 && i + 1 < out.size()) {
      // In UTF-8 these capitals are 0xC3 followed by 0x80 to 0x9E, and the small letter is 0x20
      // further: "É" is C3 89, "é" is C3 A9. 0x97 is the multiplication sign, not a letter, and
      // stays as it is.
      const auto next = static_cast<unsigned char>(out[i + 1]);
      if (next >= 0x80 && next <= 0x9E && next != 0x97) out[i + 1] = static_cast<char>(next + 0x20);
      // The second byte belongs to this character and must not be examined on its own.
      ++i;
    }
  }
  return out;
}

// "6e A", "6eB" and "6e 1" share the stem "6e": the last letter or digit is the class's mark.
std::string name_stem(const std::string& name) {
  std::string stem = name;
  drop_trailing_white_space(stem);
  // A one-character name such as "A" keeps its character. Otherwise "6e A" becomes "6e " here, and
  // the second trim leaves "6e".
  if (stem.size() > 1 && is_ascii_letter_or_digit(stem.back())) stem.pop_back();
  drop_trailing_white_space(stem);
  return lower_case(stem);
}

// Classes to compare with each other; the parent's id is kept to name the level in messages.
struct LevelGroup {
  std::string parent_id;
  std::vector<std::string> class_ids;  // in project order
};

// Classes of one parent and one stem, groups in the order their first class comes.
std::vector<LevelGroup> level_groups(const model::Institution& project) {
  std::vector<LevelGroup> groups;
  std::map<std::pair<std::string, std::string>, std::size_t> group_of;
  for (const model::StudentSet* set : class_student_sets(project.student_sets)) {
    if (!set->parent_id) continue;
    // The current group count is offered as the index of a new group. If the key exists, its old
    // index stays and `added` is false, so the push below happens exactly when the index needs it.
    const auto [found, added] =
        group_of.try_emplace({*set->parent_id, name_stem(set->name)}, groups.size());
    if (added) groups.push_back({*set->parent_id, {}});
    groups[found->second].class_ids.push_back(set->id);
  }
  return groups;
}

// Gathers hours, teachers and option pairs for all classes in one walk over the courses, then
// compares one level group at a time. Reports go to the pass it was built with, which must outlive
// it.
class LevelCoverage {
 public:
  explicit LevelCoverage(PrecheckPass& pass) : pass_(pass) {
    std::unordered_set<std::string_view> classes;
    for (const model::StudentSet* set : class_student_sets(pass.project.student_sets)) {
      classes.insert(set->id);
      names_.emplace(set->id, set->name);  // the first class wins
    }
    OptionGroupSubjects option_groups;
    for (const model::Activity& activity : pass.project.activities) {
      // Subjects are collected per option group first; the pairs can be formed only after the last
      // course has been read.
      if (activity.option_group_id)
        option_groups[*activity.option_group_id].insert(activity.subject_id);
      const std::uint64_t hours = activity_hours(activity);
      for (const auto& id : expand_to_class_ids(pass.sets, activity.student_set_ids)) {
        // The expansion may give ids that are not classes of the project; they are dropped, so the
        // tables hold only ids that names_ knows.
        if (!classes.contains(id)) continue;
        // The course's full hours go to each class it reaches. The entry itself is what has_hours
        // looks for, not the size of the number.
        hours_[id][activity.subject_id] += hours;
        auto& teachers = teachers_[{id, activity.subject_id}];
        teachers.insert(teachers.end(), activity.teacher_ids.begin(), activity.teacher_ids.end());
      }
    }
    option_pairs_ = option_group_subject_pairs(option_groups);
  }

  void check(const LevelGroup& group) {
    if (group.class_ids.size() < 2) return;
    // The union of the group's subjects, each checked once, in id order. A class without courses
    // adds none but still counts in the group's size and can be reported.
    std::set<std::string> subjects;
    for (const auto& class_id : group.class_ids) {
      const auto found = hours_.find(class_id);
      if (found == hours_.end()) continue;
      for (const auto& [subject, hours] : found->second) subjects.insert(subject);
    }
    for (const auto& subject : subjects) check_subject(group, subject);
  }

 private:
  bool has_hours(const std::string& class_id, const std::string& subject) const {
    const auto of_class = hours_.find(class_id);
    return of_class != hours_.end() && of_class->second.contains(subject);
  }

  // The class takes, for the typical hours, a parallel option that no class having X takes.
  bool exempt(const std::string& class_id, const std::string& subject, std::uint64_t typical,
              const std::vector<std::pair<std::string, std::uint64_t>>& having) const {
    const auto of_class = hours_.find(class_id);
    if (of_class == hours_.end()) return false;
    for (const auto& [other, hours] : of_class->second) {
      // Example: a class without German has 3 h of Spanish, the typical German load is 3 h, and
      // the two are paired by an option group. It is exempt if no class with German also has
      // Spanish; otherwise Spanish is an addition there, not a replacement.
      if (hours != typical || !option_pairs_.contains({subject, other})) continue;
      const bool taken = std::any_of(having.begin(), having.end(),
                                     [&](const auto& h) { return has_hours(h.first, other); });
      if (!taken) return true;
    }
    return false;
  }

  void check_subject(const LevelGroup& group, const std::string& subject) {
    const auto having = subject_hours_of_classes(group.class_ids, hours_, subject);
    // Half is enough: 2 of 4 classes go on, 1 of 3 does not. As the group is not empty, this also
    // returns when no class has the subject, which the indexing and `front()` below depend on.
    if (2 * having.size() < group.class_ids.size()) return;
    std::vector<std::uint64_t> hours;
    for (const auto& entry : having) hours.push_back(entry.second);
    std::sort(hours.begin(), hours.end());
    // The upper median: 2, 3, 3 gives 3, and 2, 4 gives 4. One unusual class does not shift it as
    // an average would.
    const std::uint64_t typical = hours[having.size() / 2];
    std::vector<std::string> having_names;
    for (const auto& entry : having) having_names.push_back(names_.at(entry.first));
    // Chooses the singular wording; after the half test this can only be a group of two classes.
    const bool one = having.size() == 1;
    for (const auto& class_id : group.class_ids) {
      const bool has_it = std::any_of(having.begin(), having.end(),
                                      [&](const auto& h) { return h.first == class_id; });
      if (has_it || exempt(class_id, subject, typical, having)) continue;
      std::vector<IssueRef> refs{class_ref(pass_.names, class_id)};
      // Teachers of the first class that has the subject, in course order; at most two are
      // referenced.
      const auto& teachers = teachers_[{having.front().first, subject}];
      for (std::size_t t = 0; t < teachers.size() && t < 2; ++t) {
        refs.push_back(teacher_ref(pass_.names, teachers[t]));
      }
      const std::string others =
          one ? std::string("la classe") : "les autres classes de " + level_name(group.parent_id);
      pass_.add(new_issue(
          kWarning, kSubjectsCategory,
          names_.at(class_id) + " n'a pas de " + std::string(pass_.names.subject(subject)) +
              ", alors que " + others + " en " + (one ? "a" : "ont") + " " +
              std::to_string(typical) + " h (" + join_names(having_names) + ").",
          "Activités → Nouvelle activité : ajoutez ce cours pour cette classe, ou ignorez si "
          "c'est voulu.",
          std::move(refs)));
    }
  }

  // The parent id may match no known student set, hence the neutral wording.
  std::string level_name(const std::string& parent_id) const {
    return pass_.names.has_student_set(parent_id) ? std::string(pass_.names.student_set(parent_id))
                                                  : std::string("ce niveau");
  }

  PrecheckPass& pass_;
  std::unordered_map<std::string, std::string> names_;  // class id to name
  ClassHours hours_;
  // Keyed by class id and subject id.
  std::map<std::pair<std::string, std::string>, std::vector<std::string>> teachers_;
  // Looked up as the missing subject first, then the one taken in its place.
  std::set<SubjectPair> option_pairs_;
};

}  // namespace

// A class has every subject at least half its level has, unless a parallel option stands in.
void check_level_classes_share_subjects(PrecheckPass& pass) {
  // Built once, so the courses are not walked again for each group.
  LevelCoverage coverage(pass);
  for (const LevelGroup& group : level_groups(pass.project)) coverage.check(group);
}

}  // namespace vorne::precheck
