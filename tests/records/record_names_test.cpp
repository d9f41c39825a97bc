// Names fold as the CSV import folds them; the checks refuse a twin on add and change, and leave
// alone a change that keeps a record's own name.

#include "records/record_names.hpp"

#include <gtest/gtest.h>

namespace vorne::records {
namespace {

TEST(NameKey, FoldsCaseAccentsAndSpacesOnly) {
  // Outer spaces go and inner runs become one space, so "  6ème  A " gives "6eme a". A tab and a
  // no-break space count as spaces. The ligature is lowered but not split into two letters.
  const struct {
    const char* name;
    const char* key;
  } kCases[] = {
      {"  6ème  A ", "6eme a"},
      {"6EME\tA", "6eme a"},
      {"ÉDUCATION PHYSIQUE", "education physique"},
      {"Français", "francais"},
      {"Franc\u0327ais", "francais"},  // the cedilla as a combining mark
      {"Salle\u00a012", "salle 12"},   // a no-break space
      {"ŒUVRE", "œuvre"},
      {"6e-A", "6e-a"},  // hyphens and dots stay: "6e-A" is not "6e A"
      {"", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(name_key(c.name), c.key);
  }
}

// Both teachers fold to "awa diop", a pair of twins already present in the data. The sets cover a
// level, a class under it and a group, since each has its own wording in the messages.
model::Institution school() {
  model::Institution project;
  project.teachers = {{.id = "t1", .name = "Awa Diop"}, {.id = "t2", .name = "Awa  DIOP"}};
  project.subjects = {{.id = "m", .name = "Mathématiques"}};
  project.rooms = {{.id = "r", .name = "Salle 1"}};
  project.student_sets = {
      {.id = "6e", .name = "Sixième", .level = model::StudentSetLevel::Year},
      {.id = "6a", .name = "6e A", .parent_id = "6e", .level = model::StudentSetLevel::Class},
      {.id = "lv2", .name = "LV2", .level = model::StudentSetLevel::Group}};
  return project;
}

TEST(RecordNames, RefuseATwinNamingTheRecordThatHoldsTheName) {
  const model::Institution project = school();
  // The message quotes the name as it is stored, not as it was typed.
  EXPECT_EQ(check_subject_name(project, "MATHEMATIQUES").error().text,
            "Une matière porte déjà le nom « Mathématiques » — choisissez un autre nom.");
  EXPECT_EQ(check_room_name(project, " salle 1").error().text,
            "Une salle porte déjà le nom « Salle 1 » — choisissez un autre nom.");
  // For a class, the message adds the name of its level, found through the parent id.
  EXPECT_EQ(check_student_set_name(project, "6E A").error().text,
            "Une classe porte déjà le nom « 6e A » (niveau Sixième) — choisissez un autre nom.");
  // The last argument is the id of the record being renamed. The class "6a" may not take the name
  // of a group, so sets of all levels share one pool of names.
  EXPECT_EQ(check_student_set_name(project, "lv2", "6a").error().text,
            "Un groupe d'options porte déjà le nom « LV2 » — choisissez un autre nom.");
  EXPECT_EQ(check_student_set_name(project, "sixieme").error().text,
            "Un niveau porte déjà le nom « Sixième » — choisissez un autre nom.");
  EXPECT_TRUE(check_student_set_name(project, "6e B").ok());
  EXPECT_TRUE(check_teacher_name(project, "Moussa Faye").ok());
}

TEST(RecordNames, AChangeThatKeepsItsOwnKeyPassesEvenBesideAnOldTwin) {
  const model::Institution project = school();
  EXPECT_TRUE(check_teacher_name(project, "awa diop", "t2").ok()) << "the file's own twins";
  EXPECT_TRUE(check_subject_name(project, "MATHÉMATIQUES", "m").ok()) << "a case-only rename";
  // An id that no record has brings no name of its own to keep, so the name is checked as a new
  // one and refused.
  EXPECT_FALSE(check_subject_name(project, "Mathématiques", "inconnu").ok());
  // With two holders of the key, the first in the list is quoted: "Awa Diop", not "Awa  DIOP".
  EXPECT_EQ(check_teacher_name(project, "AWA DIOP").error().text,
            "Un enseignant porte déjà le nom « Awa Diop » — choisissez un autre nom.");
}

}  // namespace
}  // namespace vorne::records
