#pragma once

// The generation run: from a project to one timetable with its report. It builds timetables by
// randomised construction attempts and keeps the best, repairs it in rounds, spends what is left
// of its time budget on the displacement search, and writes the result. The same driver serves
// the full generation, the completion of the current timetable and the warm start of the exact
// mode; they differ only in their request.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/institution.hpp"
#include "model/timetable/generation.hpp"
#include "scheduler/generation/generation_random.hpp"
#include "scheduler/generation/generation_scoring_hook.hpp"
#include "scheduler/model/occurrence.hpp"
#include "scheduler/model/scheduling_model.hpp"

namespace vorne::scheduler {

// Called with (current, total) after each attempt and each search slice.
using GenerationProgressCallback = std::function<void(std::uint32_t, std::uint32_t)>;

inline constexpr std::size_t kMaxRepairRounds = 4;

// Why the search stopped: it did not run (no budget, or cancelled before it), its week was
// complete, the budget or a cancel ended it, its best week left out no more units than no week
// can place, its best week stopped gaining for long on a school where some sessions cannot be
// placed (see Run::search and Run::search_with_restarts), or a helper brought a complete week
// (HelpFromOutside).
enum class SearchEnd { NotRun, Complete, Clock, Unplaceable, LongStall, HelpedFromOutside };

// Another solver, asked when a fresh generation's search stalls with sessions out on a school
// where every session can be placed, `not_before` or more into the run, or already
// `not_before_when_far` into it when the stall leaves `far_out` sessions out or more (0: never
// sooner); the run's first search, still short from `not_before` on, is stopped at the end of its
// turn to ask, stalled or not. The run calls `stalled` from its own thread with the week it has so
// far, then waits, leaving the helper the cores and still reporting its progress, until the helper
// sets `found` or `gave_up`, `longest_wait` has passed, the budget is spent or the run is
// cancelled; past the wait it starts again alone with the helper still at work, and its search
// stops as soon as `found` is set. A found `week` that places every session where the run's own
// model accepts it, owing nothing to the week rules, is taken in place of the run's unless that
// one already is so, and the quality phase and the report go on from it; otherwise the run goes
// on alone. A helper that sets `gave_up` is asked again at the run's next stall, up to
// `most_asks` asks in all, and raced at once, not waited for: it clears `gave_up` before
// `stalled` returns. The run calls `done` (may be empty) when its search has ended.
struct HelpFromOutside {
  std::function<void(std::vector<model::PlacedActivity>)> stalled;
  const std::atomic<bool>* found = nullptr;
  const std::atomic<bool>* gave_up = nullptr;
  std::function<std::vector<model::PlacedActivity>()> week;  // read once `found` is set
  std::function<void()> done;
  std::chrono::milliseconds not_before{0};
  std::chrono::milliseconds not_before_when_far{0};
  std::size_t far_out = 0;
  std::chrono::milliseconds longest_wait{0};
  std::size_t most_asks = 1;
};

// Where a run spent its time, for the benchmark program; the run fills it when asked to.
struct GenerationStatistics {
  std::uint32_t threads = 0;   // threads the run worked on
  std::uint32_t attempts = 0;  // construction attempts made
  std::uint64_t search_iterations = 0;
  std::uint64_t week_rule_turns = 0;  // turns of the week-rule moves (repair_week_rules)
  std::uint64_t search_turns = 0;     // turns of the week search
  std::uint64_t displacement_slices = 0;  // slices of the displacement search
  std::uint64_t rebuild_rounds = 0;       // rounds of ruin and recreate around a debt
  std::uint64_t restarts = 0;             // new starts from fresh attempts after a stall
  // The units no week can place whole (least_units_out), and how the search ended.
  std::uint64_t unplaceable_units = 0;
  SearchEnd search_end = SearchEnd::NotRun;
  std::uint64_t quality_rounds = 0;       // rounds of the quality phase
  std::uint64_t quality_iterations = 0;   // its moves drawn, every thread
  // The penalty of the week the quality phase started from and of the one it left; both 0
  // when it did not run.
  std::uint64_t quality_start_penalty = 0;
  std::uint64_t quality_end_penalty = 0;
  // The lowest penalty after each of its rounds, the start first: where the plateau came.
  std::vector<std::uint64_t> quality_trace;
  double attempts_seconds = 0;  // the attempts, or the seeding of a completion
  double repair_seconds = 0;    // the repair rounds after the attempts
  double search_seconds = 0;    // the time-boxed search, with its repair rounds
  double quality_seconds = 0;   // the quality phase
  double report_seconds = 0;    // room repair, scoring and the texts
};

struct GenerationRequest {
  std::uint32_t attempts = 1;        // 0 is read as 1
  std::uint64_t budget_seconds = 0;  // 0: no time-boxed search
  // Completion: start from these placements and make no attempt.
  std::optional<std::vector<model::PlacedActivity>> existing;
  GenerationProgressCallback progress;         // may be empty
  // Once a week is complete and breaks no hard rule, the run spends up to this many seconds, and
  // never past its budget, lowering its penalty (0: it stops at that week). The quality phase
  // reports through `quality_progress` (seconds spent, these seconds), which may be empty.
  std::uint64_t quality_seconds = 0;
  // And past this many seconds from the run's start it stops, unless the search ended less than a
  // second before (then it still gets that second); 0: no such limit.
  std::uint64_t quality_run_seconds = 0;
  GenerationProgressCallback quality_progress;
  const std::atomic<bool>* cancel = nullptr;   // owned by the caller; read, never written
  GenerationStatistics* statistics = nullptr;  // may be null
  // Threads for the attempts and the search; 0 uses every core. With a pinned random source, a
  // given thread count always gives the same result. Scoring hooks and the clock are then called
  // from several threads at once.
  std::uint32_t threads = 1;
  HelpFromOutside* help = nullptr;  // owned by the caller; none: the run works alone
};

// What a run draws on besides the project: injected so that a test can pin a run.
struct GenerationEnvironment {
  GenerationRandom& random;
  GenerationClock clock = steady_generation_clock();
  GenerationScoring scoring;
};

// None when the cancel flag was found set before the first attempt: no timetable was made, so
// the caller keeps the previous one and records nothing. A cancel seen before a later attempt
// gives a result marked cancelled; one seen during the search only ends the search.
std::optional<model::GenerationResult> run_heuristic_generation(const model::Institution& project,
                                                                const GenerationRequest& request,
                                                                GenerationEnvironment& environment);

std::vector<model::PlacedActivity> to_placed_activities(const std::vector<Placement>& placements,
                                                        const std::vector<Occurrence>& occurrences,
                                                        const model::Institution& project,
                                                        const SchedulingModel& model);

// One activity id per unplaced entry: an activity with two unplaced sessions is listed twice.
std::vector<std::string> collect_unplaced_ids(const std::vector<std::size_t>& unplaced,
                                              const std::vector<Occurrence>& occurrences,
                                              const model::Institution& project);

std::vector<std::string> collect_unplaced_explanations(const std::vector<std::size_t>& unplaced,
                                                       const std::vector<Occurrence>& occurrences,
                                                       const model::Institution& project,
                                                       const SchedulingModel& model,
                                                       const GenerationScoring& scoring);

// The indices of the activity's Occurrences, ascending.
std::vector<std::size_t> activity_occurrence_indices(const std::vector<Occurrence>& occurrences,
                                                     std::size_t activity_index);

bool is_cancelled(const std::atomic<bool>* cancel);

}  // namespace vorne::scheduler
