// The construction attempts of a run, of which it keeps the best.

#include <algorithm>
#include <tuple>

#include "model/timetable/generation_score.hpp"
#include "scheduler/generation/attempts/attempt_builder.hpp"
#include "scheduler/generation/generation_threads.hpp"
#include "scheduler/generation/run/run.hpp"
#include "scheduler/model/locked_placement.hpp"

namespace vorne::scheduler::run {
namespace {

// One attempt in this many is thorough (AttemptBuilder::build): on the tight schools the best
// of the thorough ones leaves half the sessions out that the best plain one does. A thorough
// attempt costs about five plain ones on the real schools, whose repair rounds place what their
// plain attempts leave out: one in four made namibia-wths' attempts take 0.44 s, one in eight
// 0.36 s, against 0.24 s for plain ones alone.
constexpr std::uint32_t kThoroughEvery = 8;

}  // namespace

// Each attempt draws from its own stream of the run's seed and runs on any free thread; the
// attempts are judged in their order, so the thread count never changes which one is kept.
// `again`: the attempts of a new start, which report no progress and keep their runners-up.
std::optional<Timetable> Run::attempts(bool again) {
  const std::uint32_t count = attempt_count();
  const std::uint64_t seed = env_.random.word();
  const AttemptBuilder builder(
      facts(), empty_model_,
      previous_rooms_of_locks(occurrences_, project_, previous_, empty_model_));
  const std::uint32_t threads = generation_thread_count(request_.threads, count);
  statistics_.threads = std::max(statistics_.threads, threads);
  std::optional<Timetable> best;
  const std::function<bool()> cancelled = [cancel = request_.cancel] {
    return is_cancelled(cancel);
  };
  const SearchFacts& run_facts = facts();
  const std::function<Timetable(std::uint32_t)> make = [&](std::uint32_t attempt) {
    GenerationRandom random = GenerationRandom::stream(seed, attempt);
    // Every attempt but the first gives up at a cancel: the run answers what it had before.
    const bool thorough = attempt % kThoroughEvery == 0;
    BuiltWeek week = attempt == 0 ? builder.build(random, {}, thorough)
                                  : builder.build(random, cancelled, thorough);
    if (week.stopped) return Timetable{{}, {}, 0, true};
    const std::uint64_t debt =
        week_rule_debt(run_facts, week.model, week.placements, week.unplaced);
    Timetable made{std::move(week.placements), std::move(week.unplaced), 0, false, debt};
    // The penalty only parts attempts with as many sessions out and as much owed: on the
    // tight schools, where nearly every attempt leaves sessions out, scoring each one cost a
    // tenth of a one-thread run. A complete week is scored here, on the attempt's thread,
    // where most schools' attempts compete on their penalty; the others when they meet a tie.
    if (made.unplaced.empty()) {
      made.penalty = model::soft_violation_total(penalty_of(week.model, made.placements));
    } else {
      made.unscored = std::move(week.model);
    }
    return made;
  };
  const std::function<bool(std::uint32_t)> go_on = [&](std::uint32_t) {
    if (!is_cancelled(request_.cancel)) return true;
    cancelled_ = true;
    return false;
  };
  const std::function<bool(std::uint32_t, Timetable &&)> take = [&](std::uint32_t attempt,
                                                                    Timetable&& made) {
    if (made.stopped) {
      cancelled_ = true;
      return false;
    }
    ++statistics_.attempts;
    // Fewest sessions out, then least owed to the hard week rules (which the search would
    // otherwise have to settle), then the lowest penalty.
    const bool better = !best || outranks(made, *best);
    if (better) {
      if (again && best) keep_runner_up(std::move(*best));
      best = std::move(made);
    } else if (again) {
      keep_runner_up(std::move(made));
    }
    if (better && best->unplaced.empty() && best->debt == 0 && best->penalty == 0) {
      if (!again) report_progress(count, count);
      return false;
    }
    if (!again) report_progress(attempt + 1, count);
    return true;
  };
  run_in_order(count, threads, make, go_on, take);
  return best;
}

// Whether `made` goes before `best` in the order of Run::attempts; a penalty is worked out only
// for a tie on the rest.
bool Run::outranks(Timetable& made, Timetable& best) const {
  const auto ahead = std::tuple(made.unplaced.size(), made.debt);
  const auto leader = std::tuple(best.unplaced.size(), best.debt);
  if (ahead != leader) return ahead < leader;
  return score(made) < score(best);
}

// Keeps the week among the runners-up if it is one of the best, by sessions out then debt, of
// as many as a displacement slice has copies besides the run's week; its model is dropped.
void Run::keep_runner_up(Timetable week) {
  const std::size_t copies = generation_thread_count(request_.threads, kMaxSearchThreads);
  if (copies < 2) return;
  week.unscored.reset();
  const auto rank = [](const Timetable& t) { return std::tuple(t.unplaced.size(), t.debt); };
  const auto at = std::upper_bound(
      runners_up_.begin(), runners_up_.end(), week,
      [&](const Timetable& a, const Timetable& b) { return rank(a) < rank(b); });
  if (static_cast<std::size_t>(at - runners_up_.begin()) >= copies - 1) return;
  runners_up_.insert(at, std::move(week));
  if (runners_up_.size() > copies - 1) runners_up_.pop_back();
}

std::uint32_t Run::score(Timetable& week) const {
  if (week.unscored) {
    week.penalty = model::soft_violation_total(penalty_of(*week.unscored, week.placements));
    week.unscored.reset();
  }
  return week.penalty;
}

}  // namespace vorne::scheduler::run
