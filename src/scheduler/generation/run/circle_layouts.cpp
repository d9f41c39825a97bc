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
// Placements tried per layout, over this many searches from other hour orders: 0.05-0.3 s on a
// year group of the crossed school (alone or with a partner), about 1.7 million a second.
constexpr std::uint64_t kCircleNodes = 100'000;
constexpr std::size_t kCircleTries = 4;
// With the circle alone, the circles whose lessons hold its teachers' other hours are fixed
// cells; the circle is also laid out together with each of this many of them, those holding
// most of its teachers' lessons first.
constexpr std::size_t kPartnerCircles = 3;

// The other circles ranked by the sessions they hold of the circle's teachers, most first.
std::vector<Index> partner_circles(const SchedulingModel& model,
                                   const std::vector<Occurrence>& occurrences,
                                   const std::vector<Index>& circles, Index circle) {
  std::vector<bool> teaches(model.rules().teacher_ids.size(), false);
  const auto circle_of = [&](const ActivityRef& activity) {
    return activity.occupied_sets.empty() || activity.occupied_sets.front() >= circles.size()
               ? kNone
               : circles[activity.occupied_sets.front()];
  };
  for (const ActivityRef& activity : model.rules().activities) {
    if (circle_of(activity) != circle) continue;
    for (Index teacher : activity.teachers) teaches[teacher] = true;
  }
  std::vector<std::uint64_t> held(circles.size(), 0);
  for (const Occurrence& occurrence : occurrences) {
    const ActivityRef& activity = model.activity(occurrence.activity_index);
    const Index other = circle_of(activity);
    if (other == kNone || other == circle) continue;
    if (std::any_of(activity.teachers.begin(), activity.teachers.end(),
                    [&](Index teacher) { return teaches[teacher]; })) {
      ++held[other];
    }
  }
  std::vector<Index> partners;
  for (Index other = 0; other < circles.size(); ++other) {
    if (held[other] > 0) partners.push_back(other);
  }
  std::stable_sort(partners.begin(), partners.end(),
                   [&](Index a, Index b) { return held[a] > held[b]; });
  return partners;
}

}  // namespace

// Each circle of sets (set_circles) of at least kCircleSets holding a session out is laid out
// again whole, alone and then with each of its kPartnerCircles partners; a layout is kept when
// it places every session of its circles and the week owes the hard day and week rules no more
// than before. Answers whether any was kept. Draws from the run's random source only once a
// circle is tried, so a run that never stalls on one decides as without the step.
bool Run::lay_out_circles_out() {
  const std::vector<Index> circles = set_circles(model_);
  std::vector<Index> tried;
  std::optional<GenerationRandom> random;
  bool kept = false;
  const std::vector<std::size_t> out = unplaced_;
  for (std::size_t index : out) {
    if (std::find(unplaced_.begin(), unplaced_.end(), index) == unplaced_.end()) continue;
    const ActivityRef& activity = model_.activity(occurrences_[index].activity_index);
    if (activity.occupied_sets.empty()) continue;
    const Index circle = circles[activity.occupied_sets.front()];
    const auto members = [&](Index of) {
      std::vector<Index> sets;
      for (Index set = 0; set < circles.size(); ++set) {
        if (circles[set] == of) sets.push_back(set);
      }
      return sets;
    };
    const std::vector<Index> own = members(circle);
    if (own.size() < kCircleSets || std::find(tried.begin(), tried.end(), circle) != tried.end()) {
      continue;
    }
    tried.push_back(circle);
    if (!random) random.emplace(GenerationRandom::stream(env_.random.word(), 0));
    std::vector<std::vector<Index>> layouts{own};
    const std::vector<Index> partners = partner_circles(model_, occurrences_, circles, circle);
    for (std::size_t p = 0; p < partners.size() && p < kPartnerCircles; ++p) {
      std::vector<Index> sets = own;
      const std::vector<Index> more = members(partners[p]);
      sets.insert(sets.end(), more.begin(), more.end());
      std::sort(sets.begin(), sets.end());
      layouts.push_back(std::move(sets));
    }
    for (const std::vector<Index>& sets : layouts) {
      const std::uint64_t owed_before = owed(model_, placements_, unplaced_);
      SchedulingModel model = model_;
      std::vector<Placement> placements = placements_;
      std::vector<std::size_t> unplaced = unplaced_;
      const SetsWeekOutcome outcome = lay_out_sets_week(model, occurrences_, placements, unplaced,
                                                        sets, kCircleNodes, kCircleTries, *random);
      if (outcome.lessons == 0) break;
      ++statistics_.sets_week_layouts;
      if (!outcome.laid || owed(model, placements, unplaced) > owed_before) continue;
      ++statistics_.sets_weeks_laid;
      model_ = std::move(model);
      placements_ = std::move(placements);
      unplaced_ = std::move(unplaced);
      kept = true;
      break;
    }
  }
  return kept;
}

}  // namespace vorne::scheduler::run
