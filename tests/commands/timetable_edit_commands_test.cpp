// The timetable editing commands through the real dispatcher: every refusal text exactly, the
// project left byte for byte as it was after a refusal, and the answers' forms.

#include <gtest/gtest.h>

#include "command_harness.hpp"
#include "school_builder.hpp"

namespace vorne::commands {
namespace {

using scheduler::testing::block;
using scheduler::testing::in_option_group;
using scheduler::testing::lesson;
using scheduler::testing::SchoolBuilder;
using testing::CommandHarness;

model::PlacedActivity placed(std::string activity, std::uint64_t block_index, std::uint64_t day,
                             std::uint64_t period) {
  return {std::move(activity), block_index, {day, period}, std::nullopt};
}

// One cell of the two days for each refusal of a swap of D (teacher TD, class cD). Period 3 is a
// break.
model::Institution editing_school(bool generated) {
  model::Slots all_but_last;
  for (std::uint64_t day = 0; day < 2; ++day) {
    for (std::uint64_t period = 0; period < 5; ++period) {
      if (day != 1 || period != 4) all_but_last.push_back({day, period});
    }
  }
  auto subject = [](model::Activity activity, std::string subject_id) {
    activity.subject_id = std::move(subject_id);
    return activity;
  };
  model::Institution project =
      SchoolBuilder()
          .grid(2, 5, {3})
          .activity(lesson("D", {"TD"}, {"cD"}))
          .activity(lesson("D2", {"TD2"}, {"cD2"}, {block(2)}))
          .activity(subject(lesson("C", {"TC"}, {"cC"}), "svt"))
          .activity(lesson("X", {"TD", "TX"}, {"cX"}))
          .activity(lesson("Y", {"TY"}, {"cD"}))
          .activity(lesson("U", {"TU"}, {"cU"}))
          .activity(lesson("L", {"TL"}, {"cD"},
                           {block(1, model::BlockRelation::Free, model::TimeSlot{0, 2})}))
          .activity(in_option_group("opt", lesson("G", {"TG"}, {"cD"})))
          .activity(in_option_group("opt", lesson("G2", {"TG2"}, {"cG2"})))
          .activity(lesson("O1", {"TO1"}, {"cD"}))
          .activity(lesson("O2", {"TO2"}, {"cD"}))
          .activity(lesson("S", {"TS"}, {"cD"}))
          .rule(model::StudentSetNotAvailable{"cD", {{1, 2}}})
          .rule(model::TeacherNotAvailable{"TO2", all_but_last})
          .build();
  if (generated) {
    project.last_generation = model::GenerationResult{
        .placements = {placed("D", 0, 1, 0), placed("D2", 0, 0, 0), placed("C", 0, 1, 0),
                       placed("X", 0, 0, 0), placed("Y", 0, 0, 0), placed("U", 0, 0, 1),
                       placed("L", 0, 0, 2), placed("G", 0, 0, 4), placed("G2", 0, 0, 4),
                       placed("O1", 0, 1, 2), placed("O2", 0, 1, 4), placed("S", 3, 1, 1)}};
  }
  return project;
}

std::string drop(const char* activity, std::uint64_t block_index, std::uint64_t day,
                 std::uint64_t period) {
  return std::string(R"({"activityId":")") + activity + R"(","blockIndex":)" +
         std::to_string(block_index) + R"(,"day":)" + std::to_string(day) + R"(,"period":)" +
         std::to_string(period) + "}";
}

struct Refusal {
  const char* command;
  std::string arguments;
  const char* text;
  bool generated = true;
};

std::vector<Refusal> swap_refusals(const char* command) {
  return {
      {command, drop("nobody", 0, 0, 0), "Activité introuvable."},
      {command, drop("D", 1, 0, 0), "Séance introuvable."},
      {command, drop("D", 0, 2, 0), "Créneau hors de la grille horaire."},
      {command, drop("D", 0, 0, 5), "Créneau hors de la grille horaire."},
      {command, drop("D2", 0, 0, 4), "La séance déborderait de la fin de journée."},
      {command, drop("D2", 0, 0, 2), "Impossible de placer un cours sur une pause."},
      {command, drop("D", 0, 0, 0), "Aucun emploi du temps généré pour l'instant.", false},
      {command, drop("D", 0, 0, 0),
       "Impossible d'échanger : plusieurs cours occupent déjà ce créneau."},
      {command, drop("D", 0, 0, 1), "Ce créneau est déjà libre."},
      {command, drop("D", 0, 1, 1), "Séance occupante introuvable."},
      {command, drop("D", 0, 0, 2),
       "Ce créneau est verrouillé — impossible de le libérer automatiquement."},
      {command, drop("D", 0, 0, 4),
       "Ce cours fait partie d'un groupe d'options synchronisé — un échange automatique le "
       "désynchroniserait."},
      {command, drop("D", 0, 1, 2),
       "Impossible d'échanger : ce créneau reste indisponible pour une autre raison."},
      {command, drop("D", 0, 1, 4),
       "Impossible d'échanger : aucun autre créneau disponible pour le cours déplacé."},
  };
}

std::string permutation(const char* a, const char* ta, const char* b, const char* tb) {
  return std::string(R"({"activityAId":")") + a + R"(","teacherAId":")" + ta +
         R"(","activityBId":")" + b + R"(","teacherBId":")" + tb + R"("})";
}

std::vector<Refusal> all_refusals() {
  std::vector<Refusal> rows{
      {"move_block", drop("nobody", 0, 0, 0), "Activité introuvable."},
      {"move_block", drop("D", 1, 0, 0), "Séance introuvable."},
      {"move_block", drop("D", 0, 2, 0), "Créneau hors de la grille horaire."},
      {"move_block", drop("D2", 0, 0, 4), "La séance déborderait de la fin de journée."},
      {"move_block", drop("D2", 0, 0, 2), "Impossible de placer un cours sur une pause."},
      {"move_block", drop("D", 0, 0, 0),
       "Conflit : ce créneau est déjà occupé ou interdit par une contrainte \"dure\"."},
      {"move_block", R"({"activityId":"D","blockIndex":0,"day":0})",
       "invalid args `period` for command `move_block`: command move_block missing required key "
       "period"},
      {"check_slot_availability", R"({"activityId":"nobody","blockIndex":0})",
       "Activité introuvable."},
      {"check_slot_availability", R"({"activityId":"D","blockIndex":1})", "Séance introuvable."},
      {"set_locks_bulk", R"({"scope":"class","ids":[],"lock":true})",
       "Choisissez au moins un élément."},
      {"set_locks_bulk", R"({"scope":"all","ids":[],"lock":true})",
       "Aucun emploi du temps généré à verrouiller.", false},
      {"set_locks_bulk", R"({"scope":"salles","ids":["x"],"lock":false})",
       "Périmètre inconnu : salles"},
      {"permute_teacher_activities", permutation("D", "TD", "X", "TD"),
       "Choisissez un autre enseignant que celui-ci."},
      {"permute_teacher_activities", permutation("D", "TD", "D", "TX"),
       "Choisissez deux activités différentes."},
      {"permute_teacher_activities", permutation("nobody", "TD", "X", "TX"),
       "Activité introuvable."},
      {"permute_teacher_activities", permutation("D", "TX", "X", "TD"),
       "Cet enseignant ne fait pas partie de cette activité."},
      {"permute_teacher_activities", permutation("D", "TD", "nobody", "TX"),
       "Activité introuvable."},
      {"permute_teacher_activities", permutation("D", "TD", "X", "TY"),
       "Cet enseignant ne fait pas partie de cette activité."},
      {"permute_teacher_activities", permutation("D", "TD", "C", "TC"),
       "Les deux activités doivent porter sur la même discipline."},
      {"permute_teacher_activities", permutation("D", "TD", "D2", "TD2"),
       "Les deux activités doivent avoir le même nombre d'heures pour être permutées."},
  };
  for (const char* command : {"preview_swap", "apply_swap"}) {
    for (Refusal& row : swap_refusals(command)) rows.push_back(std::move(row));
  }
  return rows;
}

TEST(TimetableEditCommands, EveryRefusalTextLeavesTheProjectByteForByte) {
  for (const Refusal& row : all_refusals()) {
    SCOPED_TRACE(std::string(row.command) + " " + row.arguments);
    CommandHarness harness;
    harness.project.replace(editing_school(row.generated));
    const std::string before = harness.call("get_institution").text;
    const Outcome outcome = harness.call(row.command, row.arguments);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.text, row.text);
    EXPECT_EQ(harness.call("get_institution").text, before);
  }
}

TEST(TimetableEditCommands, AnActivityIdThatNamesNothingChangesNothing) {
  const std::pair<const char*, std::string> kCalls[] = {
      {"move_block", drop("nobody", 0, 1, 1)},
      {"preview_swap", drop("nobody", 0, 1, 1)},
      {"apply_swap", drop("nobody", 0, 1, 1)},
      {"check_slot_availability", R"({"activityId":"nobody","blockIndex":0})"},
      {"unlock_block", R"({"activityId":"nobody","blockIndex":0})"},
      {"unplace_block", R"({"activityId":"nobody","blockIndex":0})"},
      {"set_locks_bulk", R"({"scope":"teacher","ids":["nobody"],"lock":true})"},
      {"detach_class_from_activity", R"({"activityId":"nobody","studentSetId":"cD"})"},
      {"permute_teacher_activities", permutation("nobody", "TD", "X", "TX")},
  };
  for (const auto& [command, arguments] : kCalls) {
    SCOPED_TRACE(command);
    CommandHarness harness;
    harness.project.replace(editing_school(true));
    const std::string before = harness.call("get_institution").text;
    harness.call(command, arguments);
    EXPECT_EQ(harness.call("get_institution").text, before);
  }
}

TEST(TimetableEditCommands, AnswerTheFreeStartsAndTheSwapPreviewInTheirForms) {
  CommandHarness harness;
  harness.project.replace(editing_school(true));
  // D's class or teacher is taken everywhere else but at (0, 1); period 3 is a break.
  EXPECT_EQ(harness.call("check_slot_availability", R"({"activityId":"D","blockIndex":0})").text,
            R"([{"day":0,"period":1},{"day":1,"period":0}])");

  harness.project.replace(scheduler::testing::SchoolBuilder()
                              .grid(1, 3)
                              .activity(lesson("D", {"TD"}, {"c"}))
                              .activity(lesson("O", {"TO"}, {"c"}))
                              .build());
  harness.project.with_project([](model::Institution& project) {
    project.last_generation =
        model::GenerationResult{.placements = {placed("D", 0, 0, 2), placed("O", 0, 0, 0)}};
  });
  const std::string before = harness.call("get_institution").text;
  const Outcome preview = harness.call("preview_swap", drop("D", 0, 0, 0));
  EXPECT_EQ(harness.call("get_institution").text, before);
  EXPECT_EQ(
      preview.text,
      R"({"occupant_activity_id":"O","occupant_block_index":0,"relocated_slot":{"day":0,"period":1}})");
  const Outcome applied = harness.call("apply_swap", drop("D", 0, 0, 0));
  ASSERT_TRUE(applied.ok) << applied.text;
  EXPECT_EQ(applied.text, harness.call("get_institution").text);
  const model::Institution project = harness.project.copy();
  EXPECT_EQ(project.last_generation->placements,
            (std::vector{placed("D", 0, 0, 0), placed("O", 0, 0, 1)}));
  EXPECT_EQ(project.activities[0].blocks[0].locked_slot, (model::TimeSlot{0, 0}));
  EXPECT_EQ(project.activities[1].blocks[0].locked_slot, (model::TimeSlot{0, 1}));
}

TEST(TimetableEditCommands, AMoveAnswersTheProjectWithTheSessionLocked) {
  CommandHarness harness;
  harness.project.replace(editing_school(true));
  const Outcome moved = harness.call("move_block", drop("C", 0, 0, 1));
  ASSERT_TRUE(moved.ok) << moved.text;
  EXPECT_EQ(moved.text, harness.call("get_institution").text);
  const model::Institution project = harness.project.copy();
  EXPECT_EQ(project.activities[2].blocks[0].locked_slot, (model::TimeSlot{0, 1}));
}

// The follow-up counts each date on the timetable in force that day: a move keeps the week it
// replaced for the days before today, and answers it in the project.
TEST(TimetableEditCommands, AChangeOfPlacementsKeepsTheWeekItReplacesForTheDaysBefore) {
  CommandHarness harness;
  model::Institution school = editing_school(true);
  school.calendar.year_start_date = "2026-10-05";
  school.calendar.year_end_date = "2027-07-30";
  harness.project.replace(school);
  const std::vector<model::PlacedActivity> first_week = school.last_generation->placements;
  harness.now = 1'799'668'800;  // 2027-01-11 at noon UTC

  ASSERT_TRUE(harness.call("move_block", drop("C", 0, 0, 1)).ok);
  const std::vector<model::ReplacedTimetable> kept{{"2027-01-11", first_week}};
  EXPECT_EQ(harness.project.copy().replaced_timetables, kept);
  EXPECT_NE(harness.call("get_institution")
                .text.find(R"("replaced_timetables":[{"replaced_on":"2027-01-11")"),
            std::string::npos);

  // A second change on the same day: the days before still had the first week.
  ASSERT_TRUE(harness.call("unplace_block", R"({"activityId":"U","blockIndex":0})").ok);
  EXPECT_EQ(harness.project.copy().replaced_timetables, kept);

  // Locks change no placement: nothing more is kept a week later.
  harness.now = 1'799'668'800 + 7 * 86'400;
  ASSERT_TRUE(harness.call("unlock_block", R"({"activityId":"C","blockIndex":0})").ok);
  EXPECT_EQ(harness.project.copy().replaced_timetables, kept);

  const std::vector<model::PlacedActivity> second_week =
      harness.project.copy().last_generation->placements;
  ASSERT_TRUE(harness.call("move_block", drop("C", 0, 1, 1)).ok);
  EXPECT_EQ(harness.project.copy().replaced_timetables,
            (std::vector<model::ReplacedTimetable>{{"2027-01-11", first_week},
                                                   {"2027-01-18", second_week}}));
}

}  // namespace
}  // namespace vorne::commands
