/*
 * Takes a project from its activities to a finished result: a first week comes from the
 * construction attempts or from the request's existing one, then passes through repair, search,
 * the quality phase and the report. The phases hand the week on through model_, placements_ and
 * unplaced_, which have to describe the same week whenever a phase starts. Placements that come
 * without a model are therefore replayed into one by consolidate before anything else reads
 * model_. Each phase is timed on the environment's clock, and a cancel skips the repair, search
 * and quality phases but still yields a report.
 */
#include "scheduler/generation/run/run.hpp"

#include <algorithm>

#include "model/timetable/generation_score.hpp"
#include "scheduler/generation/generation_repair.hpp"
#include "scheduler/generation/rematch.hpp"
#include "scheduler/model/locked_placement.hpp"
#include "scheduler/model/placement.hpp"
#include "scheduler/search/generation_minimums.hpp"

namespace vorne::scheduler::run {

// start_ is declared before occurrences_ and empty_model_, so the clock is read first and the time
// spent building both counts towards limits measured from start_. The project, request and
// environment are held by reference and must outlive the run.
Run::Run(const model::Institution& project, const GenerationRequest& request,
         GenerationEnvironment& environment)
    : project_(project),
      request_(request),
      env_(environment),
      start_(environment.clock()),
      occurrences_(expand_occurrences(project.activities)),
      empty_model_(build_scheduling_model(project)) {
  if (project.last_generation) {
    previous_ = index_previous_placements(project.last_generation->placements);
  }
}

// Answers nothing only when the attempts bring no week; the caller's statistics are then left
// unwritten.
std::optional<model::GenerationResult> Run::run() {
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
  // A cancelled run answers its best attempt as it stands: the rounds would hold the stop up.
  if (!cancelled_) repair_rounds();
  statistics_.repair_seconds = seconds_since(phase_start);
  phase_start = env_.clock();
  // A budget of 0 means no search at all, not a search without limit.
  if (request_.budget_seconds > 0 && !cancelled_) {
    search_with_restarts();
  } else if (!cancelled_) {
    // Without a search, the week rules are still settled once, as the search would.
    raise_daily_minimums(project_, occurrences_, model_, placements_, env_.random,
                         [cancel = request_.cancel] { return is_cancelled(cancel); });
  }
  statistics_.search_seconds = seconds_since(phase_start);
  phase_start = env_.clock();
  // Called whatever happened before: it returns at once on a cancelled run, an incomplete week or
  // one that still owes the week rules.
  improve_quality();
  statistics_.quality_seconds = seconds_since(phase_start);
  phase_start = env_.clock();
  model::GenerationResult result = report();
  statistics_.report_seconds = seconds_since(phase_start);
  // Copied out after the report so that report_seconds is included.
  if (request_.statistics) *request_.statistics = statistics_;
  return result;
}

// With every occurrence locked a single attempt is made, whatever was requested. all_of is true of
// an empty list, hence the test for empty; a request for 0 attempts still makes 1.
std::uint32_t Run::attempt_count() const {
  const bool all_locked =
      !occurrences_.empty() && std::all_of(occurrences_.begin(), occurrences_.end(),
                                           [](const Occurrence& o) { return o.lock.has_value(); });
  return all_locked ? 1 : std::max<std::uint32_t>(request_.attempts, 1);
}

double Run::seconds_since(TimePoint since) const {
  return std::chrono::duration<double>(env_.clock() - since).count();
}

void Run::report_progress(std::uint32_t current, std::uint32_t total) const {
  if (request_.progress) request_.progress(current, total);
}

// Built on the first call and kept for the run, from the empty model, so the facts don't depend on
// what is placed at that moment.
const SearchFacts& Run::facts() {
  if (!facts_) facts_.emplace(project_, occurrences_, empty_model_);
  return *facts_;
}

model::PenaltyCounters Run::penalty_of(const SchedulingModel& model,
                                       const std::vector<Placement>& placements) const {
  if (!env_.scoring.penalty_totals) return {};
  return env_.scoring.penalty_totals(
      project_, occurrences_, placements,
      to_placed_activities(placements, occurrences_, project_, model));
}

// Rebuilds model_ from the empty one, so nothing of an earlier week lingers in it. unplaced_ is
// neither read nor changed: the caller sets it along with placements_.
void Run::consolidate() {
  model_ = empty_model_;
  for (const Placement& p : placements_) {
    const Occurrence& occurrence = occurrences_[p.occurrence_index];
    place_occurrence(model_, model_.activity(occurrence.activity_index), occurrence.duration, p.day,
                     p.period, p.room, model_.group_index(occurrence.group));
  }
}

// The three steps work in turn on the same week, each starting from what the one before left.
void Run::repair_round() {
  rematch_teacher(occurrences_, model_, placements_, unplaced_);
  rematch_room(occurrences_, model_, placements_, unplaced_);
  eject_and_repair(occurrences_, model_, placements_, unplaced_, env_.random);
}

// Answers whether sessions are still unplaced after the rounds.
bool Run::repair_rounds() {
  for (std::size_t round = 0; round < kMaxRepairRounds; ++round) {
    if (unplaced_.empty()) return false;
    const std::size_t before = unplaced_.size();
    repair_round();
    // A round that leaves the count as it was ends the loop: with 5, 3, then 3 sessions out, the
    // second round is the last, even if it moved other sessions.
    if (unplaced_.size() == before) break;
  }
  return !unplaced_.empty();
}

std::uint64_t Run::owed(SchedulingModel& model, const std::vector<Placement>& placements,
                        const std::vector<std::size_t>& unplaced) {
  return week_rule_debt(facts(), model, placements, unplaced);
}

// Whether the run's week places every session and owes nothing: nothing is left to search for.
bool Run::week_done() { return unplaced_.empty() && owed(model_, placements_, unplaced_) == 0; }

// The search drops locked entries from the unplaced list; they are listed again here.
void Run::list_lost_locks() {
  // Marks what is placed or already listed, so no index is listed twice. With 0 and 2 placed and 1
  // listed out of four, 3 is added if it is locked and left off otherwise.
  std::vector<bool> held(occurrences_.size(), false);
  for (const Placement& p : placements_) held[p.occurrence_index] = true;
  for (std::size_t index : unplaced_) held[index] = true;
  for (std::size_t index = 0; index < occurrences_.size(); ++index) {
    if (occurrences_[index].lock && !held[index]) unplaced_.push_back(index);
  }
}

model::GenerationResult Run::report() {
  model::GenerationResult result;
  const GenerationScoring& scoring = env_.scoring;
  // Comes first because it works on the run's own model and placements: the result's placements,
  // the explanations and the penalty below are all drawn from the week as it leaves it.
  if (scoring.repair_rooms) {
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

}  // namespace vorne::scheduler::run

namespace vorne::scheduler {

std::optional<model::GenerationResult> run_heuristic_generation(
    const model::Institution& project, const GenerationRequest& request,
    GenerationEnvironment& environment) {
  return run::Run(project, request, environment).run();
}

}  // namespace vorne::scheduler
