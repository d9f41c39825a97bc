#pragma once

// What a generation run asks of the scoring and report code, as plain functions. The run ranks
// its attempts with `penalty_totals` and builds its report with the others; it never needs to
// know how they are computed. An empty function is not called: an unset penalty counts 0 and an
// unset text source gives no text.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "model/institution.hpp"
#include "model/timetable/generation.hpp"
#include "model/timetable/generation_score.hpp"
#include "scheduler/model/occurrence.hpp"
#include "scheduler/model/scheduling_model.hpp"

namespace vorne::scheduler {

struct GenerationScoring {
  // The four penalty counters of a timetable, given both as the run's Placements and as
  // PlacedActivity records.
  std::function<model::PenaltyCounters(const model::Institution&, const std::vector<Occurrence>&,
                                       const std::vector<Placement>&,
                                       const std::vector<model::PlacedActivity>&)>
      penalty_totals;
  // Settles the rooms of the final timetable: may change the rooms of Placements and replace the
  // model by one rebuilt from them. Answers its diagnostic texts (none, or the shortage note).
  std::function<std::vector<std::string>(const model::Institution&, const std::vector<Occurrence>&,
                                         SchedulingModel&, std::vector<Placement>&)>
      repair_rooms;
  // Why one unplaced Occurrence could not be placed, against the final model.
  std::function<std::string(const model::Institution&, const std::vector<Occurrence>&,
                            const SchedulingModel&, std::size_t occurrence_index)>
      explain_unplaced;
  std::function<std::vector<std::string>(const model::Institution&, const std::vector<Occurrence>&,
                                         const SchedulingModel&, const std::vector<Placement>&)>
      lock_conflict_texts;
  std::function<std::vector<std::string>(const model::Institution&,
                                         const std::vector<model::PlacedActivity>&)>
      hard_violation_texts;
};

// The product's scoring and report: every hook set.
GenerationScoring product_generation_scoring();

}  // namespace vorne::scheduler
