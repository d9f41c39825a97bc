/*
 * Generates a timetable from several randomized constructions, or starts from one the request
 * supplies, and then improves it in place. Each construction works on a scheduling model of its
 * own, and only the best timetable survives. That timetable is replayed into the shared model,
 * which the repair rounds, the timed search and the daily minimum step then change together with
 * the lists of placed and unplaced sessions. These three must stay in agreement, so the replay has
 * to come before any of those steps. The report reads them last and turns them into records, texts
 * and figures.
 */
#include "scheduler/generation_run.hpp"

#include <algorithm>

#include "model/generation_score.hpp"
#include "scheduler/feasibility.hpp"
#include "scheduler/generation_candidates.hpp"
#include "scheduler/generation_minimums.hpp"
#include "scheduler/generation_previous.hpp"
#include "scheduler/generation_repair.hpp"
#include "scheduler/generation_search.hpp"
#include "scheduler/locked_placement.hpp"
#include "scheduler/placement.hpp"
#include "scheduler/rematch.hpp"
#include "scheduler/room_choice.hpp"

namespace vorne::scheduler {
namespace {

using TimePoint = std::chrono::steady_clock::time_point;

// `unplaced` holds occurrence indices. `penalty` matters only while attempts are compared; a
// seeded timetable carries 0 there and nothing reads it.
struct Timetable {
  std::vector<Placement> placements;
  std::vector<std::size_t> unplaced;
  std::uint32_t penalty = 0;
};

// Serves one call of `run`. It keeps references to the project, the request and the environment,
// so all three must outlive it.
class Run {
 public:
  Run(const model::Institution& project, const GenerationRequest& request,
      GenerationEnvironment& environment)
      : project_(project),
        request_(request),
        env_(environment),
        start_(environment.clock()),
        occurrences_(expand_occurrences(project.activities)) {
    for (std::size_t activity = 0; activity < project.activities.size(); ++activity) {
      by_activity_.push_back(activity_occurrence_indices(occurrences_, activity));
    }
    if (project.last_generation) {
      previous_ = index_previous_placements(project.last_generation->placements);
    }
  }

  // Answers nothing only when a cancel is seen before the first attempt; a cancel after that still
  // yields a report on the best attempt so far. With an existing timetable the attempts are
  // skipped altogether.
  std::optional<model::GenerationResult> run() {
    std::optional<Timetable> best;
    TimePoint phase_start = env_.clock();
    if (request_.existing) {
      SeededTimetable seeded = seed_existing_placements(project_, occurrences_, *request_.existing);
      best = Timetable{std::move(seeded.placements), std::move(seeded.unplaced), 0};
    } else {
      best = attempts();
      if (!best) return std::nullopt;
    }
    placements_ = std::move(best->placements);
    unplaced_ = std::move(best->unplaced);
    consolidate();
    statistics_.attempts_seconds = seconds_since(phase_start);
    phase_start = env_.clock();
    const bool unplaced_left = repair_rounds();
    statistics_.repair_seconds = seconds_since(phase_start);
    phase_start = env_.clock();
    // A budget of 0 turns the search off, and so does a cancel noticed between attempts.
    if (unplaced_left && request_.budget_seconds > 0 && !cancelled_) search();
    // Runs whether or not sessions are left unplaced, and after the search, so that it works on
    // the starts the search settled on. Its time is counted in `search_seconds`.
    raise_daily_minimums(project_, occurrences_, model_, placements_, env_.random,
                         [cancel = request_.cancel] { return is_cancelled(cancel); });
    statistics_.search_seconds = seconds_since(phase_start);
    phase_start = env_.clock();
    model::GenerationResult result = report();
    statistics_.report_seconds = seconds_since(phase_start);
    if (request_.statistics) *request_.statistics = statistics_;
    return result;
  }

 private:
  std::uint32_t attempt_count() const {
    // `all_of` holds for an empty list, hence the separate test. When every session is locked, the
    // starts come from the locks and not from random choice, so one attempt is enough. Otherwise a
    // request for 0 attempts still makes 1.
    const bool all_locked = !occurrences_.empty() &&
                            std::all_of(occurrences_.begin(), occurrences_.end(),
                                        [](const Occurrence& o) { return o.lock.has_value(); });
    return all_locked ? 1 : std::max<std::uint32_t>(request_.attempts, 1);
  }

  double seconds_since(TimePoint since) const {
    return std::chrono::duration<double>(env_.clock() - since).count();
  }

  void report_progress(std::uint32_t current, std::uint32_t total) const {
    if (request_.progress) request_.progress(current, total);
  }

  // Fewer unplaced sessions win first and the penalty only breaks ties: 1 unplaced with penalty 50
  // beats 2 unplaced with penalty 0. On a full tie the earlier attempt stays. Cancelling is
  // checked between attempts, so an attempt once begun is finished.
  std::optional<Timetable> attempts() {
    const std::uint32_t count = attempt_count();
    std::optional<Timetable> best;
    for (std::uint32_t attempt = 1; attempt <= count; ++attempt) {
      if (is_cancelled(request_.cancel)) {
        cancelled_ = true;
        break;
      }
      Timetable made = construct();
      ++statistics_.attempts;
      const bool better =
          !best || made.unplaced.size() < best->unplaced.size() ||
          (made.unplaced.size() == best->unplaced.size() && made.penalty < best->penalty);
      if (better) best = std::move(made);
      // Nothing can beat a complete timetable without penalty, so the remaining attempts are
      // skipped and progress jumps to its end.
      if (better && best->unplaced.empty() && best->penalty == 0) {
        report_progress(count, count);
        break;
      }
      report_progress(attempt, count);
    }
    return best;
  }

  // Locked sessions first; otherwise activities in a random order, each in block order.
  std::vector<std::size_t> attempt_order() {
    std::vector<std::size_t> activities(project_.activities.size());
    for (std::size_t index = 0; index < activities.size(); ++index) activities[index] = index;
    // Activities are shuffled, not sessions, so the blocks of one activity stay next to each other
    // in the order.
    env_.random.shuffle(activities);
    std::vector<std::size_t> order;
    order.reserve(occurrences_.size());
    for (std::size_t activity : activities) {
      std::vector<std::size_t> indices = by_activity_[activity];
      std::stable_sort(indices.begin(), indices.end(), [&](std::size_t a, std::size_t b) {
        return occurrences_[a].block_index < occurrences_[b].block_index;
      });
      order.insert(order.end(), indices.begin(), indices.end());
    }
    // The partition is stable so that the shuffled order survives within the locked and the
    // unlocked part.
    std::stable_partition(order.begin(), order.end(),
                          [&](std::size_t index) { return occurrences_[index].lock.has_value(); });
    return order;
  }

  std::optional<FeasiblePick> choose_start(const SchedulingModel& model, const Timetable& made,
                                           std::size_t index) {
    const Occurrence& occurrence = occurrences_[index];
    const ActivityRef& activity = model.activity(occurrence.activity_index);
    if (occurrence.lock) {
      // A lock is placed without the feasibility test, only refused off the grid.
      const RoomChoice room = choose_room_for_slot(model, activity, occurrence.lock->day,
                                                   occurrence.lock->period, occurrence.duration);
      // Only a lock outside the grid leaves its session unplaced; a clash with another session
      // does not.
      if (room.kind == RoomChoice::Kind::OutOfGrid) return std::nullopt;
      return FeasiblePick{occurrence.lock->day, occurrence.lock->period, room.room};
    }
    const Index group = model.group_index(occurrence.group);
    // Once a partner of the option group is placed, its start is the only one tried. If that does
    // not fit, the session stays unplaced here and is left to the repair.
    if (auto partner = group_partner_start(occurrences_, made.placements, index)) {
      return pick_feasible_candidate({*partner}, model, activity, occurrence, group);
    }
    return pick_feasible_candidate(
        candidate_slots(model, occurrences_, made.placements, index, activity, env_.random), model,
        activity, occurrence, group);
  }

  Timetable construct() {
    // A fresh model for each attempt keeps the placements of one attempt from blocking the next.
    SchedulingModel model = build_scheduling_model(project_);
    const std::vector<std::size_t> order = attempt_order();
    Timetable made;
    std::vector<bool> placed(occurrences_.size(), false);
    place_locked_and_groups(occurrences_, model, made.placements, placed,
                            previous_rooms_of_locks(occurrences_, project_, previous_, model));
    // Sessions already marked by the locks and groups step are skipped, or they would be entered
    // in the model twice.
    for (std::size_t index : order) {
      if (placed[index]) continue;
      const Occurrence& occurrence = occurrences_[index];
      const auto pick = choose_start(model, made, index);
      if (!pick) {
        made.unplaced.push_back(index);
        continue;
      }
      place_occurrence(model, model.activity(occurrence.activity_index), occurrence.duration,
                       pick->day, pick->period, pick->room, model.group_index(occurrence.group));
      made.placements.push_back({pick->day, pick->period, index, pick->room});
    }
    // Repairing before scoring means attempts are compared by what they reach after repair.
    eject_and_repair(occurrences_, model, made.placements, made.unplaced, env_.random);
    made.penalty = model::soft_violation_total(penalty_of(model, made.placements));
    return made;
  }

  model::PenaltyCounters penalty_of(const SchedulingModel& model,
                                    const std::vector<Placement>& placements) const {
    // Without a scorer the counters keep their defaults, so attempts differ only by their unplaced
    // sessions.
    if (!env_.scoring.penalty_totals) return {};
    return env_.scoring.penalty_totals(
        project_, occurrences_, placements,
        to_placed_activities(placements, occurrences_, project_, model));
  }

  // The model of an attempt ends with `construct`, and a seeded timetable brings none, so `model_`
  // is built anew and each placement entered without a feasibility test.
  void consolidate() {
    model_ = build_scheduling_model(project_);
    for (const Placement& p : placements_) {
      const Occurrence& occurrence = occurrences_[p.occurrence_index];
      place_occurrence(model_, model_.activity(occurrence.activity_index), occurrence.duration,
                       p.day, p.period, p.room, model_.group_index(occurrence.group));
    }
  }

  void repair_round() {
    rematch_teacher(occurrences_, model_, placements_, unplaced_);
    rematch_room(occurrences_, model_, placements_, unplaced_);
    eject_and_repair(occurrences_, model_, placements_, unplaced_, env_.random);
  }

  // Answers whether sessions are still unplaced after the rounds.
  bool repair_rounds() {
    for (std::size_t round = 0; round < kMaxRepairRounds; ++round) {
      if (unplaced_.empty()) return false;
      const std::size_t before = unplaced_.size();
      repair_round();
      // A round that leaves the count as it was ends the loop: going from 5 to 3 to 3 stops after
      // the second round.
      if (unplaced_.size() == before) break;
    }
    return !unplaced_.empty();
  }

  void search() {
    // The budget runs from the creation of this object, not from here: with 30 seconds, of which
    // attempts and repair took 12, the search has 18.
    const TimePoint deadline = start_ + std::chrono::seconds(request_.budget_seconds);
    const auto cancelled = [cancel = request_.cancel] { return is_cancelled(cancel); };
    while (!unplaced_.empty() && env_.clock() < deadline && !cancelled()) {
      // Short slices let a repair round and a progress report come between stretches of search;
      // the last slice is cut at the deadline.
      const TimePoint slice_end = std::min(deadline, env_.clock() + kSearchSlice);
      statistics_.search_iterations +=
          displacement_search(project_, occurrences_, model_, placements_, unplaced_, env_.random,
                              {slice_end, env_.clock, cancelled});
      repair_round();
      const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(env_.clock() - start_);
      // Progress now counts seconds of the budget. The final repair round may overrun, so with a
      // budget of 10 an elapsed 11 is reported as 10, and anything below 1 as 1.
      const std::uint64_t seconds =
          std::min<std::uint64_t>(elapsed.count(), request_.budget_seconds);
      report_progress(static_cast<std::uint32_t>(std::max<std::uint64_t>(seconds, 1)),
                      static_cast<std::uint32_t>(request_.budget_seconds));
    }
    list_lost_locks();
  }

  // The search drops locked entries from the unplaced list; they are listed again here.
  void list_lost_locks() {
    std::vector<bool> held(occurrences_.size(), false);
    for (const Placement& p : placements_) held[p.occurrence_index] = true;
    // Marking the sessions already listed as unplaced keeps a lock from being listed twice.
    for (std::size_t index : unplaced_) held[index] = true;
    for (std::size_t index = 0; index < occurrences_.size(); ++index) {
      if (occurrences_[index].lock && !held[index]) unplaced_.push_back(index);
    }
  }

  model::GenerationResult report() {
    model::GenerationResult result;
    const GenerationScoring& scoring = env_.scoring;
    if (scoring.repair_rooms) {
      // Has to come first: the records below are made from `placements_` as this step leaves them,
      // and the assignment would overwrite diagnostics added earlier.
      result.diagnostics = scoring.repair_rooms(project_, occurrences_, model_, placements_);
    }
    result.placements = to_placed_activities(placements_, occurrences_, project_, model_);
    result.unplaced_activity_ids = collect_unplaced_ids(unplaced_, occurrences_, project_);
    result.unplaced_explanations =
        collect_unplaced_explanations(unplaced_, occurrences_, project_, model_, scoring);
    const model::PenaltyCounters counters =
        scoring.penalty_totals
            ? scoring.penalty_totals(project_, occurrences_, placements_, result.placements)
            : model::PenaltyCounters{};
    auto append = [&](std::vector<std::string> texts) {
      result.diagnostics.insert(result.diagnostics.end(), texts.begin(), texts.end());
    };
    if (scoring.lock_conflict_texts) {
      append(scoring.lock_conflict_texts(project_, occurrences_, model_, placements_));
    }
    if (scoring.hard_violation_texts)
      append(scoring.hard_violation_texts(project_, result.placements));
    model::set_report_figures(result, occurrences_.size(), counters, cancelled_);
    return result;
  }

  const model::Institution& project_;
  const GenerationRequest& request_;
  GenerationEnvironment& env_;
  // Taken before the occurrences are expanded, so that work counts against the search budget too.
  TimePoint start_;
  std::vector<Occurrence> occurrences_;
  std::vector<std::vector<std::size_t>> by_activity_;
  PreviousPlacementIndex previous_;
  // Holds no timetable until `consolidate` fills it; from then on a change to `placements_` must
  // be made here as well.
  SchedulingModel model_;
  std::vector<Placement> placements_;
  std::vector<std::size_t> unplaced_;
  // Set only by `attempts`; it also tells the report figures that the run was cut short.
  bool cancelled_ = false;
  GenerationStatistics statistics_;
};

}  // namespace

std::optional<model::GenerationResult> run_heuristic_generation(
    const model::Institution& project, const GenerationRequest& request,
    GenerationEnvironment& environment) {
  return Run(project, request, environment).run();
}

}  // namespace vorne::scheduler
