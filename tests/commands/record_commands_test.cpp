/*
 * Runs project-changing commands by name through a CommandHarness and judges them by their answer
 * and by what get_institution returns afterwards. Most tests first put a fixture in the harness,
 * then call the command with JSON arguments and parse the answer back into a model. One fixture
 * carries a placement for a course that does not exist, so its presence or absence afterwards
 * tells whether the timetable was reconciled. A new harness is made for each case that changes a
 * project, which keeps one case's changes out of the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "command_harness.hpp"
#include "school_builder.hpp"

// The record commands through the real dispatcher: each answers the whole project as it now
// stands, reconciles the timetable exactly when it should, and a refused one changes nothing.

namespace vorne::commands {
namespace {

using testing::CommandHarness;

// Turns a command's answer back into a project so that single fields can be compared. Text that
// cannot be read, such as a refusal message, is recorded as a test failure, and an empty project
// is returned so that the helper can still be used inside an expression.
model::Institution parse(const std::string& text) {
  Result<model::Institution> project = model::read_institution_json(text);
  EXPECT_TRUE(project.ok()) << (project.ok() ? "" : project.error().text);
  return project.ok() ? project.value() : model::Institution{};
}

// The shared CEM fixture with a placement of a course that no longer exists: a reconciliation
// drops it, and nothing else does.
model::Institution out_of_date_fixture() {
  model::Institution project = scheduler::testing::fixture_project();
  // The fixture has to come with a last generation, because the optional is dereferenced without a
  // check. The id must match the one in names_gone_course and in the delete_activity case.
  project.last_generation->placements.push_back({"cours-disparu", 0, {0, 0}, std::nullopt});
  return project;
}

// Looks at placements only; whether the list of unplaced activities changed is compared separately
// by the test.
bool names_gone_course(const model::GenerationResult& result) {
  for (const auto& placed : result.placements) {
    if (placed.activity_id == "cours-disparu") return true;
  }
  return false;
}

// A session in array form with its nine values. It is a complete JSON value, so it can be placed
// after a key or inside a list.
constexpr const char* kSession =
    R"(["s-new","ev","maths","6eA","2026-06-12","08:00",2,"salle-1",1])";
// Carries no id: an added activity gets a new one, and an update names its target beside this
// object.
constexpr const char* kActivity =
    R"({"subject_id":"m","teacher_ids":[],"student_set_ids":[],"room_id":null,"blocks":[]})";

// Timetable: what the command does to the last generation.
enum class Timetable { Reconciled, Untouched, EntriesOfTheCourseRemoved };

// One command with arguments it accepts and the effect expected on the timetable. The arguments
// are std::string because some are joined from the shared session or activity text.
struct RecordCommand {
  const char* name;
  std::string arguments;
  Timetable timetable;
};

// Updates and deletes mostly name the id "inconnu", which is accepted even though no record has
// it. The expected reconciliation therefore does not depend on a record having been edited, and
// the gone course is the sign to look for.
const std::vector<RecordCommand>& record_commands() {
  using enum Timetable;
  // A std::string is needed for the joins below, because two character pointers cannot be added.
  const std::string session = kSession;
  const std::string activity = kActivity;
  // The marks differ between close relatives: adding a teacher, subject, room or student set
  // leaves the timetable alone, while updating or deleting one reconciles it, and adding a
  // vacation, activity or constraint does so at once. delete_activity names the gone course
  // itself, so its placement has to go as a direct result of the delete. A command added here also
  // changes the total checked at the end of the test.
  static const std::vector<RecordCommand> kCommands = {
      {"set_institution_info", R"({"name":"Lycée","info":["Lycee","","","","","","","",""]})",
       Untouched},
      {"set_time_grid", R"({"grid":{"days":["Lundi"],"periods":[{"label":"8h-9h"}]}})", Reconciled},
      {"add_teacher", R"({"name":"A","shortName":"A","subjectIds":[],"assignedClassIds":[]})",
       Untouched},
      {"update_teacher",
       R"({"id":"inconnu","name":"A","shortName":"A","subjectIds":[],"assignedClassIds":[]})",
       Reconciled},
      {"delete_teacher", R"({"id":"inconnu"})", Reconciled},
      {"add_subject", R"({"name":"Latin","shortName":"LAT"})", Untouched},
      {"update_subject", R"({"id":"inconnu","name":"Latin","shortName":"LAT"})", Reconciled},
      {"set_subject_level_hours", R"({"subjectId":"inconnu","levelId":"6e","hours":2})", Untouched},
      {"delete_subject", R"({"id":"inconnu"})", Reconciled},
      {"add_room", R"({"name":"Labo","capacity":30,"isShared":true})", Untouched},
      {"update_room", R"({"id":"inconnu","name":"Labo","capacity":30,"isShared":true})",
       Reconciled},
      {"delete_room", R"({"id":"inconnu"})", Reconciled},
      {"add_student_set",
       R"({"name":"6e C","level":"Class","studentCount":40,"memberClassIds":[]})", Untouched},
      {"update_student_set",
       R"({"id":"inconnu","name":"6e C","level":"Class","studentCount":40,"memberClassIds":[]})",
       Reconciled},
      {"delete_student_set", R"({"id":"inconnu"})", Reconciled},
      {"add_vacation", R"({"name":"Soir","allowedSlots":[]})", Reconciled},
      {"update_vacation", R"({"id":"inconnu","name":"Soir","allowedSlots":[]})", Reconciled},
      {"delete_vacation", R"({"id":"inconnu"})", Reconciled},
      {"set_student_set_vacation", R"({"id":"inconnu","vacationId":null})", Reconciled},
      {"add_activity", R"({"activity":)" + activity + "}", Reconciled},
      {"update_activity", R"({"id":"inconnu","activity":)" + activity + "}", Reconciled},
      {"delete_activity", R"({"id":"cours-disparu"})", EntriesOfTheCourseRemoved},
      {"add_constraint",
       R"({"constraint":{"id":"c-new","kind":{"TeacherSameClassOncePerDay":{}},"is_hard":true}})",
       Reconciled},
      {"update_constraint",
       R"({"id":"inconnu","constraint":{"id":"x","kind":{"TeacherSameClassOncePerDay":{}},"is_hard":true}})",
       Reconciled},
      {"delete_constraint", R"({"id":"inconnu"})", Reconciled},
      {"set_academic_calendar", R"({"yearStartDate":"2025-10-01"})", Untouched},
      {"add_non_teaching_period",
       R"({"label":"Noël","startDate":"2025-12-22","endDate":"2026-01-04"})", Untouched},
      {"update_non_teaching_period",
       R"({"id":"inconnu","label":"Noël","startDate":"2025-12-22","endDate":"2026-01-04"})",
       Untouched},
      {"delete_non_teaching_period", R"({"id":"inconnu"})", Untouched},
      {"add_attendance_exception",
       R"({"activityId":"cours-disparu","blockIndex":0,"date":"2025-10-06","status":"Absent"})",
       Untouched},
      {"update_attendance_exception", R"({"id":"inconnu","status":"MadeUp","validated":false})",
       Untouched},
      {"delete_attendance_exception", R"({"id":"inconnu"})", Untouched},
      {"add_evaluation_period", R"({"name":"Compositions","notes":""})", Untouched},
      {"update_evaluation_period", R"({"id":"inconnu","name":"Compositions","notes":""})",
       Untouched},
      {"delete_evaluation_period", R"({"id":"inconnu"})", Untouched},
      {"add_surveillance_session", R"({"session":)" + session + "}", Untouched},
      {"add_surveillance_sessions_bulk", R"({"sessions":[)" + session + "]}", Untouched},
      {"update_surveillance_session", R"({"id":"inconnu","session":)" + session + "}", Untouched},
      {"delete_surveillance_session", R"({"id":"inconnu"})", Untouched},
      {"add_additional_staff", R"({"name":"M. Sarr"})", Untouched},
      {"update_additional_staff", R"({"id":"inconnu","name":"M. Sarr"})", Untouched},
      {"delete_additional_staff", R"({"id":"inconnu"})", Untouched},
      {"add_surveillance_discipline", R"({"name":"Dictée"})", Untouched},
      {"update_surveillance_discipline", R"({"id":"inconnu","name":"Dictée"})", Untouched},
      {"delete_surveillance_discipline", R"({"id":"inconnu"})", Untouched},
      {"set_surveillance_settings", R"({"settings":{"max_per_day":2}})", Untouched},
      {"set_surveillance_templates", R"({"templates":[{"nom":"Bac blanc"}]})", Untouched},
      {"add_surveillance_constraint",
       R"({"kind":{"MaxPerDay":{"kind":"Teacher","id":"t","max":2}},"isHard":true})", Untouched},
      {"delete_surveillance_constraint", R"({"id":"inconnu"})", Untouched},
  };
  return kCommands;
}

TEST(RecordCommands, AnswerTheWholeProjectAndReconcileAsMarked) {
  // A set, so that a command listed twice counts once and cannot hide one that is absent from the
  // table.
  std::set<std::string> names;
  for (const RecordCommand& c : record_commands()) {
    SCOPED_TRACE(c.name);
    names.insert(c.name);
    CommandHarness harness;
    // Kept as a separate copy, since the stored project is about to change and the comparisons
    // need the earlier timetable.
    const model::Institution before = out_of_date_fixture();
    harness.project.replace(before);
    const Outcome outcome = harness.call(c.name, c.arguments);
    // Stops the test on a refusal, because its text is not a project and the checks that follow
    // would only add noise.
    ASSERT_TRUE(outcome.ok) << outcome.text;
    // Asking again with get_institution shows that the answer is the project as stored, not one
    // changed only in the reply.
    EXPECT_EQ(outcome.text, harness.call("get_institution").text);
    const model::Institution after = parse(outcome.text);
    // Has to be an ASSERT: the branches below dereference the optional.
    ASSERT_TRUE(after.last_generation) << "the timetable is never dropped";
    switch (c.timetable) {
      case Timetable::Reconciled:
        EXPECT_FALSE(names_gone_course(*after.last_generation));
        break;
      // Compares the whole generation, not only the gone course, so a change to another placement
      // fails as well.
      case Timetable::Untouched:
        EXPECT_EQ(after.last_generation, before.last_generation);
        break;
      // The placement must go without the course turning up among the unplaced activities, hence
      // the second comparison.
      case Timetable::EntriesOfTheCourseRemoved:
        EXPECT_FALSE(names_gone_course(*after.last_generation));
        EXPECT_EQ(after.last_generation->unplaced_activity_ids,
                  before.last_generation->unplaced_activity_ids);
        break;
    }
  }
  // Counts distinct names, so it fails when a command is dropped from the table or replaced by a
  // duplicate.
  EXPECT_EQ(names.size(), 49u);
}

// The command reads no argument, so even texts that are not objects, such as `[]` and `null`, are
// accepted.
TEST(GetSubjectCatalog, AnswersTheTwentyThreePairsWhateverItIsGiven) {
  CommandHarness harness;
  for (const char* arguments : {"{}", R"({"x":1})", "[]", "null"}) {
    SCOPED_TRACE(arguments);
    const Outcome outcome = harness.call("get_subject_catalog", arguments);
    ASSERT_TRUE(outcome.ok) << outcome.text;
    const json::Value catalog = json::parse_value(outcome.text).value();
    // An ASSERT, so that front and back below are not called on an empty list. Together with the
    // size, the first and last pairs also pin down the ends of the order.
    ASSERT_EQ(catalog.as_array()->size(), 23u);
    EXPECT_EQ(json::write_compact(catalog.as_array()->front()), R"(["Mathématiques","MATH"])");
    EXPECT_EQ(json::write_compact(catalog.as_array()->back()), R"(["Latin","LAT"])");
  }
}

// A refused command, by the handler or by its arguments, leaves the project byte for byte.
TEST(RecordCommands, ARefusedCommandChangesNothing) {
  // The cases mix faults found while reading arguments with rules on their content. In the bulk
  // case one good session precedes a bad one, and neither may be stored. Periods that only touch
  // are no conflict: 8h30-9h30 is reported against both 8h-9h and 9h-10h, but those two are not
  // reported against each other. The unknown holiday id is accepted elsewhere with good dates, so
  // here it is the dates that cause the refusal.
  const struct {
    const char* name;
    const char* command;
    const char* arguments;
    // Null where only the refusal itself matters and its wording is not compared.
    const char* text;
  } kCases[] = {
      {"a subject still taught", "delete_subject", R"({"id":"mat-maths"})",
       "Cette matière est utilisée par au moins une activité — modifiez ou supprimez l'activité "
       "avant de supprimer la matière."},
      {"a teacher without their classes", "add_teacher",
       R"({"name":"A","shortName":"A","subjectIds":[]})",
       "invalid args `assignedClassIds` for command `add_teacher`: command add_teacher missing "
       "required key assignedClassIds"},
      {"negative hours", "set_subject_level_hours",
       R"({"subjectId":"mat-maths","levelId":"niv-6e","hours":-1})",
       "invalid args `hours` for command `set_subject_level_hours`: invalid value: integer `-1`, "
       "expected u32"},
      {"a block index of 0.0", "add_attendance_exception",
       R"({"activityId":"a","blockIndex":0.0,"date":"2025-10-06","status":"Absent"})", nullptr},
      {"a level of no variant", "update_student_set",
       R"({"id":"cl-6a","name":"6e A","level":"Classe","studentCount":40,"memberClassIds":[]})",
       nullptr},
      {"a session without its room", "update_surveillance_session",
       R"({"id":"sess-01","session":["s","ev","m","c","2026-06-12","08:00",2]})", nullptr},
      {"a session on a day of no calendar, among good ones", "add_surveillance_sessions_bulk",
       R"({"sessions":[["s1","ev","m","c","2027-03-03","08:00",2,"r",1],)"
       R"(["s2","ev","m","c","2027-13-32","08:00",2,"r",1]]})",
       "Date de séance « 2027-13-32 » impossible : écrivez un jour du calendrier, sous la forme "
       "AAAA-MM-JJ."},
      {"a session at 25:00", "add_surveillance_session",
       R"({"session":["s1","ev","m","c","2027-03-03","25:00",2,"r",1]})",
       "Heure de séance « 25:00 » impossible : écrivez une heure de 00:00 à 23:59, sous la forme "
       "HH:MM."},
      {"a session moved to 8h30", "update_surveillance_session",
       R"({"id":"sess-01","session":["s","ev","m","c","2026-06-12","8h30",2,"r",1]})",
       "Heure de séance « 8h30 » impossible : écrivez une heure de 00:00 à 23:59, sous la forme "
       "HH:MM."},
      {"a period that ends before it starts", "set_time_grid",
       R"({"grid":{"days":["Lundi"],"periods":[{"label":"8h-9h"},{"label":"10h-9h"}]}})",
       "Le créneau « 10h-9h » ne finit pas après son début : l'heure « à » doit suivre l'heure "
       "« De »."},
      {"overlapping periods", "set_time_grid",
       R"({"grid":{"days":["Lundi"],"periods":[{"label":"8h-9h"},{"label":"9h-10h"},)"
       R"({"label":"8h30-9h30"}]}})",
       "Le créneau « 8h30-9h30 » chevauche « 8h-9h » et « 9h-10h »."},
      {"year bounds reversed", "set_academic_calendar",
       R"({"yearStartDate":"2027-07-10","yearEndDate":"2026-10-05"})",
       "« Fin du programme » (05/10/2026) ne peut pas précéder « Début des cours » (10/07/2027)."},
      {"a holiday that ends before it starts", "add_non_teaching_period",
       R"({"label":"Noël","startDate":"2026-12-31","endDate":"2026-12-20"})",
       "« Au » (20/12/2026) ne peut pas précéder « Du » (31/12/2026)."},
      {"a holiday changed to end before it starts", "update_non_teaching_period",
       R"({"id":"inconnu","label":"Noël","startDate":"2026-12-31","endDate":"2026-12-20"})",
       "« Au » (20/12/2026) ne peut pas précéder « Du » (31/12/2026)."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CommandHarness harness;
    // The out-of-date timetable makes the test stricter: a command that reconciled before refusing
    // would drop the gone course, and the texts would differ.
    harness.project.replace(out_of_date_fixture());
    // Taken through the same command as the later text, so both are written alike and any
    // difference comes from the project.
    const std::string before = harness.call("get_institution").text;
    const Outcome outcome = harness.call(c.command, c.arguments);
    EXPECT_FALSE(outcome.ok);
    if (c.text != nullptr) {
      EXPECT_EQ(outcome.text, c.text);
    }
    // Runs whether or not the message matched, so a wrong wording does not hide a changed project.
    EXPECT_EQ(harness.call("get_institution").text, before);
  }
}

// What each add stores, field by field, and which keys may be left out.
TEST(RecordCommands, AddsStoreTheirArgumentsUnderANewId) {
  using Last = std::function<std::string(const model::Institution&)>;
  // Relies on an add appending its record, so the new one is the last of its list.
  const auto last = [](const auto& list) { return model::to_compact_json(list.back()); };
  // The second teacher leaves out the optional keys and expects null for both. Other expected
  // values were not sent at all: validated is true for an exception, a block without a relation
  // gets DifferentDay, and a new student set has no vacation.
  const struct {
    const char* command;
    const char* arguments;
    // Each case picks its own list from the project, because the records have different types; all
    // are reduced to text so that one loop can compare them.
    Last stored;
    const char* expected;  // with the new id written ID
  } kCases[] = {
      {"add_teacher",
       R"({"name":"Awa Diop","shortName":"DIO","subjectIds":["m"],"matricule":"123","officialHours":18,"assignedClassIds":["c"]})",
       [&](const auto& p) { return last(p.teachers); },
       R"({"id":"ID","name":"Awa Diop","short_name":"DIO","subject_ids":["m"],"matricule":"123","official_hours":18,"assigned_class_ids":["c"]})"},
      {"add_teacher", R"({"name":"A","shortName":"A","subjectIds":[],"assignedClassIds":[]})",
       [&](const auto& p) { return last(p.teachers); },
       R"({"id":"ID","name":"A","short_name":"A","subject_ids":[],"matricule":null,"official_hours":null,"assigned_class_ids":[]})"},
      {"add_room",
       R"({"name":"Labo","capacity":30,"isShared":true,"roomType":"Labo","mainClassId":"c"})",
       [&](const auto& p) { return last(p.rooms); },
       R"({"id":"ID","name":"Labo","capacity":30,"is_shared":true,"room_type":"Labo","main_class_id":"c"})"},
      {"add_student_set",
       R"({"name":"Option","parentId":"6e","level":"Group","studentCount":25,"memberClassIds":["a","b"]})",
       [&](const auto& p) { return last(p.student_sets); },
       R"({"id":"ID","name":"Option","parent_id":"6e","level":"Group","student_count":25,"member_class_ids":["a","b"],"vacation_id":null})"},
      {"add_vacation", R"({"name":"Matin","allowedSlots":[[0,1]]})",
       [&](const auto& p) { return last(p.vacations); },
       R"({"id":"ID","name":"Matin","allowed_slots":[{"day":0,"period":1}]})"},
      {"add_activity",
       R"({"activity":{"subject_id":"m","teacher_ids":["t"],"student_set_ids":["c"],"room_id":"r","blocks":[{"duration":2}],"option_group_id":"g"}})",
       [&](const auto& p) { return last(p.activities); },
       R"({"id":"ID","subject_id":"m","teacher_ids":["t"],"student_set_ids":["c"],"room_id":"r","preferred_room_ids":[],"blocks":[{"duration":2,"relation":"DifferentDay","locked_slot":null}],"option_group_id":"g"})"},
      {"add_non_teaching_period",
       R"({"label":"Noël","startDate":"2025-12-22","endDate":"2026-01-04"})",
       [&](const auto& p) { return last(p.calendar.non_teaching_periods); },
       R"({"id":"ID","label":"Noël","start_date":"2025-12-22","end_date":"2026-01-04"})"},
      {"add_attendance_exception",
       R"({"activityId":"a","blockIndex":1,"date":"2025-10-06","status":"MadeUp","makeupDate":"2025-10-08","note":"n","reason":"Visit"})",
       [&](const auto& p) { return last(p.attendance_exceptions); },
       R"({"id":"ID","activity_id":"a","block_index":1,"date":"2025-10-06","status":"MadeUp","makeup_date":"2025-10-08","note":"n","reason":"Visit","validated":true})"},
      {"add_surveillance_constraint",
       R"({"kind":{"MaxPerDay":{"kind":"Staff","id":"p","max":2}},"isHard":false})",
       [&](const auto& p) { return last(p.surveillance_constraints); },
       R"({"id":"ID","kind":{"MaxPerDay":{"kind":"Staff","id":"p","max":2}},"is_hard":false})"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.arguments);
    // The fixture is not loaded here: only the added record is looked at, and its references are
    // compared as plain text.
    CommandHarness harness;
    const Outcome outcome = harness.call(c.command, c.arguments);
    ASSERT_TRUE(outcome.ok) << outcome.text;
    std::string stored = c.stored(parse(outcome.text));
    // Matches a quoted random UUID: the third group starts with 4, its version, and the fourth
    // with 8, 9, a or b, its variant. An id of another form is not replaced, so the comparison
    // fails.
    const std::regex uuid(
        "\"[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\"");
    // Only the first match is replaced, and the id is written first. If a generated id also landed
    // in another field, it would stay in the text and fail the comparison.
    EXPECT_EQ(std::regex_replace(stored, uuid, "\"ID\"", std::regex_constants::format_first_only),
              c.expected);
  }
}

// Null and a missing vacationId both mean no vacation, so a caller that leaves the key out removes
// the link rather than keeping it.
TEST(SetStudentSetVacation, DetachesWithNullOrWithoutTheKey) {
  for (const char* arguments : {R"({"id":"cl-6a","vacationId":null})", R"({"id":"cl-6a"})"}) {
    SCOPED_TRACE(arguments);
    CommandHarness harness;
    harness.project.replace(scheduler::testing::fixture_project());
    // Checks the starting point: if this student set had no vacation in the fixture, the final
    // check would pass without the command doing anything.
    ASSERT_TRUE(harness.project.copy().student_sets[4].vacation_id);
    const model::Institution after =
        parse(harness.call("set_student_set_vacation", arguments).text);
    // Confirms that index 4 still holds the set that was changed before its vacation is examined.
    EXPECT_EQ(after.student_sets[4].id, "cl-6a");
    EXPECT_FALSE(after.student_sets[4].vacation_id);
  }
}

}  // namespace
}  // namespace vorne::commands
