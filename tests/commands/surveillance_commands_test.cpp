#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "command_harness.hpp"
#include "exam_builder.hpp"

namespace vorne::commands {
namespace {

using surveillance::testing::exam;
using surveillance::testing::ExamBuilder;
using surveillance::testing::in_period;
using surveillance::testing::kStaff;
using surveillance::testing::kTeacher;
using surveillance::testing::on;
using testing::CommandHarness;

// Period p1 (June) and p2 (March), with a current plan mixing both periods' entries.
model::Institution two_periods() {
  return ExamBuilder()
      .teacher("T1")
      .teacher("T2")
      .teacher("T3")
      .staff("S1")
      .staff("S2")
      .session(exam("a1", "2024-06-03", "08:00", 2.0f))
      .session(exam("a2", "2024-06-03", "10:00", 2.0f))
      .session(exam("a3", "2024-06-04", "08:00", 1.0f, 2))
      .session(in_period("p2", exam("b1", "2024-03-04", "08:00", 2.0f)))
      .session(in_period("p2", exam("b2", "2024-03-05", "08:00", 2.0f)))
      .plan({on("a1", kTeacher, "T1"), on("b1", kTeacher, "T2", true), on("a2", kStaff, "S1", true),
             on("b2", kStaff, "S2")},
            {{"a3", 1}, {"b2", 1}})
      .build();
}

CommandHarness& loaded(CommandHarness& harness, const model::Institution& project) {
  const Outcome restored = harness.call(
      "restore_institution", R"({"institution":)" + model::to_compact_json(project) + "}");
  EXPECT_TRUE(restored.ok) << restored.text;
  return harness;
}

model::Institution parse(const Outcome& outcome) {
  EXPECT_TRUE(outcome.ok) << outcome.text;
  Result<model::Institution> project = model::read_institution_json(outcome.text);
  EXPECT_TRUE(project.ok()) << (project.ok() ? "" : project.error().text);
  return project.ok() ? project.value() : model::Institution{};
}

std::string period(const char* id) { return std::string(R"({"periodId":")") + id + R"("})"; }

TEST(GenerateSurveillanceSchedule, KeepsOtherPeriodsInPlaceAndPutsThePlannedOnesAfter) {
  CommandHarness harness;
  harness.now = 1'717'400'000;
  const model::Institution project =
      parse(loaded(harness, two_periods()).call("generate_surveillance_schedule", period("p1")));
  const auto& plan = *project.last_surveillance_generation;
  ASSERT_GE(plan.assignments.size(), 4u);
  EXPECT_EQ(std::vector(plan.assignments.begin(), plan.assignments.begin() + 3),
            (std::vector{on("b1", kTeacher, "T2", true), on("b2", kStaff, "S2"),
                         on("a2", kStaff, "S1", true)}));
  std::multiset<std::string> planned;
  for (auto each = plan.assignments.begin() + 3; each != plan.assignments.end(); ++each) {
    EXPECT_FALSE(each->locked);
    planned.insert(each->session_id);
  }
  EXPECT_EQ(planned, (std::multiset<std::string>{"a1", "a3", "a3"}));
  EXPECT_EQ(plan.understaffed, (std::vector<model::UnderstaffedSession>{{"b2", 1}}));

  ASSERT_EQ(project.surveillance_generation_history.size(), 1u);
  const auto& entry = project.surveillance_generation_history[0];
  EXPECT_TRUE(std::regex_match(
      entry.id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << entry.id;
  EXPECT_EQ(entry.generated_at, 1'717'400'000u);
  EXPECT_EQ(entry.result, plan);
  EXPECT_EQ(harness.call("get_institution").text, model::to_compact_json(project));

  // The same period again: its entries move to the end once more, the others stay.
  const model::Institution again =
      parse(harness.call("generate_surveillance_schedule", period("p1")));
  EXPECT_EQ(again.last_surveillance_generation, plan);
  const model::Institution other =
      parse(harness.call("generate_surveillance_schedule", period("p2")));
  const auto& moved = other.last_surveillance_generation->assignments;
  ASSERT_EQ(moved.size(), plan.assignments.size());
  EXPECT_EQ(std::vector(moved.begin(), moved.end() - 2),
            std::vector(plan.assignments.begin() + 2, plan.assignments.end()));
  EXPECT_EQ(moved[moved.size() - 2], on("b1", kTeacher, "T2", true));
  EXPECT_EQ(moved.back().session_id, "b2");
  EXPECT_TRUE(other.last_surveillance_generation->understaffed.empty());
}

TEST(GenerateSurveillanceSchedule, APeriodWithoutSessionsStillEntersTheHistory) {
  CommandHarness harness;
  const model::Institution project =
      parse(loaded(harness, two_periods()).call("generate_surveillance_schedule", period("none")));
  EXPECT_EQ(project.last_surveillance_generation, two_periods().last_surveillance_generation);
  ASSERT_EQ(project.surveillance_generation_history.size(), 1u);
  EXPECT_EQ(project.surveillance_generation_history[0].result,
            *two_periods().last_surveillance_generation);
}

TEST(GenerateSurveillanceSchedule, TheHistoryKeepsTheFifteenNewest) {
  CommandHarness harness;
  loaded(harness, two_periods());
  for (std::uint64_t run = 1; run <= 16; ++run) {
    harness.now = run;
    ASSERT_TRUE(harness.call("generate_surveillance_schedule", period("p1")).ok);
  }
  const auto history = harness.project.copy().surveillance_generation_history;
  ASSERT_EQ(history.size(), 15u);
  std::set<std::string> ids;
  for (std::size_t i = 0; i < history.size(); ++i) {
    EXPECT_EQ(history[i].generated_at, i + 2) << "the first plan is the one dropped";
    ids.insert(history[i].id);
  }
  EXPECT_EQ(ids.size(), 15u);
}

TEST(RestoreSurveillanceGeneration, BringsBackTheRecordedPlanAfterManualEdits) {
  CommandHarness harness;
  const model::Institution generated =
      parse(loaded(harness, two_periods()).call("generate_surveillance_schedule", period("p1")));
  const std::string history_id = generated.surveillance_generation_history[0].id;
  ASSERT_TRUE(harness
                  .call("remove_surveillance_assignment",
                        R"({"sessionId":"b1","kind":"Teacher","id":"T2"})")
                  .ok);
  const model::Institution restored = parse(
      harness.call("restore_surveillance_generation", R"({"historyId":")" + history_id + R"("})"));
  EXPECT_EQ(restored.last_surveillance_generation, generated.last_surveillance_generation);
  EXPECT_EQ(restored.surveillance_generation_history, generated.surveillance_generation_history);
  const std::string before = harness.call("get_institution").text;
  EXPECT_EQ(harness.call("restore_surveillance_generation", R"({"historyId":"inconnu"})").text,
            before);
}

TEST(SurveillanceAssignments, ManualEditsLockAndLeaveTheUnderstaffedCounts) {
  CommandHarness harness;
  loaded(harness, two_periods());
  const model::Institution added = parse(harness.call(
      "add_manual_surveillance_assignment", R"({"sessionId":"a3","kind":"Staff","id":"S9"})"));
  EXPECT_EQ(added.last_surveillance_generation->assignments.back(), on("a3", kStaff, "S9", true));
  EXPECT_EQ(added.last_surveillance_generation->understaffed,
            two_periods().last_surveillance_generation->understaffed);

  const model::Institution swapped = parse(harness.call(
      "swap_surveillance_assignments",
      R"({"sessionIdA":"a1","kindA":"Teacher","idA":"T1","sessionIdB":"a3","kindB":"Staff","idB":"S9"})"));
  EXPECT_EQ(swapped.last_surveillance_generation->assignments[0], on("a1", kStaff, "S9", true));
  EXPECT_EQ(swapped.last_surveillance_generation->assignments.back(),
            on("a3", kTeacher, "T1", true));

  const model::Institution removed = parse(harness.call(
      "remove_surveillance_assignment", R"({"sessionId":"a3","kind":"Teacher","id":"T1"})"));
  EXPECT_EQ(removed.last_surveillance_generation->assignments.size(), 4u);
  EXPECT_EQ(removed.last_surveillance_generation->understaffed,
            two_periods().last_surveillance_generation->understaffed);
}

TEST(SurveillanceAssignments, ASwapWithinOneSessionExchangesAndLocksBoth) {
  CommandHarness harness;
  model::Institution project = two_periods();
  project.last_surveillance_generation->assignments = {on("a3", kTeacher, "T1"),
                                                       on("a3", kStaff, "S1")};
  const model::Institution swapped = parse(
      loaded(harness, project)
          .call(
              "swap_surveillance_assignments",
              R"({"sessionIdA":"a3","kindA":"Teacher","idA":"T1","sessionIdB":"a3","kindB":"Staff","idB":"S1"})"));
  EXPECT_EQ(swapped.last_surveillance_generation->assignments,
            (std::vector{on("a3", kStaff, "S1", true), on("a3", kTeacher, "T1", true)}));
}

TEST(SurveillanceAssignments, ARefusedEditChangesNothing) {
  const std::string kOverlapAt9 =
      "Cette personne surveille déjà une autre séance le 2024-06-03 à 09:00 : elle ne peut pas "
      "être à deux endroits à la fois.";
  model::Institution without_plan = two_periods();
  without_plan.last_surveillance_generation.reset();
  model::Institution overlapping = two_periods();
  // T1 holds a1 (8h-10h) and a3; taking T3's 9h session in exchange for a3 would overlap.
  overlapping.surveillance_sessions.push_back(exam("a9", "2024-06-03", "09:00", 0.5f));
  overlapping.last_surveillance_generation->assignments.push_back(on("a9", kTeacher, "T3"));
  overlapping.last_surveillance_generation->assignments.push_back(on("a3", kTeacher, "T1"));
  model::Institution doubled = two_periods();
  doubled.surveillance_sessions.push_back(exam("vide", "2024-06-05", "08:00", 0.0f));
  doubled.last_surveillance_generation->assignments = {
      on("vide", kTeacher, "T1"), on("vide", kTeacher, "T2"), on("a1", kTeacher, "T1")};
  const struct {
    const char* name;
    model::Institution project;
    const char* command;
    std::string arguments;
    std::string refusal;
  } kCases[] = {
      {"an unknown session", two_periods(), "add_manual_surveillance_assignment",
       R"({"sessionId":"zz","kind":"Teacher","id":"T1"})", "Séance introuvable."},
      {"someone already on the session", two_periods(), "add_manual_surveillance_assignment",
       R"({"sessionId":"a2","kind":"Staff","id":"S1"})",
       "Cette personne surveille déjà cette séance."},
      {"an unknown session, without a plan", without_plan, "add_manual_surveillance_assignment",
       R"({"sessionId":"zz","kind":"Teacher","id":"T1"})", "Séance introuvable."},
      {"an overlap with a session held", overlapping, "add_manual_surveillance_assignment",
       R"({"sessionId":"a9","kind":"Teacher","id":"T1"})", kOverlapAt9},
      {"a swap without a plan", without_plan, "swap_surveillance_assignments",
       R"({"sessionIdA":"a1","kindA":"Teacher","idA":"T1","sessionIdB":"a2","kindB":"Staff","idB":"S1"})",
       "Aucune affectation à échanger."},
      {"a swap of a missing first assignment", two_periods(), "swap_surveillance_assignments",
       R"({"sessionIdA":"a1","kindA":"Staff","idA":"T1","sessionIdB":"a2","kindB":"Staff","idB":"S1"})",
       "Première affectation introuvable."},
      {"a swap of a missing second assignment", two_periods(), "swap_surveillance_assignments",
       R"({"sessionIdA":"a1","kindA":"Teacher","idA":"T1","sessionIdB":"a3","kindB":"Staff","idB":"S1"})",
       "Seconde affectation introuvable."},
      {"a swap that makes the second person overlap", overlapping, "swap_surveillance_assignments",
       R"({"sessionIdA":"a9","kindA":"Teacher","idA":"T3","sessionIdB":"a3","kindB":"Teacher","idB":"T1"})",
       kOverlapAt9},
      {"a swap that puts one person twice on a session of no length", doubled,
       "swap_surveillance_assignments",
       R"({"sessionIdA":"vide","kindA":"Teacher","idA":"T2","sessionIdB":"a1","kindB":"Teacher","idB":"T1"})",
       "Cette personne surveille déjà une autre séance le 2024-06-05 à 08:00 : elle ne peut pas "
       "être à deux endroits à la fois."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CommandHarness harness;
    const std::string before = loaded(harness, c.project).call("get_institution").text;
    const Outcome outcome = harness.call(c.command, c.arguments);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.text, c.refusal);
    EXPECT_EQ(harness.call("get_institution").text, before);
  }
}

TEST(SuggestSurveillants, ProposesEachPersonOnceAndNeverThoseOnTheSession) {
  CommandHarness harness;
  model::Institution project = two_periods();
  project.last_surveillance_generation->assignments = {
      on("a3", kTeacher, "T1", true), on("a3", kStaff, "S1"), on("a1", kTeacher, "T2"),
      on("b1", kTeacher, "T3")};
  loaded(harness, project);
  const std::string before = harness.call("get_institution").text;
  const Outcome outcome = harness.call(
      "suggest_surveillants", R"({"sessionId":"a3","replacingKind":"Staff","replacingId":"S1"})");
  ASSERT_TRUE(outcome.ok) << outcome.text;
  const auto suggestions =
      model::read_json<std::vector<model::SurveillantSuggestion>>(outcome.text).value();
  // Five people may invigilate; T1 is on the session and S1 is the one replaced.
  std::set<std::pair<model::SurveillantKind, std::string>> people;
  for (const auto& suggestion : suggestions) {
    people.insert({suggestion.kind, suggestion.id});
    EXPECT_FALSE(suggestion.kind == kTeacher && suggestion.id == "T1");
    EXPECT_FALSE(suggestion.kind == kStaff && suggestion.id == "S1");
  }
  EXPECT_EQ(people.size(), suggestions.size()) << outcome.text;
  EXPECT_EQ(people, (std::set<std::pair<model::SurveillantKind, std::string>>{
                        {kTeacher, "T2"}, {kTeacher, "T3"}, {kStaff, "S2"}}));
  // T2 holds a1 in the period (2 h), T3 holds b1 of the other period (2 h): both count.
  for (const auto& suggestion : suggestions) {
    EXPECT_EQ(suggestion.hours, suggestion.id == "S2" ? 0.0f : 2.0f) << suggestion.id;
  }
  EXPECT_TRUE(outcome.text.starts_with(R"([{"kind":"Staff","id":"S2","hours":0.0},)"))
      << outcome.text;
  EXPECT_EQ(harness.call("get_institution").text, before);
}

TEST(SuggestSurveillants, AnswersNobodyForAnUnknownSessionOrWhenAllAreBusy) {
  CommandHarness harness;
  model::Institution project = two_periods();
  project.surveillance_constraints.push_back(
      {"c", model::SurveillanceMaxAssignments{kTeacher, "T1", 0}, false});
  for (const char* id : {"T2", "T3"}) {
    project.surveillance_constraints.push_back(
        {"c", model::SurveillanceNotAvailable{kTeacher, id, {"a1"}}, false});
  }
  project.surveillance_constraints.push_back(
      {"c", model::SurveillanceMaxPerDay{kStaff, "S1", 0}, false});
  project.last_surveillance_generation->assignments.push_back(on("a9", kStaff, "S2"));
  project.surveillance_sessions.push_back(exam("a9", "2024-06-03", "09:00", 1.0f));
  loaded(harness, project);
  EXPECT_EQ(harness.call("suggest_surveillants", R"({"sessionId":"zz"})").text, "[]");
  EXPECT_EQ(harness.call("suggest_surveillants", R"({"sessionId":"a1","replacingKind":null})").text,
            "[]");
}

}  // namespace
}  // namespace vorne::commands
