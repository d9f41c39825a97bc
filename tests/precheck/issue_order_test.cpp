// The order of an issue list: repeats of a (severity, message) pair dropped, then severities
// and categories in their fixed order, issues of equal rank as produced.

#include <gtest/gtest.h>

#include "precheck_school.hpp"

namespace vorne::precheck::testing {
namespace {

Issue issue(std::string severity, std::string category, std::string message,
            std::string hint = "") {
  return new_issue(severity, category, std::move(message), hint, {});
}

// Folds each issue into one readable string. The hint is left out, so rows that differ in their
// hint are told apart by category.
std::vector<std::string> keys(const std::vector<Issue>& issues) {
  std::vector<std::string> out;
  for (const auto& i : issues) out.push_back(i.severity + "/" + i.category + "/" + i.message);
  return out;
}

// Repeats are dropped before sorting: with "m" under "Salles" and then under "Cours", the first
// produced stays, although "Cours" would sort ahead of it. Severity has three ranks: critical,
// warning, then any other text, compared exactly, so "Critical" ranks beside "info". Within a
// severity the category decides, with unknown names after the empty one.
TEST(IssueOrder, DropsRepeatsThenSortsBySeverityAndCategory) {
  const struct {
    const char* name;
    std::vector<Issue> issues;
    // Messages in the long category row are numbered by their expected place and given mostly in
    // reverse, so an input left unsorted cannot pass.
    std::vector<std::string> expected;
  } kCases[] = {
      {"an empty list", {}, {}},
      {"one issue", {issue("info", "Autre", "x")}, {"info/Autre/x"}},
      {"same severity and message, other category and hint: the first stays",
       {issue("warning", "Salles", "m", "a"), issue("warning", "Cours", "m", "b")},
       {"warning/Salles/m"}},
      {"the same message under two severities: both stay, critical first",
       {issue("warning", "Cours", "m"), issue("critical", "Cours", "m")},
       {"critical/Cours/m", "warning/Cours/m"}},
      {"severity outranks category",
       {issue("warning", "Non placés", "w"), issue("critical", "Grille", "c")},
       {"critical/Grille/c", "warning/Non placés/w"}},
      {"every category in its place, then the empty one, then any other",
       {issue("info", "Autre", "11"), issue("info", "", "10"), issue("info", "Grille", "9"),
        issue("info", "Matières", "8"), issue("info", "Salles", "7"), issue("info", "Règles", "6"),
        issue("info", "Enseignants", "5"), issue("info", "Classes", "4"),
        issue("info", "Cours", "3"), issue("info", "Conflits", "2"), issue("info", "Verrous", "1"),
        issue("info", "Génération", "0b"), issue("info", "Non placés", "0")},
       {"info/Non placés/0", "info/Génération/0b", "info/Verrous/1", "info/Conflits/2",
        "info/Cours/3", "info/Classes/4", "info/Enseignants/5", "info/Règles/6", "info/Salles/7",
        "info/Matières/8", "info/Grille/9", "info//10", "info/Autre/11"}},
      {"a capital C ranks with any other severity, after the warnings",
       {issue("Critical", "Cours", "a"), issue("info", "Cours", "b"),
        issue("warning", "Grille", "c")},
       {"warning/Grille/c", "Critical/Cours/a", "info/Cours/b"}},
      {"equal ranks keep their order whatever is sorted around them",
       {issue("warning", "Règles", "X"), issue("critical", "Grille", "g"),
        issue("warning", "Règles", "Y"), issue("info", "Cours", "i"),
        issue("warning", "Règles", "Z")},
       {"critical/Grille/g", "warning/Règles/X", "warning/Règles/Y", "warning/Règles/Z",
        "info/Cours/i"}},
      {"categories are compared byte for byte",
       {issue("info", "salles", "a"), issue("info", "Salles", "b")},
       {"info/Salles/b", "info/salles/a"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The table is const and the function works in place, so each row sorts a copy.
    std::vector<Issue> list = c.issues;
    dedupe_and_sort_issues(list);
    // Comparing the exact sequence also checks stability: X, Y and Z have equal rank and must come
    // out in the order they went in, even with a critical issue sorted ahead of them.
    EXPECT_EQ(keys(list), c.expected);
  }
}

TEST(IssueOrder, KeepsTheFirstOfTwoIdenticalFindings) {
  // Two courses with the same label and the same fault give one finding.
  School school = small_school();
  // A copy, so giving it a new id leaves the first course as it was. Label and content stay equal,
  // and since messages name a course by its label and not by its id, the two findings share one
  // message.
  model::Activity twin = school.project().activities.front();
  twin.id = "maths-6a-bis";
  school.activity(twin);
  // Runs once the twin has been added, so both courses lose their teachers and both raise the same
  // warning.
  for (auto& activity : school.project().activities) activity.teacher_ids.clear();
  const auto issues = collect_precheck_issues(school.build());
  ASSERT_EQ(issues.size(), 1u);
  // The surviving finding still has to lead somewhere, and it leads to the course listed first.
  // The twin's action is dropped along with its finding, so the twin comes to light when the first
  // course has been corrected.
  EXPECT_EQ(issues.front().actions.front().activity_id, "maths-6a");
}

}  // namespace
}  // namespace vorne::precheck::testing
