#pragma once

// A slow, literal version of the invigilation planner: text-keyed tables, and the scans the
// rules describe (rule 6 walks the output, the daily rules walk a person's whole duty list, a
// teaching clash walks the teacher's lessons of the week, and the context finds each activity
// and session by walking the project's lists). The planner proper must give the same plans.

#include "surveillance/surveillance.hpp"

namespace vorne::surveillance::reference {

SurveillanceContext teacher_busy_slots(const model::Institution& project,
                                       const SessionIdSet& planned);
model::SurveillanceGenerationResult assign_surveillants(const PlanInputs& inputs);
model::SurveillanceGenerationResult generate_surveillance_plan(const PlanInputs& inputs);

}  // namespace vorne::surveillance::reference
