// Labels, references and slots of issue texts, and the JSON form of an issue.

#include <gtest/gtest.h>

#include "precheck_school.hpp"

namespace vorne::precheck::testing {
namespace {

// A record that cannot be found appears as "?" in the label, where the reader needs to see the
// gap, but gets no reference, since there is nothing to open. An empty list differs again: no
// teacher reads "sans enseignant", and no class leaves the place blank.
TEST(IssueBuilders, NameDeletedRecordsWithAQuestionMark) {
  const auto project = small_school().teacher("ba", "M. Ba").build();
  const NameIndex names(project);
  const struct {
    const char* name;
    model::Activity activity;
    std::string label;
    // References come in a fixed order: the course, then its classes, then its teachers as listed
    // in the course.
    std::vector<IssueRef> refs;
  } kCases[] = {
      {"every record known",
       course("a", "maths", {"diallo", "ba"}, {"6a"}),
       "Maths — 6e A (M. Diallo, M. Ba)",
       {{"activity", "a", "Maths 6e A", 2},
        {"class", "6a", "6e A", std::nullopt},
        {"teacher", "diallo", "M. Diallo", std::nullopt},
        {"teacher", "ba", "M. Ba", std::nullopt}}},
      {"a deleted teacher",
       course("a", "maths", {"gone", "ba"}, {"6a"}),
       "Maths — 6e A (?, M. Ba)",
       {{"activity", "a", "Maths 6e A", 2},
        {"class", "6a", "6e A", std::nullopt},
        {"teacher", "ba", "M. Ba", std::nullopt}}},
      {"no teacher",
       course("a", "maths", {}, {"6a"}),
       "Maths — 6e A (sans enseignant)",
       {{"activity", "a", "Maths 6e A", 2}, {"class", "6a", "6e A", std::nullopt}}},
      {"a deleted subject and class, no class left",
       course("a", "svt", {"diallo"}, {"6z"}),
       "? — ? (M. Diallo)",
       {{"activity", "a", "? ?", 2}, {"teacher", "diallo", "M. Diallo", std::nullopt}}},
      {"no class",
       course("a", "maths", {"diallo"}, {}),
       "Maths —  (M. Diallo)",
       {{"activity", "a", "Maths ", 2}, {"teacher", "diallo", "M. Diallo", std::nullopt}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(activity_label(names, c.activity), c.label);
    // The 2 is a session index. It lands in the block of the course's reference alone; those of
    // classes and teachers stay empty. The index is copied as given, without the label depending
    // on it.
    EXPECT_EQ(issue_refs_for_activity(names, c.activity, 2), c.refs);
  }
}

// Day and period are indexes from 0, so (1, 2) is Tuesday's third period. Outside the grid the
// text degrades without failing: day 6 has no name and becomes "jour 7", counted from 1, and
// period 6, one past the last, leaves an empty label after the blank.
TEST(IssueBuilders, NameSlotsInsideAndOutsideTheGrid) {
  const auto project = small_school().build();
  EXPECT_EQ(slot_label(project, 1, 2), "Mardi 10h-11h");
  EXPECT_EQ(slot_label(project, 6, 0), "jour 7 8h-9h");
  EXPECT_EQ(slot_label(project, 0, 6), "Lundi ");
}

// Readers of the JSON can rely on a fixed set of keys in a fixed order: an absent slot, block or
// activity is written as null, and an empty list as [].
TEST(IssueBuilders, WriteEveryKeyWithNullForWhatIsAbsent) {
  Issue issue = new_issue("info", "Salles", "m", "h", {{"room", "s1", "Salle 1", std::nullopt}});
  issue.actions.push_back({"complete", "Compléter", std::nullopt, std::nullopt});
  EXPECT_EQ(
      model::to_compact_json(issue),
      R"({"severity":"info","category":"Salles","message":"m","hint":"h",)"
      R"("refs":[{"kind":"room","id":"s1","label":"Salle 1","block":null}],"slot":null,)"
      R"("actions":[{"kind":"complete","label":"Compléter","activity_id":null,"block":null}]})");
  // The same issue is turned round, so that what was null is now filled and the list that had an
  // entry is now empty.
  issue.slot = IssueSlot{1, 2, 3};
  issue.refs.clear();
  issue.actions = {{"unlock", "Déverrouiller", "a", 4}};
  EXPECT_EQ(
      model::to_compact_json(issue),
      R"({"severity":"info","category":"Salles","message":"m","hint":"h","refs":[],)"
      R"("slot":{"day":1,"period":2,"duration":3},)"
      R"("actions":[{"kind":"unlock","label":"Déverrouiller","activity_id":"a","block":4}]})");
}

}  // namespace
}  // namespace vorne::precheck::testing
