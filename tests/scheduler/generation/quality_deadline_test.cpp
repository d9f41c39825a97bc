// Where the quality phase ends: its own seconds, cut at the run's ten seconds unless the search
// took nearly as long, and never past the search's budget; before them, at its plateau.

#include "scheduler/generation/run/quality_deadline.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "scheduler/generation/run/quality_plateau.hpp"

namespace vorne::scheduler::run {
namespace {

using std::chrono::milliseconds;

// The expected ends follow from four steps in this order: phase start plus five seconds, cut at
// the run's limit, raised to one second after the phase start, cut at the budget. A start at 9.5 s
// gives 14.5, then 10, then 10.5, which a budget of 60 leaves alone.
TEST(QualityDeadline, TakesWhatIsLeftOfTheRunsSecondsAndKeepsOneAfterALongSearch) {
  struct Case {
    const char* what;
    milliseconds phase_start;  // from the run's start
    std::uint64_t run_seconds;
    std::uint64_t budget_seconds;
    milliseconds ends;  // from the run's start
  };
  const Case cases[] = {
      {"a quick search leaves the phase its five seconds", milliseconds(500), 10, 60,
       milliseconds(5'500)},
      {"a search of 7 s leaves it what is left of ten", milliseconds(7'000), 10, 60,
       milliseconds(10'000)},
      {"a search of 9.5 s still leaves it a second", milliseconds(9'500), 10, 60,
       milliseconds(10'500)},
      {"a search of 30 s too", milliseconds(30'000), 10, 60, milliseconds(31'000)},
      {"without the run's limit, its own five seconds", milliseconds(7'000), 0, 60,
       milliseconds(12'000)},
      {"never past the budget, not even for its second", milliseconds(7'800), 0, 8,
       milliseconds(8'000)},
      {"the budget first, the floor after", milliseconds(9'800), 10, 10, milliseconds(10'000)},
  };
  // The origin is not the clock's epoch, so a deadline counted from zero instead of from the run's
  // start would give a wrong difference below.
  const std::chrono::steady_clock::time_point start{std::chrono::seconds(100)};
  for (const Case& c : cases) {
    // The fixed 5 is the phase's own length in seconds. The run's limit and the budget count from
    // the run's start.
    const auto deadline =
        quality_deadline({start, start + c.phase_start, 5, c.run_seconds, c.budget_seconds});
    EXPECT_EQ(deadline - start, c.ends) << c.what;
  }
}

// The rounds are split at half their number, rounded down, and the phase stops when twenty times
// the gain since the split is below the whole gain. Five rounds split after the second: 52 down to
// 50 gains 2, and 40 is below 50. A whole gain of zero cannot stop it, as 0 is not below 0.
TEST(QualityPlateau, StopsOnceTheLaterHalfOfTheRoundsGainedATwentiethOfTheWhole) {
  struct Case {
    const char* what;
    std::vector<std::uint64_t> trace;  // the start, then the lowest after each round
    bool stops;
  };
  const Case cases[] = {
      {"no round yet", {100}, false},
      {"three rounds are too few to say", {100, 50, 50, 50}, false},
      {"a phase that gained nothing is left to the rounds without a lower week",
       {100, 100, 100, 100, 100, 100}, false},
      {"still gaining steadily", {100, 90, 80, 70, 60}, false},
      {"the later two of four rounds gained 1 of 40", {100, 70, 61, 60, 60}, true},
      {"the later two of four gained 2 of 40: a twentieth is not below it", {100, 70, 62, 61, 60},
       false},
      {"of five rounds, the later three gained 2 of 50", {100, 60, 52, 51, 51, 50}, true},
      {"a late gain keeps it going", {100, 60, 60, 60, 60, 40}, false},
      {"at zero, nothing left to gain past the first rounds", {10, 0, 0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(quality_plateaued(c.trace), c.stops);
  }
}

}  // namespace
}  // namespace vorne::scheduler::run
