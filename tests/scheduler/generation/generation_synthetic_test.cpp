// A run on the synthetic schools, which are known to have a complete timetable: it must place
// nearly everything, and every placed block must still be accepted where it stands once the
// whole timetable is in place.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "bench/synthetic_school.hpp"
#include "model/timetable/generation.hpp"
#include "result_check.hpp"
#include "scheduler/generation/attempts/attempt_builder.hpp"
#include "scheduler/scheduler.hpp"
#include "scheduler/search/search_facts.hpp"

namespace vorne::scheduler::testing {
namespace {

// Every unlocked block of the result is accepted where it stands.
void expect_every_block_accepted(const model::Institution& project,
                                 const model::GenerationResult& result) {
  EXPECT_EQ(refused_blocks(project, result), 0u);
}

// Three attempts and their repair rounds, no search. The crossed year groups (every set busy
// every hour, electives cutting across each other) leave more out to the search.
TEST(SyntheticGeneration, PlacesNearlyEverythingWithinTheRules) {
  const struct {
    const char* name;
    std::size_t percent_placed;
  } kCases[] = {{"cem-large", 95}, {"lycee-large", 95}, {"mixte-large", 95},
                {"yeargroup-crossed", 90}};
  for (const auto& [name, percent_placed] : kCases) {
    for (std::uint64_t seed = 1; seed <= 2; ++seed) {
      SCOPED_TRACE(std::string(name) + " seed " + std::to_string(seed));
      const auto school = bench::make_school(name, seed);
      GenerationRandom random(seed);
      GenerationEnvironment environment{random};
      const auto result = run_heuristic_generation(school.project, {.attempts = 3}, environment);
      ASSERT_TRUE(result);
      const std::size_t total = result->placements.size() + result->unplaced_activity_ids.size();
      EXPECT_GE(result->placements.size() * 100, total * percent_placed);
      EXPECT_GT(total, 100u);
      expect_every_block_accepted(school.project, *result);
    }
  }
}

// The attempts on the tight schools move sessions already placed (a session without a start takes
// one where a single other session is in the way, which moves on, in chains of up to three):
// whatever they moved, every session is listed once, placed or unplaced, the model holds exactly
// the placements, and every unlocked placement passes the feasibility test where it stands.
TEST(SyntheticGeneration, TightAttemptsListEverySessionOnceAndKeepTheRules) {
  for (const char* name : {"cem-tight-small", "cem-tight-medium", "lycee-tight-small"}) {
    const auto school = bench::make_school(name, 2);
    const std::vector<Occurrence> occurrences = expand_occurrences(school.project.activities);
    const SchedulingModel empty = build_scheduling_model(school.project);
    const SearchFacts facts(school.project, occurrences, empty);
    const AttemptBuilder builder(facts, empty, {});
    for (std::uint64_t attempt = 0; attempt < 6; ++attempt) {
      SCOPED_TRACE(std::string(name) + " attempt " + std::to_string(attempt));
      GenerationRandom random = GenerationRandom::stream(11, attempt);
      BuiltWeek week = builder.build(random);
      std::vector<std::size_t> seen;
      for (const Placement& p : week.placements) seen.push_back(p.occurrence_index);
      seen.insert(seen.end(), week.unplaced.begin(), week.unplaced.end());
      std::sort(seen.begin(), seen.end());
      std::vector<std::size_t> every(occurrences.size());
      for (std::size_t index = 0; index < every.size(); ++index) every[index] = index;
      ASSERT_EQ(seen, every);

      SchedulingModel rebuilt = empty;
      for (const Placement& p : week.placements) {
        const Occurrence& o = occurrences[p.occurrence_index];
        place_occurrence(rebuilt, rebuilt.activity(o.activity_index), o.duration, p.day, p.period,
                         p.room, rebuilt.group_index(o.group));
      }
      EXPECT_EQ(week.model.occupancy().teacher_count, rebuilt.occupancy().teacher_count);
      EXPECT_EQ(week.model.occupancy().set_count, rebuilt.occupancy().set_count);
      EXPECT_EQ(week.model.occupancy().room_count, rebuilt.occupancy().room_count);
      EXPECT_EQ(refused_placements(rebuilt, occurrences, week.placements), 0u);
    }
  }
}

std::string result_bytes(const model::GenerationResult& result) {
  return model::write_generation_result_answer(result);
}

std::optional<model::GenerationResult> run_tight(
    std::uint32_t threads, std::uint64_t budget, GenerationStatistics* statistics = nullptr,
    std::uint64_t school_seed = 1, std::uint64_t run_seed = 7,
    GenerationClock clock = steady_generation_clock()) {
  const auto school = bench::make_school("cem-tight-small", school_seed);
  GenerationRandom random(run_seed);
  GenerationEnvironment environment{random, std::move(clock)};
  return run_heuristic_generation(
      school.project,
      {.attempts = 12, .budget_seconds = budget, .statistics = statistics, .threads = threads},
      environment);
}

// The attempts draw from streams of their own: how many threads make them changes nothing.
// With the search too, a thread count gives the same bytes from run to run once the search
// ends on a complete week (it then stops on an iteration count, never on the clock).
TEST(SyntheticGeneration, TheSameSeedAndThreadCountGiveTheSameBytes) {
  const auto one = run_tight(1, 0);
  const auto four = run_tight(4, 0);
  ASSERT_TRUE(one && four);
  EXPECT_EQ(result_bytes(*one), result_bytes(*four));

  const auto first = run_tight(3, 60);
  const auto second = run_tight(3, 60);
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(first->unplaced_activity_ids.empty());
  EXPECT_EQ(result_bytes(*first), result_bytes(*second));
}

// Runs that go through the week-rule moves: on an incomplete week, the minimum moves on both
// copies for their whole count of kicks; on the complete week, the walk of swap chains, one copy
// settling and stopping the other at its step count. Which copy is kept hangs on counts alone,
// never on which thread finishes first, so two runs give the same bytes.
TEST(SyntheticGeneration, TheWeekRuleMovesKeepTheSameWeekFromRunToRun) {
  const std::pair<std::uint32_t, std::uint64_t> cases[] = {{2, 4}, {2, 5}, {1, 5}};
  for (const auto& [threads, run_seed] : cases) {
    SCOPED_TRACE(::testing::Message() << threads << " threads, seed " << run_seed);
    GenerationStatistics statistics;
    const auto first = run_tight(threads, 60, &statistics, 2, run_seed);
    const auto second = run_tight(threads, 60, nullptr, 2, run_seed);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->unplaced_activity_ids.empty());
    EXPECT_GE(statistics.week_rule_turns, 1u);
    EXPECT_EQ(result_bytes(*first), result_bytes(*second));
  }
}

// The steady clock run a hundred times fast: a run on a machine a hundred times slower, as far
// as the clock can tell.
GenerationClock hundredfold_clock() {
  const auto origin = std::chrono::steady_clock::now();
  return [origin] { return origin + (std::chrono::steady_clock::now() - origin) * 100; };
}

// A run that needs several turns of the week search and several slices of the displacement,
// each ending on its counts: a clock running a hundred times fast (where 5 s of a turn pass in
// 50 ms) changes nothing while the budget lasts, with one thread or two.
TEST(SyntheticGeneration, ARunOfSeveralTurnsDoesNotHangOnTheClock) {
  for (const std::uint32_t threads : {1u, 2u}) {
    SCOPED_TRACE(::testing::Message() << threads << " threads");
    GenerationStatistics statistics;
    const auto plain = run_tight(threads, 3600, &statistics, 8, 1);
    const auto fast = run_tight(threads, 3600, nullptr, 8, 1, hundredfold_clock());
    ASSERT_TRUE(plain && fast);
    ASSERT_TRUE(plain->unplaced_activity_ids.empty());
    EXPECT_GE(statistics.search_turns, 2u);
    EXPECT_GE(statistics.displacement_slices, 2u);
    EXPECT_EQ(result_bytes(*plain), result_bytes(*fast));
  }
}

// A year-group school whose first week stays one session short for a whole turn: the run starts
// again from new attempts and completes. How often it starts again, and which week it keeps,
// hang on counts alone: a clock a hundred times fast gives the same bytes.
TEST(SyntheticGeneration, AStalledRunStartsAgainFromNewAttempts) {
  const auto school = bench::make_school("yeargroup-medium", 2);
  const auto run = [&](GenerationClock clock, GenerationStatistics* statistics) {
    GenerationRandom random(3);
    GenerationEnvironment environment{random, std::move(clock)};
    return run_heuristic_generation(
        school.project,
        {.attempts = 200, .budget_seconds = 3600, .statistics = statistics, .threads = 2},
        environment);
  };
  GenerationStatistics statistics;
  const auto plain = run(steady_generation_clock(), &statistics);
  ASSERT_TRUE(plain);
  EXPECT_GE(statistics.restarts, 1u);
  EXPECT_TRUE(plain->unplaced_activity_ids.empty());
  expect_every_block_accepted(school.project, *plain);
  const auto fast = run(hundredfold_clock(), nullptr);
  ASSERT_TRUE(fast);
  EXPECT_EQ(result_bytes(*plain), result_bytes(*fast));
}

// Where each block starts, in one order: the week without its rooms.
std::vector<std::tuple<std::string, std::uint64_t, std::uint64_t, std::uint64_t>> starts_of(
    const std::vector<model::PlacedActivity>& placements) {
  std::vector<std::tuple<std::string, std::uint64_t, std::uint64_t, std::uint64_t>> starts;
  for (const model::PlacedActivity& p : placements) {
    starts.emplace_back(p.activity_id, p.block_index, p.start.day, p.start.period);
  }
  std::sort(starts.begin(), starts.end());
  return starts;
}

// The stalled run of the test above (two threads, seed 3), with a helper.
std::optional<model::GenerationResult> run_with_help(const bench::SyntheticSchool& school,
                                                     HelpFromOutside& help,
                                                     GenerationStatistics& statistics,
                                                     std::uint32_t budget_seconds = 3600) {
  GenerationRandom random(3);
  GenerationEnvironment environment{random};
  return run_heuristic_generation(school.project,
                                  {.attempts = 200,
                                   .budget_seconds = budget_seconds,
                                   .statistics = &statistics,
                                   .threads = 2,
                                   .help = &help},
                                  environment);
}

// A helper that counts its asks (and notes the sessions the last one handed over) and answers
// each with `week`: at once, or at the run's
// `answer_at_report`-th progress report after the ask (`progress` passed to the run). Its first
// `gives_up_on` asks it gives up at once instead.
struct AnsweringHelper {
  explicit AnsweringHelper(std::vector<model::PlacedActivity> week,
                           std::size_t answer_at_report = 0, std::size_t gives_up_on = 0)
      : week_(std::move(week)), answer_at_report_(answer_at_report), gives_up_on_(gives_up_on) {
    help.stalled = [this](std::vector<model::PlacedActivity> handed_over) {
      ++asked;
      placed_when_asked = handed_over.size();
      gave_up = asked <= gives_up_on_;
      if (!gave_up && answer_at_report_ == 0) found = true;
    };
    help.found = &found;
    help.gave_up = &gave_up;
    help.week = [this] { return week_; };
    progress = [this](std::uint32_t, std::uint32_t) {
      if (asked > gives_up_on_ && ++reports_since_asked_ == answer_at_report_) found = true;
    };
  }
  AnsweringHelper(const AnsweringHelper&) = delete;
  AnsweringHelper& operator=(const AnsweringHelper&) = delete;

  bool answered() const { return found; }

  HelpFromOutside help;
  GenerationProgressCallback progress;
  std::size_t asked = 0;
  std::size_t placed_when_asked = 0;

 private:
  std::vector<model::PlacedActivity> week_;
  std::size_t answer_at_report_;
  std::size_t gives_up_on_;
  std::size_t reports_since_asked_ = 0;
  std::atomic<bool> found{false};
  std::atomic<bool> gave_up{false};
};

// That run asks a helper once, with the week it has so far (sessions out). A complete week the
// helper brings is taken as it stands; one a session short is not, and the run goes on alone to its
// own complete week.
TEST(SyntheticGeneration, AStalledRunTakesAHelpersWeekOnlyWhenItIsComplete) {
  const auto school = bench::make_school("yeargroup-medium", 2);
  const model::GenerationResult planted = bench::planted_timetable(school);
  for (const bool whole : {true, false}) {
    SCOPED_TRACE(whole ? "a complete week" : "a week one session short");
    std::vector<model::PlacedActivity> offered = planted.placements;
    if (!whole) offered.pop_back();
    AnsweringHelper helper(offered);
    GenerationStatistics statistics;
    const auto result = run_with_help(school, helper.help, statistics);
    ASSERT_TRUE(result);
    EXPECT_EQ(helper.asked, 1u);
    EXPECT_LT(helper.placed_when_asked, planted.placements.size());
    EXPECT_TRUE(result->unplaced_activity_ids.empty());
    expect_every_block_accepted(school.project, *result);
    EXPECT_EQ(statistics.search_end, whole ? SearchEnd::HelpedFromOutside : SearchEnd::Complete);
    if (whole) {
      EXPECT_EQ(starts_of(result->placements), starts_of(planted.placements));
    }
  }
}

// Before `not_before` the helper is asked only about a stall that leaves `far_out` sessions out
// or more; otherwise the run starts again alone and completes by itself.
TEST(SyntheticGeneration, ASoonerStallIsHandedOverOnlyWhenFarFromComplete) {
  const auto school = bench::make_school("yeargroup-medium", 2);
  const model::GenerationResult planted = bench::planted_timetable(school);
  const struct {
    const char* name;
    std::size_t far_out;
    std::size_t asks;
  } kCases[] = {
      {"never sooner", 0, 0},
      {"one session out is far enough", 1, 1},
      {"more out than the school has sessions", 100000, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    AnsweringHelper helper(planted.placements);
    helper.help.not_before = std::chrono::hours(1);
    helper.help.far_out = c.far_out;
    GenerationStatistics statistics;
    const auto result = run_with_help(school, helper.help, statistics);
    ASSERT_TRUE(result);
    EXPECT_EQ(helper.asked, c.asks);
    EXPECT_TRUE(result->unplaced_activity_ids.empty());
    EXPECT_EQ(statistics.search_end,
              c.asks > 0 ? SearchEnd::HelpedFromOutside : SearchEnd::Complete);
    EXPECT_EQ(statistics.restarts > 0, c.asks == 0);
  }
}

// A first search still short of sessions once the helper is due is handed over at the end of its
// turn, before it stalls; one the helper is not yet due for goes on to its stall.
TEST(SyntheticGeneration, AFirstSearchIsHandedOverAtTheEndOfTheTurnTheHelperIsDue) {
  const auto school = bench::make_school("yeargroup-medium", 2);
  const model::GenerationResult planted = bench::planted_timetable(school);
  const struct {
    const char* name;
    std::chrono::milliseconds not_before;
    bool after_first_turn;
  } kCases[] = {
      {"due from the start", std::chrono::milliseconds(0), true},
      {"due only at a stall far from complete", std::chrono::hours(1), false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    AnsweringHelper helper(planted.placements);
    helper.help.not_before = c.not_before;
    helper.help.far_out = 1;
    GenerationStatistics statistics;
    const auto result = run_with_help(school, helper.help, statistics);
    ASSERT_TRUE(result);
    EXPECT_EQ(helper.asked, 1u);
    EXPECT_EQ(statistics.search_end, SearchEnd::HelpedFromOutside);
    EXPECT_EQ(statistics.restarts, 0u);
    if (c.after_first_turn) {
      EXPECT_EQ(statistics.search_turns, 1u);
    } else {
      EXPECT_GE(statistics.search_turns, 2u) << "a stall takes a whole turn without gain";
    }
  }
}

// The helper's week comes while the run's new start, past the wait, has a complete week that
// still owes the week rules (with this seed, at the second progress report after the ask). A sound
// week is taken in its place; one a session short is not, and the run goes on to a week that owes
// nothing instead of ending there with the rules broken and its budget unspent.
TEST(SyntheticGeneration, AHelpersWeekComingLateLeavesNoRuleBroken) {
  const auto school = bench::make_school("yeargroup-medium", 2);
  const model::GenerationResult planted = bench::planted_timetable(school);
  for (const bool whole : {true, false}) {
    SCOPED_TRACE(whole ? "a complete week" : "a week one session short");
    std::vector<model::PlacedActivity> offered = planted.placements;
    if (!whole) offered.pop_back();
    AnsweringHelper helper(offered, 2);
    GenerationStatistics statistics;
    GenerationRandom random(2);
    GenerationEnvironment environment{random};
    const auto result = run_heuristic_generation(school.project,
                                                 {.attempts = 200,
                                                  .budget_seconds = 3600,
                                                  .progress = helper.progress,
                                                  .statistics = &statistics,
                                                  .threads = 2,
                                                  .help = &helper.help},
                                                 environment);
    ASSERT_TRUE(result);
    ASSERT_TRUE(helper.answered());
    EXPECT_GE(statistics.restarts, 1u);
    EXPECT_TRUE(result->unplaced_activity_ids.empty());
    expect_every_block_accepted(school.project, *result);
    EXPECT_EQ(week_debt(school.project, *result), 0u);
    EXPECT_EQ(statistics.search_end, whole ? SearchEnd::HelpedFromOutside : SearchEnd::Complete);
  }
}

// A helper that gives up is asked again at the run's next stall, up to `most_asks` asks in all;
// with no asks left the run goes on alone to its own complete week. An ask after a give-up is
// raced, not waited for: a helper silent from then on leaves the run to complete alone within
// its budget, however long the first ask's wait.
TEST(SyntheticGeneration, AHelperThatGaveUpIsAskedAgainAtTheNextStall) {
  const auto school = bench::make_school("yeargroup-medium", 2);
  const model::GenerationResult planted = bench::planted_timetable(school);
  constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();
  const struct {
    const char* name;
    std::size_t gives_up_on;
    std::size_t answer_at_report;
    std::size_t most_asks;
    std::size_t asks;
    SearchEnd end;
  } kCases[] = {
      {"answers the second ask", 1, 0, 3, 2, SearchEnd::HelpedFromOutside},
      {"answers the third ask", 2, 0, 3, 3, SearchEnd::HelpedFromOutside},
      {"no ask left after giving up", 1, 0, 1, 1, SearchEnd::Complete},
      {"silent after giving up", 1, kNever, 3, 2, SearchEnd::Complete},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    AnsweringHelper helper(planted.placements, c.answer_at_report, c.gives_up_on);
    helper.help.most_asks = c.most_asks;
    helper.help.longest_wait = std::chrono::hours(1);
    GenerationStatistics statistics;
    const auto result = run_with_help(school, helper.help, statistics, 120);
    ASSERT_TRUE(result);
    EXPECT_EQ(helper.asked, c.asks);
    EXPECT_TRUE(result->unplaced_activity_ids.empty());
    expect_every_block_accepted(school.project, *result);
    EXPECT_EQ(statistics.search_end, c.end);
    EXPECT_GE(statistics.restarts, c.asks - 1) << "one ask a stall";
  }
}

}  // namespace
}  // namespace vorne::scheduler::testing
