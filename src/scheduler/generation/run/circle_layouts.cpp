// A stalled week's year groups with sessions out, each laid out again whole by a complete
// search with the rest of the week fixed (search/sets_week_layout.hpp).

#include <algorithm>

#include "scheduler/generation/run/run.hpp"
#include "scheduler/search/sets_week_layout.hpp"

namespace vorne::scheduler::run {
namespace {

// A circle of fewer sets is a class or two, which the chains and the displacement already move
// lesson by lesson; the layout is for year groups whose courses span many sets.
constexpr std::size_t kCircleSets = 8;
// Placements tried per circle, over this many searches from other hour orders: a layout is
// either found within a few thousand or not within a million. About 0.1 s on a year group of
// the large school.
constexpr std::uint64_t kCircleNodes = 100'000;
constexpr std::size_t kCircleTries = 4;

}  // namespace

// Each circle of sets (joined_sets) of at least kCircleSets holding a session out is laid out
// again whole; a layout is kept when it places every session of its circle and the week owes the
// hard day and week rules no more than before. Answers whether any was kept. Draws from the
// run's random source only once a circle is tried, so a run that never stalls on one decides as
// without the step.
bool Run::lay_out_circles_out() {
  std::vector<std::vector<Index>> tried;
  std::optional<GenerationRandom> random;
  bool kept = false;
  const std::vector<std::size_t> out = unplaced_;
  for (std::size_t index : out) {
    if (std::find(unplaced_.begin(), unplaced_.end(), index) == unplaced_.end()) continue;
    const ActivityRef& activity = model_.activity(occurrences_[index].activity_index);
    if (activity.occupied_sets.empty()) continue;
    std::vector<Index> sets = joined_sets(model_, activity.occupied_sets.front());
    if (sets.size() < kCircleSets || std::find(tried.begin(), tried.end(), sets) != tried.end()) {
      continue;
    }
    tried.push_back(sets);
    if (!random) random.emplace(GenerationRandom::stream(env_.random.word(), 0));
    const std::uint64_t owed_before = owed(model_, placements_, unplaced_);
    SchedulingModel model = model_;
    std::vector<Placement> placements = placements_;
    std::vector<std::size_t> unplaced = unplaced_;
    const SetsWeekOutcome outcome = lay_out_sets_week(model, occurrences_, placements, unplaced,
                                                      sets, kCircleNodes, kCircleTries, *random);
    if (outcome.lessons == 0) continue;
    ++statistics_.sets_week_layouts;
    if (!outcome.laid || owed(model, placements, unplaced) > owed_before) continue;
    ++statistics_.sets_weeks_laid;
    model_ = std::move(model);
    placements_ = std::move(placements);
    unplaced_ = std::move(unplaced);
    kept = true;
  }
  return kept;
}

}  // namespace vorne::scheduler::run
