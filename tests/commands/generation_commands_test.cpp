/*
 * Drives the generation commands through the harness and checks what they leave behind: the
 * answer, the current timetable, the history and the progress events. Small built schools fix the
 * course of a run, since one is solved at the first attempt, one can never be completed and one
 * holds more than fits. Tests of cancelling and of overlapping commands hold a run at its first
 * event, or hold the project lock, so that the order of the threads is known. The remaining tests
 * cover completion, which starts from the current timetable, and restoring a result from the
 * history.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "command_harness.hpp"
#include "school_builder.hpp"

namespace vorne::commands {
namespace {

using scheduler::testing::block;
using scheduler::testing::easy_school;
using scheduler::testing::lesson;
using scheduler::testing::overfull_school;
using scheduler::testing::SchoolBuilder;
using testing::CommandHarness;
using testing::json_text;

// A lock that leaves the grid is never placed, so every attempt is made; the search drops it
// at once and ends, so the run still takes no time.
model::Institution lost_lock_school() {
  // The lost block has length 2 and is locked at period 1, so it would need periods 1 and 2, while
  // a day of two periods has just 0 and 1. Lesson a has another teacher and is not affected.
  return SchoolBuilder()
      .grid(1, 2)
      .activity(lesson("a", {"T1"}, {}))
      .activity(
          lesson("lost", {"T2"}, {}, {block(2, model::BlockRelation::Free, model::TimeSlot{0, 1})}))
      .build();
}

// A failed outcome is reported with its text first. The text is then parsed regardless, and
// value() ends the test if it is not a result.
model::GenerationResult generation_result_of(const Outcome& outcome) {
  EXPECT_TRUE(outcome.ok) << outcome.text;
  return model::read_json<model::GenerationResult>(outcome.text).value();
}

std::string iterations(std::uint32_t max_iterations) {
  return R"({"maxIterations":)" + std::to_string(max_iterations) + "}";
}

// Builds the exact payload text, so field order and the explicit nulls are part of what is
// checked. Deep events are given step 1 and the others step 0, which is why the events of step 2
// are written out by hand further down.
std::string progress(std::uint32_t current, std::uint32_t total, bool deep) {
  return R"({"current":)" + std::to_string(current) + R"(,"total":)" + std::to_string(total) +
         R"(,"deep":)" + (deep ? "true" : "false") + R"(,"step":)" + (deep ? "1" : "0") +
         R"(,"placed":null,"placed_total":null})";
}

// Returns the payloads in the order they were sent and checks the name of each event on the way,
// so callers can compare whole sequences.
std::vector<std::string> progress_payloads(const CommandHarness& harness) {
  std::vector<std::string> payloads;
  for (const auto& event : harness.events()) {
    EXPECT_EQ(event.name, "generation-progress");
    payloads.push_back(event.payload);
  }
  return payloads;
}

TEST(GenerateTimetable, StoresTheResultAndRecordsItInTheHistory) {
  CommandHarness harness;
  harness.project.replace(easy_school());
  const Outcome outcome = harness.call("generate_timetable", R"({"maxIterations":5})");
  const model::GenerationResult result = generation_result_of(outcome);
  EXPECT_EQ(result.placements.size(), 3u);
  EXPECT_TRUE(result.unplaced_activity_ids.empty());
  EXPECT_FALSE(result.cancelled);

  const model::Institution project = harness.project.copy();
  EXPECT_EQ(project.last_generation, result);
  ASSERT_EQ(project.generation_history.size(), 1u);
  const model::GenerationHistoryEntry& entry = project.generation_history[0];
  // The pattern is that of a random UUID: the third group starts with 4 and the fourth with 8, 9,
  // a or b. The id differs from run to run, so its form is checked instead of its value.
  EXPECT_TRUE(std::regex_match(
      entry.id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << entry.id;
  // The time comes from the harness's clock, not from the system, which makes an exact comparison
  // possible.
  EXPECT_EQ(entry.generated_at, 1'700'000'000u);
  EXPECT_EQ(entry.result, result);
}

TEST(GenerateTimetable, TheHistoryKeepsTheFifteenNewestOldestFirst) {
  CommandHarness harness;
  harness.project.replace(easy_school());
  // Sixteen runs are one more than the history holds. Setting the clock to the run number labels
  // each entry with the run that made it.
  for (std::uint64_t run = 1; run <= 16; ++run) {
    harness.now = run;
    ASSERT_TRUE(harness.call("generate_timetable", R"({"maxIterations":1})").ok);
  }
  const auto history = harness.project.copy().generation_history;
  ASSERT_EQ(history.size(), 15u);
  for (std::size_t i = 0; i < history.size(); ++i) {
    // Entry 0 must carry time 2 and entry 14 time 16, which shows both the order and that run 1
    // was dropped.
    EXPECT_EQ(history[i].generated_at, i + 2) << "the first run is the one dropped";
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(history[i].id, history[j].id);
  }
}

TEST(GenerateTimetable, RefusesABadIterationCountAndChangesNothing) {
  const struct {
    const char* name;
    const char* arguments;
    std::string text;
  } kCases[] = {
      {"missing", "{}",
       "invalid args `maxIterations` for command `generate_timetable`: command generate_timetable "
       "missing required key maxIterations"},
      {"negative", R"({"maxIterations":-1})",
       "invalid args `maxIterations` for command `generate_timetable`: invalid value: integer "
       "`-1`, expected u32"},
      {"past 32 bits", R"({"maxIterations":4294967296})",
       "invalid args `maxIterations` for command `generate_timetable`: invalid value: integer "
       "`4294967296`, expected u32"},
      {"text", R"({"maxIterations":"5"})",
       "invalid args `maxIterations` for command `generate_timetable`: invalid type: string "
       "\"5\", expected u32"},
  };
  // One harness serves all the cases, so the project and the event list are also checked for
  // anything left over from an earlier refusal.
  CommandHarness harness;
  harness.project.replace(easy_school());
  const std::string before = harness.call("get_institution").text;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = harness.call("generate_timetable", c.arguments);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.text, c.text);
    EXPECT_EQ(harness.call("get_institution").text, before);
  }
  // The arguments are refused before a run begins, so not even a first progress event may have
  // been sent.
  EXPECT_TRUE(harness.events().empty());
}

// The search of these schools ends within its first second, which it reports as second 1.
TEST(GenerateTimetable, ProgressEventsFollowTheRunInOrder) {
  // The expected lists are complete, so one event too many fails as well. A perfect first attempt
  // jumps straight to the full count, 3 of 3, and this also keeps the case of 4294967295 attempts
  // short. A count of 0 is raised to 1, hence 1 of 1. The search counts against its own total of
  // 60, not against the attempts.
  const struct {
    const char* name;
    model::Institution project;
    const char* command;
    const char* arguments;
    std::vector<std::string> expected;
  } kCases[] = {
      {"perfect first attempt",
       easy_school(),
       "generate_timetable",
       R"({"maxIterations":3})",
       {progress(3, 3, false)}},
      {"the largest count",
       easy_school(),
       "generate_timetable",
       R"({"maxIterations":4294967295})",
       {progress(4294967295, 4294967295, false)}},
      {"zero counts as one attempt, then the search",
       lost_lock_school(),
       "generate_timetable",
       R"({"maxIterations":0})",
       {progress(1, 1, false), progress(1, 60, true)}},
      {"every attempt, then the search",
       lost_lock_school(),
       "generate_timetable",
       R"({"maxIterations":3})",
       {progress(1, 3, false), progress(2, 3, false), progress(3, 3, false),
        progress(1, 60, true)}},
      {"completion reports only its search",
       lost_lock_school(),
       "complete_timetable",
       "{}",
       {progress(1, 60, true)}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CommandHarness harness;
    harness.project.replace(c.project);
    ASSERT_TRUE(harness.call(c.command, c.arguments).ok);
    EXPECT_EQ(progress_payloads(harness), c.expected);
  }
}

// Two lessons of one class on a one-day grid under a soft limit of one a day: every week is
// complete and owes 1, so a new timetable goes through the quality phase, which reports in
// seconds of its 10 at step 2. A completion keeps the sessions where they are and reports none.
TEST(GenerateTimetable, ACompleteWeekWithAPenaltyIsPolishedAndSaysSo) {
  // The teachers differ, so only the class ties the two lessons together. Both must fall on the
  // single day, which is one more than the limit of 1 and gives exactly one soft violation
  // wherever they are put.
  const model::Institution project = SchoolBuilder()
                                         .grid(1, 3)
                                         .activity(lesson("a", {"T1"}, {"c"}))
                                         .activity(lesson("b", {"T2"}, {"c"}))
                                         .rule(model::MaxActivitiesPerDayStudentSet{"c", 1}, false)
                                         .build();
  CommandHarness harness;
  harness.project.replace(project);
  const model::GenerationResult result =
      generation_result_of(harness.call("generate_timetable", R"({"maxIterations":2})"));
  EXPECT_EQ(result.placements.size(), 2u);
  EXPECT_EQ(result.soft_violations, 1u);
  const std::vector<std::string> payloads = progress_payloads(harness);
  // Two attempts and at least one quality event are expected, and the indexes used below need all
  // three to exist.
  ASSERT_GE(payloads.size(), 3u);
  EXPECT_EQ(payloads[1], progress(2, 2, false));
  EXPECT_EQ(payloads[2],
            R"({"current":0,"total":10,"deep":true,"step":2,"placed":null,"placed_total":null})");
  for (std::size_t index = 2; index < payloads.size(); ++index) {
    // How many events follow and which second they show depends on the speed of the machine, so
    // just the fixed part of the payload is looked for.
    EXPECT_NE(payloads[index].find(R"("total":10,"deep":true,"step":2)"), std::string::npos);
  }

  // A fresh harness starts with an empty event list, so the events of the first run cannot be
  // mistaken for those of the completion. It receives the project with the finished week already
  // in it.
  CommandHarness completion;
  completion.project.replace(harness.project.copy());
  ASSERT_TRUE(completion.call("complete_timetable", "{}").ok);
  for (const std::string& payload : progress_payloads(completion)) {
    EXPECT_EQ(payload.find(R"("step":2)"), std::string::npos) << payload;
  }
}

// With 60 attempts asked, attempts and search both count to 60, so nothing is marked deep.
TEST(GenerateTimetable, SixtyAttemptsSendOnlyShallowEvents) {
  CommandHarness harness;
  harness.project.replace(lost_lock_school());
  ASSERT_TRUE(harness.call("generate_timetable", R"({"maxIterations":60})").ok);
  std::vector<std::string> expected;
  for (std::uint32_t attempt = 1; attempt <= 60; ++attempt) {
    expected.push_back(progress(attempt, 60, false));
  }
  // The search's event has the same text as that of the first attempt, 1 of 60. It can be told
  // apart only by its place, as the 61st and last entry.
  expected.push_back(progress(1, 60, false));
  EXPECT_EQ(progress_payloads(harness), expected);
}

TEST(GenerateTimetable, ACancelSentWhileNothingRunsIsForgotten) {
  CommandHarness harness;
  harness.project.replace(easy_school());
  // The cancel does set the flag here. The next generation clears it at its start, and without
  // that step this run would end before placing anything.
  ASSERT_EQ(harness.call("cancel_generation").text, "null");
  const model::GenerationResult result =
      generation_result_of(harness.call("generate_timetable", R"({"maxIterations":2})"));
  EXPECT_FALSE(result.cancelled);
  EXPECT_EQ(result.placements.size(), 3u);
  EXPECT_EQ(harness.project.copy().generation_history.size(), 1u);
}

// The run is held at its first progress event until cancel_generation, sent through the
// dispatcher from the test's thread, has been answered. Wherever the cancel meets the run, the
// result says it was stopped; it becomes the current timetable and the history's newest entry,
// so the timetable it replaced can still be restored from the entry before.
TEST(GenerateTimetable, ACancelDuringTheRunEndsItAndKeepsItsResult) {
  // Both cases are stopped at the event of attempt 1. With 1000 attempts the cancel falls before
  // attempt 2, and with a single attempt it falls before the search, so the two places where a run
  // looks at the flag are covered.
  const struct {
    const char* name;
    std::uint32_t max_iterations;
  } kCases[] = {
      {"between attempts", 1000},
      {"before the search, which ends at once", 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CommandHarness harness;
    model::Institution project = overfull_school();
    // The earlier timetable holds one placement, and the stopped run places one as well. A tie
    // lets the newer result take over, which the check on last_generation relies on.
    const model::GenerationResult earlier{.placements = {{"a", 0, {0, 0}, std::nullopt}}};
    project.last_generation = earlier;
    project.generation_history = {{"earlier", 1, earlier}};
    harness.project.replace(project);

    const std::optional<Outcome> outcome = harness.call_and_cancel_at_first_event(
        "generate_timetable", iterations(c.max_iterations));
    // An empty optional means the command did not finish after the cancel. The test has to end
    // here, since there is no outcome to read.
    ASSERT_TRUE(outcome) << "the run did not stop at the cancel";

    const model::GenerationResult result = generation_result_of(*outcome);
    EXPECT_TRUE(result.cancelled);
    // A stopped run carries no quality breakdown, so readers of a cancelled result must be ready
    // for its absence.
    EXPECT_FALSE(result.quality_breakdown.has_value());
    EXPECT_EQ(result.placements.size(), 1u);
    EXPECT_EQ(result.unplaced_activity_ids.size(), 2u);
    const model::Institution after = harness.project.copy();
    EXPECT_EQ(after.last_generation, result);
    ASSERT_EQ(after.generation_history.size(), 2u);
    EXPECT_EQ(after.generation_history[0].id, "earlier");
    EXPECT_EQ(after.generation_history[1].result, result);
    // The single event is the one at which the run was held. A second one would mean that work
    // went on after the cancel.
    EXPECT_EQ(progress_payloads(harness).size(), 1u) << "no other attempt and no search slice";
  }
}

// A run stopped with fewer sessions placed than the timetable it would replace leaves that one
// current, through the command as when the program's end stops it (the host sets the flag, then
// writes the session): the session file keeps the previous timetable, the history the stopped
// run, which the user can still take.
TEST(GenerateTimetable, AStoppedRunWorseThanTheCurrentTimetableLeavesItCurrent) {
  CommandHarness harness;
  model::Institution project = overfull_school();
  // Two placements are more than the one a stopped run reaches on this school, so the comparison
  // goes against the new result. The slots just need to be stored, and the count is what matters.
  const model::GenerationResult previous{
      .placements = {{"a", 0, {0, 0}, std::nullopt}, {"a", 1, {0, 1}, std::nullopt}}};
  project.last_generation = previous;
  project.generation_history = {{"previous", 1, previous}};
  harness.project.replace(project);

  const std::optional<Outcome> outcome =
      harness.call_holding_first_event("generate_timetable", iterations(1000), [&] {
        // The flag is set directly and not through cancel_generation, to show that the outcome
        // depends on the flag alone and not on the command that raised it.
        harness.cancel_flag.store(true);  // as the host does on SIGTERM
        return true;
      });
  ASSERT_TRUE(outcome) << "the run did not stop";
  const model::GenerationResult stopped = generation_result_of(*outcome);
  EXPECT_TRUE(stopped.cancelled);
  // Guards the setup: if the stopped run placed as many sessions, it would rightly become current
  // and the checks below would fail for the wrong reason.
  EXPECT_LT(stopped.placements.size(), previous.placements.size());
  ASSERT_EQ(harness.call("persist_current_session").text, "null");
  // The project is read back from the session file, so the checks cover what a later start would
  // load and not just what is in memory.
  const model::Institution saved =
      model::read_institution_json(testing::read_text(harness.places().session_file())).value();
  EXPECT_EQ(saved.last_generation, previous);
  ASSERT_EQ(saved.generation_history.size(), 2u);
  EXPECT_EQ(saved.generation_history[1].result, stopped);

  const std::string taken =
      harness
          .call("restore_generation",
                R"({"historyId":)" + json_text(saved.generation_history[1].id) + "}")
          .text;
  // Taking the stopped run goes by its history id and has no comparison of counts: one placement
  // replaces two, because the user asked for it.
  EXPECT_EQ(harness.project.copy().last_generation->placements, stopped.placements)
      << "« Prendre le nouveau » takes the stopped run from the history: " << taken;
}

// A second generation while one runs is answered at once, without waiting for the project, and
// leaves the running one alone: its cancel stays set, so the first run ends as asked.
TEST(GenerateTimetable, AGenerationArrivingWhileOneRunsIsRefusedAtOnce) {
  // Each command that starts a generation is tried as the second one, while the first is the same
  // long run of 1000 attempts in every case.
  const struct {
    const char* name;
    const char* command;
    const char* arguments;
  } kCases[] = {
      {"a full generation", "generate_timetable", R"({"maxIterations":5})"},
      {"a completion", "complete_timetable", "{}"},
      {"the exact mode", "generate_exact", R"({"seconds":20,"minimalChange":false})"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CommandHarness harness;
    harness.project.replace(overfull_school());
    Outcome second;
    // The callback runs while the first command is held at its event and still has the project. A
    // second command that waited for the project would therefore not come back, and the test would
    // report it instead of passing.
    const std::optional<Outcome> first = harness.call_holding_first_event(
        "generate_timetable", iterations(1000), [&] {
          // The cancel goes first on purpose. A generation clears the flag when it starts, so a
          // refused one must be turned away before that step, or the first run would lose its
          // cancel.
          EXPECT_EQ(harness.call("cancel_generation").text, "null");
          second = harness.call(c.command, c.arguments);
          // Returning the flag hands its state to the assertion below, which fails if the second
          // command cleared it.
          return harness.cancel_flag.load();
        });
    ASSERT_TRUE(first) << "the second command cleared the first one's cancel, or never returned";
    EXPECT_FALSE(second.ok);
    EXPECT_EQ(second.text, "Une génération est déjà en cours.");
    EXPECT_TRUE(generation_result_of(*first).cancelled);
    // One entry proves that the refused command neither ran nor left a record, since even a
    // stopped run is recorded once it has made an attempt.
    EXPECT_EQ(harness.project.copy().generation_history.size(), 1u) << "only the first one ran";
    harness.project.replace(easy_school());
    // The second check is only that the refusal is gone, because the commands differ in what they
    // need: the exact mode has no solver set up here and may fail for that reason.
    EXPECT_NE(harness.call(c.command, c.arguments).text, "Une génération est déjà en cours.")
        << "the run over, the next one is taken";
  }
}

// A cancel that lands while the command waits for the project lock stops the run before its
// first attempt: no timetable is made, so the current one stays and nothing is recorded.
TEST(GenerateTimetable, ACancelBeforeTheFirstAttemptKeepsTheCurrentTimetable) {
  // The score of 50 makes this result recognisable, so an answer that was rebuilt from the
  // placements instead of handed back would differ.
  const model::GenerationResult current{.placements = {{"a", 0, {0, 0}, std::nullopt}},
                                        .score = 50.0};
  // With no timetable to hand back, the answer is an empty result marked as cancelled. With one,
  // the current timetable is returned as it is and is not marked.
  model::GenerationResult nothing;
  nothing.cancelled = true;
  const struct {
    const char* name;
    std::optional<model::GenerationResult> current;
    model::GenerationResult answer;
  } kCases[] = {
      {"with a timetable", current, current},
      {"without one", std::nullopt, nothing},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CommandHarness harness;
    model::Institution project = easy_school();
    project.last_generation = c.current;
    harness.project.replace(project);
    const std::string before = harness.call("get_institution").text;

    // The flag starts raised so that its fall can be seen from this thread. That fall is the sign
    // that the command has begun.
    harness.cancel_flag = true;
    // The future is declared outside the callback because one from std::async waits in its
    // destructor. Destroyed inside, it would wait for a command that is itself waiting for the
    // lock held there, and neither would move.
    std::future<Outcome> running;
    harness.project.read([&](const model::Institution&) {
      running = std::async(std::launch::async, [&] {
        return harness.call("generate_timetable", R"({"maxIterations":3})");
      });
      // The command clears the flag before it waits for the lock held here.
      while (harness.cancel_flag.load()) std::this_thread::yield();
      // The answer arrives while this thread still holds the project, so the cancel cannot depend
      // on the lock. It also has to come after the flag was cleared, or the command would wipe it
      // out.
      EXPECT_EQ(harness.call("cancel_generation").text, "null");
      return 0;
    });
    // The lock was released when read returned, so the command can now go on, find the flag set
    // and finish.
    const Outcome outcome = running.get();
    ASSERT_TRUE(outcome.ok) << outcome.text;
    // Comparing the text covers the whole result, including the fields that are left empty.
    EXPECT_EQ(outcome.text, model::to_compact_json(c.answer));
    EXPECT_EQ(harness.call("get_institution").text, before);
    EXPECT_TRUE(harness.events().empty());
  }
}

TEST(CompleteTimetable, WithoutATimetablePlacesEverything) {
  CommandHarness harness;
  harness.project.replace(easy_school());
  // No argument text is passed, which this command accepts because it requires no key.
  const model::GenerationResult result = generation_result_of(harness.call("complete_timetable"));
  EXPECT_EQ(result.placements.size(), 3u);
  EXPECT_TRUE(result.unplaced_activity_ids.empty());
  const model::Institution project = harness.project.copy();
  EXPECT_EQ(project.last_generation, result);
  ASSERT_EQ(project.generation_history.size(), 1u);
  EXPECT_EQ(project.generation_history[0].result, result);
}

TEST(CompleteTimetable, KeepsThePlacementsThatStillFitAndPlacesTheRest) {
  CommandHarness harness;
  model::Institution project = easy_school();
  project.activities.push_back(lesson("new", {"T3"}, {"d"}));
  // Each placement stands for one case: b at {1, 3} still fits and must stay, block 1 of a lies at
  // period 9 on a day of four periods, and gone names an activity the project does not have. Block
  // 0 of a and the lesson new have no placement at all.
  project.last_generation = model::GenerationResult{.placements = {
                                                        {"b", 0, {1, 3}, std::nullopt},
                                                        {"a", 1, {0, 9}, std::nullopt},
                                                        {"gone", 0, {0, 0}, std::nullopt},
                                                    }};
  harness.project.replace(project);
  const model::GenerationResult result = generation_result_of(harness.call("complete_timetable"));
  EXPECT_TRUE(result.unplaced_activity_ids.empty());
  std::vector<std::pair<std::string, std::uint64_t>> blocks;
  for (const auto& placed : result.placements) {
    blocks.emplace_back(placed.activity_id, placed.block_index);
    if (placed.activity_id == "b") {
      EXPECT_EQ(placed.start, (model::TimeSlot{1, 3}));
    }
    // The periods run from 0 to 3, so this would catch the old placement at period 9 if it had
    // been carried over.
    EXPECT_LT(placed.start.period, 4u);
  }
  // Placements may come in any order, so the pairs are sorted first. The four left are two blocks
  // of a, one of b and one of new, which shows that each block is placed once and that gone has
  // disappeared.
  std::sort(blocks.begin(), blocks.end());
  EXPECT_EQ(blocks, (std::vector<std::pair<std::string, std::uint64_t>>{
                        {"a", 0}, {"a", 1}, {"b", 0}, {"new", 0}}));
  EXPECT_EQ(harness.project.copy().last_generation, result);
}

TEST(RestoreGeneration, MakesAPastTimetableCurrentAndLeavesTheHistory) {
  CommandHarness harness;
  harness.project.replace(easy_school());
  // Each run gets its own seed so that the two timetables differ. With equal ones, restoring the
  // first would change nothing and prove nothing.
  for (std::uint64_t seed : {1, 2}) {
    harness.seed = seed;
    ASSERT_TRUE(harness.call("generate_timetable", R"({"maxIterations":1})").ok);
  }
  const model::Institution generated = harness.project.copy();
  ASSERT_EQ(generated.generation_history.size(), 2u);
  const model::GenerationHistoryEntry& first = generated.generation_history[0];
  // Stops the test if a change in the generator makes both seeds agree, before the later checks
  // could pass without meaning.
  ASSERT_NE(first.result, *generated.last_generation) << "pick seeds that give two timetables";

  const std::string arguments = R"({"historyId":)" + json_text(first.id) + "}";
  const Outcome restored = harness.call("restore_generation", arguments);
  ASSERT_TRUE(restored.ok) << restored.text;
  // The expected project is the old one with a single field exchanged, so the comparison also
  // shows that restoring adds no history entry and does not reorder the list.
  model::Institution expected = generated;
  expected.last_generation = first.result;
  EXPECT_EQ(restored.text, model::to_compact_json(expected));
  EXPECT_EQ(harness.call("get_institution").text, restored.text);
  EXPECT_EQ(harness.call("restore_generation", arguments).text, restored.text) << "again";

  // An unknown id is no error: the command answers with the project as it stands. The same holds
  // for the known id with a space in front, since nothing is trimmed.
  EXPECT_EQ(harness.call("restore_generation", R"({"historyId":"inconnu"})").text, restored.text);
  EXPECT_EQ(harness.call("restore_generation", R"({"historyId":" )" + first.id + R"("})").text,
            restored.text)
      << "ids compare exactly";
}

TEST(RestoreGeneration, RefusesAMissingHistoryId) {
  CommandHarness harness;
  // The harness is used without loading a school, as the arguments are refused before the project
  // matters.
  const std::string before = harness.call("get_institution").text;
  const struct {
    const char* arguments;
    std::string text;
  } kCases[] = {
      {"{}",
       "invalid args `historyId` for command `restore_generation`: command restore_generation "
       "missing required key historyId"},
      {R"({"historyId":5})",
       "invalid args `historyId` for command `restore_generation`: invalid type: integer `5`, "
       "expected a string"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.arguments);
    const Outcome outcome = harness.call("restore_generation", c.arguments);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.text, c.text);
  }
  EXPECT_EQ(harness.call("get_institution").text, before);
}

}  // namespace
}  // namespace vorne::commands
