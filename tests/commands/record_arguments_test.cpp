/*
 * Feeds JSON argument texts to a private command table and checks either the values a handler got,
 * written back as compact JSON, or the refusal text. A case goes from run_arguments through
 * dispatch_command to a stub handler, whose call to received leaves its parameters in
 * last_received; run_arguments then hands that text to the test as the outcome. The stubs share
 * this one string, so it is cleared before each dispatch and two dispatches must not overlap. No
 * project is changed here: a failing case points at how arguments are read or written, not at a
 * command's own work.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "commands/command_table.hpp"
#include "model/model.hpp"

// Every record argument that a command takes, read through the real dispatcher by a table of
// commands whose handlers note what they received, in the order they received it.

namespace vorne::commands {
namespace {

using model::to_compact_json;

// The compact texts of the last handler's values, as one JSON array; empty when none ran.
std::string last_received;

// Stubs pass their parameters in declared order, so the resulting array shows both the values and
// their order. Values of different types can be mixed, since to_compact_json is chosen for each
// one separately.
template <class... Values>
Status received(const Values&... values) {
  // The assignment starts a new text, so an earlier handler's values cannot remain in front of
  // these.
  last_received = "[";
  ((last_received += to_compact_json(values) + ","), ...);
  // Each value is followed by a comma, and the closing bracket overwrites the last one: a name "A"
  // and a null give `["A",null,`, which becomes `["A",null]`. With no values it would overwrite
  // the opening bracket instead, so a stub has to pass at least one.
  last_received.back() = ']';
  // A default Status counts as success, which lets run_arguments tell a handler that ran from a
  // refusal.
  return {};
}

// The parameters of a stub have to follow the order of the arguments in its record_table entry.
// Their C++ names have no link to the JSON keys, as parent_id and parentId show below.
Status restore_institution(model::Institution project) { return received(project); }
Status set_institution_info(std::string name, model::InstitutionInfo info) {
  return received(name, info);
}
Status set_time_grid(model::TimeGrid grid) { return received(grid); }
// An empty parent_id is written as null, so the recorded text is the same whether the key was null
// or left out.
Status add_student_set(std::string name, std::optional<std::string> parent_id,
                       model::StudentSetLevel level, std::uint32_t student_count,
                       std::vector<std::string> member_class_ids) {
  return received(name, parent_id, level, student_count, member_class_ids);
}
Status add_vacation(std::string name, std::vector<model::TimeSlot> allowed_slots) {
  return received(name, allowed_slots);
}
Status update_activity(std::string id, model::ActivityInput activity) {
  return received(id, activity);
}
Status update_constraint(std::string id, model::Constraint constraint) {
  return received(id, constraint);
}
// Only status and reason are declared here, so `{"status":"Absent"}` is a complete call in this
// table, without the activity, block and date that the project command of the same name is given
// elsewhere.
Status add_attendance_exception(model::AttendanceStatus status,
                                std::optional<model::AttendanceReason> reason) {
  return received(status, reason);
}
Status add_surveillance_session(model::SurveillanceSession session) { return received(session); }
Status add_surveillance_sessions_bulk(std::vector<model::SurveillanceSession> sessions) {
  return received(sessions);
}
// The kind stands before the flag, and a case relies on it: a faulty kind with no isHard at all is
// refused for the kind.
Status add_surveillance_constraint(model::SurveillanceConstraintKind kind, bool is_hard) {
  return received(kind, is_hard);
}
Status set_surveillance_settings(model::SurveillanceSettings settings) {
  return received(settings);
}
// The elements stay plain JSON values, so numbers, texts and objects can share one list; only the
// list itself has a required shape.
Status set_surveillance_templates(std::vector<json::Value> templates) {
  return received(templates);
}
Status swap_surveillance_assignments(model::SurveillantKind kind_a, model::SurveillantKind kind_b) {
  return received(kind_a, kind_b);
}
Status suggest_surveillants(std::optional<model::SurveillantKind> replacing_kind) {
  return received(replacing_kind);
}

// Binds each command name to its stub and to the keys it reads. The table is built on the first
// call and lives until the program ends, so the returned reference stays valid for each dispatch.
const std::vector<CommandEntry>& record_table() {
  using model::Institution;
  // The order of arguments in an entry decides which fault is reported when several are wrong: for
  // set_institution_info, a name of 1 with a null info is refused for the name. The optional
  // readers turn a missing key into an empty value, whereas a missing key for argument is refused
  // as a missing required key. Changing a key or an order here changes the expected texts below.
  static const std::vector<CommandEntry> kTable = {
      command<&restore_institution>("restore_institution", argument<Institution>("institution")),
      command<&set_institution_info>("set_institution_info", text("name"),
                                     argument<model::InstitutionInfo>("info")),
      command<&set_time_grid>("set_time_grid", argument<model::TimeGrid>("grid")),
      command<&add_student_set>("add_student_set", text("name"), optional_text("parentId"),
                                argument<model::StudentSetLevel>("level"), uint32("studentCount"),
                                text_list("memberClassIds")),
      command<&add_vacation>("add_vacation", text("name"),
                             argument<std::vector<model::TimeSlot>>("allowedSlots")),
      command<&update_activity>("update_activity", text("id"),
                                argument<model::ActivityInput>("activity")),
      command<&update_constraint>("update_constraint", text("id"),
                                  argument<model::Constraint>("constraint")),
      command<&add_attendance_exception>("add_attendance_exception",
                                         argument<model::AttendanceStatus>("status"),
                                         optional_argument<model::AttendanceReason>("reason")),
      command<&add_surveillance_session>("add_surveillance_session",
                                         argument<model::SurveillanceSession>("session")),
      command<&add_surveillance_sessions_bulk>(
          "add_surveillance_sessions_bulk",
          argument<std::vector<model::SurveillanceSession>>("sessions")),
      command<&add_surveillance_constraint>("add_surveillance_constraint",
                                            argument<model::SurveillanceConstraintKind>("kind"),
                                            boolean("isHard")),
      command<&set_surveillance_settings>("set_surveillance_settings",
                                          argument<model::SurveillanceSettings>("settings")),
      command<&set_surveillance_templates>("set_surveillance_templates", json_list("templates")),
      command<&swap_surveillance_assignments>("swap_surveillance_assignments",
                                              argument<model::SurveillantKind>("kindA"),
                                              argument<model::SurveillantKind>("kindB")),
      command<&suggest_surveillants>("suggest_surveillants",
                                     optional_argument<model::SurveillantKind>("replacingKind")),
  };
  return kTable;
}

// What the handler received, or the refusal when it did not run.
Outcome run_arguments(std::string_view name, std::string_view arguments) {
  // Without this, text left by the previous case would look like a handler that ran, and the check
  // after a refusal would fail wrongly.
  last_received.clear();
  // The stubs ask for no service, so a value-initialised Services is enough to satisfy the
  // dispatcher.
  const Services services{};
  // An empty result means that the table has no such name. It becomes a failure with a text that
  // no case expects, so a mistyped command in a case shows up as a mismatch instead of a read of
  // an empty optional.
  std::optional<Outcome> outcome = dispatch_command(record_table(), name, arguments, services);
  if (!outcome) return Outcome::failure("<not found>");
  // The recorded arguments replace the dispatcher's own answer, which is why the expected text of
  // an accepted case is an array of arguments and that of a refused case is a message.
  if (outcome->ok) return Outcome::success(last_received);
  // EXPECT is used because an ASSERT would return without a value, which a function returning
  // Outcome does not allow. The refusal is still handed back, so the caller can compare its text
  // too.
  EXPECT_EQ(last_received, "") << "a refused command ran";
  return *outcome;
}

// A project object with just the keys that have no default. One test inserts a further member at
// index 1, right behind the brace and followed by a comma, so this text must begin with the brace
// and hold at least one member.
constexpr const char* kEightKeys =
    R"({"name":"CEM Thiaroye","time_grid":{"days":["Lundi"],"periods":[]},"teachers":[],)"
    R"("subjects":[],"rooms":[],"student_sets":[],"activities":[],"constraints":[]})";

// The expected text comes from the project reader and writer rather than from a literal, with the
// brackets that received puts round a single value. Matching it shows that the command argument
// takes the same defaults as read_institution_json, but does not spell out what those defaults
// are.
const std::string& eight_keys_with_defaults() {
  static const std::string text =
      "[" + model::write_institution_answer(model::read_institution_json(kEightKeys).value()) + "]";
  return text;
}

TEST(RecordArguments, RestoreInstitutionReadsTheWholeProjectOrRefusesIt) {
  // In the array form a value's position names its field, so the identity, which kEightKeys leaves
  // out, has to be given as the second value to reach the grid. Its nine texts equal the defaults,
  // so both forms must produce the same project.
  const std::string nine_values =
      R"(["CEM Thiaroye",["Cem","","","","","","","",""],[["Lundi"],[]],[],[],[],[],[],[]])";
  // Drops the closing bracket of the nine values and adds sixteen more, giving 25, one above the
  // 24 fields of the struct. The added values fit their places up to the final 0, so the surplus
  // is what gets refused.
  const std::string twenty_five_values =
      nine_values.substr(0, nine_values.size() - 1) +
      R"(,[],null,[null,null],[],[],[],[],[],[],[],[],null,[],[],[],0])";
  // The texts are std::string because several are joined at run time, and a pointer into such a
  // temporary would dangle. With teachers and activities both wrong, activities is named although
  // it is written second, because keys are taken in sorted order, and only then would the missing
  // name be reported. The length in a refusal is the position of the first absent field without a
  // default: after the name alone, position 1 may be left out but the grid at position 2 may not,
  // hence `invalid length 2`.
  const struct {
    const char* name;
    std::string arguments;
    bool ok;
    std::string text;
  } kCases[] = {
      {"the eight required keys", std::string(R"({"institution":)") + kEightKeys + "}", true,
       eight_keys_with_defaults()},
      {"nine values", R"({"institution":)" + nine_values + "}", true, eight_keys_with_defaults()},
      {"without the member", R"({"project":{}})", false,
       "invalid args `institution` for command `restore_institution`: command "
       "restore_institution missing required key institution"},
      {"null", R"({"institution":null})", false,
       "invalid args `institution` for command `restore_institution`: invalid type: null, "
       "expected struct Institution"},
      {"empty object", R"({"institution":{}})", false,
       "invalid args `institution` for command `restore_institution`: missing field `name`"},
      {"value errors come first, in key order",
       R"({"institution":{"teachers":5,"activities":"x"}})", false,
       "invalid args `institution` for command `restore_institution`: invalid type: string "
       "\"x\", expected a sequence"},
      {"other members ignored", std::string(R"({"institution":)") + kEightKeys + R"(,"x":1})", true,
       eight_keys_with_defaults()},
      {"empty array", R"({"institution":[]})", false,
       "invalid args `institution` for command `restore_institution`: invalid length 0, "
       "expected struct Institution with 24 elements"},
      {"the name alone", R"({"institution":["CEM"]})", false,
       "invalid args `institution` for command `restore_institution`: invalid length 2, "
       "expected struct Institution with 24 elements"},
      {"twenty-five values", R"({"institution":)" + twenty_five_values + "}", false,
       "invalid args `institution` for command `restore_institution`: invalid length 25, "
       "expected fewer elements in array"},
  };
  for (const auto& c : kCases) {
    // Adds the case's label to failure messages, since the checks below are the same lines for the
    // whole table.
    SCOPED_TRACE(c.name);
    const Outcome outcome = run_arguments("restore_institution", c.arguments);
    EXPECT_EQ(outcome.ok, c.ok);
    EXPECT_EQ(outcome.text, c.text);
  }
}

// Leaving a key out and giving it as null are not the same thing: a field that can be empty
// accepts null, while a list that may be absent still refuses it.
TEST(RecordArguments, RestoreInstitutionTellsNullFromAbsence) {
  // Builds the arguments with one extra member put in front of the others: `{"name":...` becomes
  // `{"vacations":null,"name":...`.
  const auto institution_with = [](const char* member) {
    return std::string(R"({"institution":)") +
           std::string(kEightKeys).insert(1, std::string(member) + ",") + "}";
  };
  // A null last_generation gives the same project as no such key at all.
  EXPECT_EQ(
      run_arguments("restore_institution", institution_with(R"("last_generation":null)")).text,
      eight_keys_with_defaults());
  // The vacations key may be missing, as kEightKeys shows, yet its default does not stand in for a
  // null.
  EXPECT_EQ(run_arguments("restore_institution", institution_with(R"("vacations":null)")).text,
            "invalid args `institution` for command `restore_institution`: invalid type: null, "
            "expected a sequence");
}

TEST(RecordArguments, EachRecordArgumentReadsByItsKeyWithTheTextsOfItsReader) {
  // Covers shapes that are easily confused. A variant without content reads as "Class" or as
  // `{"Class":null}`, but one with content needs an object, so a bare "MaxPerDay" is refused.
  // Structs read as arrays or objects, while the content of SubjectPreference may not be an array.
  const struct {
    const char* name;
    const char* command;
    // Some inputs sit on an edge: 4294967296 is 2 to the power 32, one more than a 32-bit count
    // can hold. A session array of seven values stops before position 7, the room, and is refused
    // with length 7; with eight, only the number of invigilators is absent, and it becomes 1.
    const char* arguments;
    bool ok;
    // Accepted values appear in the writer's form, not as they were sent: MaxPerDay comes back in
    // field order, a min_hours_per_day of 0 as 0.0 beside the defaults of the other settings, and
    // a template that repeats a key keeps the last value.
    const char* text;
  } kCases[] = {
      // Identity and grid.
      {"identity as an array", "set_institution_info",
       R"({"name":"CEM","info":["Lycee","","Thiès","","","","","",""]})", true,
       R"(["CEM",{"school_type":"Lycee","address":"","region":"Thiès","academie":"","ief":"",)"
       R"("director_name":"","phone":"","email":"","school_year":""}])"},
      {"identity as text", "set_institution_info", R"({"name":"CEM","info":"Lycee"})", false,
       "invalid args `info` for command `set_institution_info`: invalid type: string \"Lycee\", "
       "expected struct InstitutionInfo"},
      {"a bad name is named before a bad identity", "set_institution_info",
       R"({"name":1,"info":null})", false,
       "invalid args `name` for command `set_institution_info`: invalid type: integer `1`, "
       "expected a string"},
      {"grid without days", "set_time_grid", R"({"grid":{"periods":[]}})", false,
       "invalid args `grid` for command `set_time_grid`: missing field `days`"},
      {"grid as a number", "set_time_grid", R"({"grid":3})", false,
       "invalid args `grid` for command `set_time_grid`: invalid type: integer `3`, expected "
       "struct TimeGrid"},
      // Levels and slots.
      {"level as a one-member object", "add_student_set",
       R"({"name":"6e C","parentId":null,"level":{"Class":null},"studentCount":55,"memberClassIds":[]})",
       true, R"(["6e C",null,"Class",55,[]])"},
      {"level object holding 1", "add_student_set",
       R"({"name":"6e C","level":{"Class":1},"studentCount":55,"memberClassIds":[]})", false,
       "invalid args `level` for command `add_student_set`: invalid type: integer `1`, expected "
       "unit"},
      {"level as an array", "add_student_set",
       R"({"name":"6e C","level":["Class"],"studentCount":55,"memberClassIds":[]})", false,
       "invalid args `level` for command `add_student_set`: invalid type: sequence, expected "
       "string or map"},
      {"student count past 32 bits", "add_student_set",
       R"({"name":"6e C","level":"Class","studentCount":4294967296,"memberClassIds":[]})", false,
       "invalid args `studentCount` for command `add_student_set`: invalid value: integer "
       "`4294967296`, expected u32"},
      {"allowed slots of both forms", "add_vacation",
       R"({"name":"Matin","allowedSlots":[[0,1],{"period":2,"day":0}]})", true,
       R"(["Matin",[{"day":0,"period":1},{"day":0,"period":2}]])"},
      {"allowed slots null", "add_vacation", R"({"name":"Matin","allowedSlots":null})", false,
       "invalid args `allowedSlots` for command `add_vacation`: invalid type: null, expected a "
       "sequence"},
      // Activities and constraints.
      {"activity as a number", "update_activity", R"({"id":"a1","activity":7})", false,
       "invalid args `activity` for command `update_activity`: invalid type: integer `7`, "
       "expected struct ActivityInput"},
      {"an id that is a number is named before a faulty constraint", "update_constraint",
       R"({"id":5,"constraint":{"kind":"TeacherSameClassOncePerDay"}})", false,
       "invalid args `id` for command `update_constraint`: invalid type: integer `5`, expected a "
       "string"},
      {"constraint kind as a bare name", "update_constraint",
       R"({"id":"c1","constraint":{"id":"c1","kind":"TeacherSameClassOncePerDay","is_hard":true}})",
       false,
       "invalid args `constraint` for command `update_constraint`: invalid type: unit variant, "
       "expected struct variant"},
      {"constraint of the field-less kind", "update_constraint",
       R"({"id":"c1","constraint":["c1",{"TeacherSameClassOncePerDay":{}},true]})", true,
       R"(["c1",{"id":"c1","kind":{"TeacherSameClassOncePerDay":{}},"is_hard":true}])"},
      // Attendance.
      {"status with no reason", "add_attendance_exception", R"({"status":"Absent"})", true,
       R"(["Absent",null])"},
      {"status with a null reason", "add_attendance_exception",
       R"({"status":{"MadeUp":null},"reason":null})", true, R"(["MadeUp",null])"},
      {"status Held", "add_attendance_exception", R"({"status":"Held","reason":"Strike"})", false,
       "invalid args `status` for command `add_attendance_exception`: unknown variant `Held`, "
       "expected one of `Absent`, `MadeUp`, `Cancelled`"},
      {"reason of no variant", "add_attendance_exception",
       R"({"status":"Cancelled","reason":"Grève"})", false,
       "invalid args `reason` for command `add_attendance_exception`: unknown variant `Grève`, "
       "expected one of `PersonalLeave`, `Strike`, `Exam`, `Visit`, `Incident`, `Death`, "
       "`Council`, `Holiday`, `Other`"},
      // Invigilation.
      {"session as text", "add_surveillance_session", R"({"session":"s1"})", false,
       "invalid args `session` for command `add_surveillance_session`: invalid type: string "
       "\"s1\", expected struct SurveillanceSession"},
      {"session without room", "add_surveillance_session",
       R"({"session":["s1","ev1","maths","3eA","2026-06-12","08:00",2]})", false,
       "invalid args `session` for command `add_surveillance_session`: invalid length 7, "
       "expected struct SurveillanceSession with 9 elements"},
      {"sessions as an object", "add_surveillance_sessions_bulk", R"({"sessions":{}})", false,
       "invalid args `sessions` for command `add_surveillance_sessions_bulk`: invalid type: map, "
       "expected a sequence"},
      {"sessions of eight fields get one invigilator", "add_surveillance_sessions_bulk",
       R"({"sessions":[["s1","ev1","maths","3eA","2026-06-12","08:00",1.5,"salle-1"]]})", true,
       R"([[{"id":"s1","period_id":"ev1","subject_id":"maths","student_set_id":"3eA",)"
       R"("date":"2026-06-12","start_time":"08:00","duration_hours":1.5,"room_id":"salle-1",)"
       R"("required_surveillants":1}]])"},
      {"constraint kind absent", "add_surveillance_constraint", R"({"isHard":true})", false,
       "invalid args `kind` for command `add_surveillance_constraint`: command "
       "add_surveillance_constraint missing required key kind"},
      {"constraint kind as a bare name is read before isHard", "add_surveillance_constraint",
       R"({"kind":"MaxPerDay"})", false,
       "invalid args `kind` for command `add_surveillance_constraint`: invalid type: unit "
       "variant, expected struct variant"},
      {"constraint content as an array", "add_surveillance_constraint",
       R"({"kind":{"SubjectPreference":["Teacher","t1","maths",true]},"isHard":false})", false,
       "invalid args `kind` for command `add_surveillance_constraint`: invalid type: sequence, "
       "expected struct variant"},
      {"constraint kind", "add_surveillance_constraint",
       R"({"kind":{"MaxPerDay":{"max":2,"id":"t1","kind":"Teacher"}},"isHard":true})", true,
       R"([{"MaxPerDay":{"kind":"Teacher","id":"t1","max":2}},true])"},
      {"settings null", "set_surveillance_settings", R"({"settings":null})", false,
       "invalid args `settings` for command `set_surveillance_settings`: invalid type: null, "
       "expected struct SurveillanceSettings"},
      {"settings absent", "set_surveillance_settings", "{}", false,
       "invalid args `settings` for command `set_surveillance_settings`: command "
       "set_surveillance_settings missing required key settings"},
      {"settings of one key", "set_surveillance_settings",
       R"({"settings":{"min_hours_per_day":0}})", true,
       R"([{"avoid_teacher_own_subject":true,"avoid_teacher_own_class":true,"max_per_day":0,)"
       R"("max_hours_per_day":0.0,"respect_teaching_schedule":true,"min_hours_per_day":0.0}])"},
      {"templates as an object", "set_surveillance_templates", R"({"templates":{}})", false,
       "invalid args `templates` for command `set_surveillance_templates`: invalid type: map, "
       "expected a sequence"},
      {"templates of any values", "set_surveillance_templates",
       R"({"templates":[1,"a",{"name":"b","id":"a","name":"c"}]})", true,
       R"([[1,"a",{"id":"a","name":"c"}]])"},
      {"surveillant kind in lower case", "swap_surveillance_assignments",
       R"({"kindA":"teacher","kindB":"Staff"})", false,
       "invalid args `kindA` for command `swap_surveillance_assignments`: unknown variant "
       "`teacher`, expected `Teacher` or `Staff`"},
      {"surveillant kind object of two members", "swap_surveillance_assignments",
       R"({"kindA":"Teacher","kindB":{"Staff":null,"Teacher":null}})", false,
       "invalid args `kindB` for command `swap_surveillance_assignments`: invalid value: map, "
       "expected map with a single key"},
      {"no replaced surveillant", "suggest_surveillants", R"({"replacingKind":null})", true,
       "[null]"},
      {"replaced surveillant absent", "suggest_surveillants", "{}", true, "[null]"},
      {"replaced surveillant as a number", "suggest_surveillants", R"({"replacingKind":5})", false,
       "invalid args `replacingKind` for command `suggest_surveillants`: invalid type: integer "
       "`5`, expected string or map"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The command is part of the case here, so one loop serves the whole table.
    const Outcome outcome = run_arguments(c.command, c.arguments);
    EXPECT_EQ(outcome.ok, c.ok);
    // Refusals are compared in full, including the argument and command they name, so rewording a
    // reader's message means changing these cases as well.
    EXPECT_EQ(outcome.text, c.text);
  }
}

}  // namespace
}  // namespace vorne::commands
