#pragma once

// Ruin around a debt: on a complete week that still owes something to the hard day and week
// rules, takes out the sessions where the debt lies, so that another search places them again
// differently. The chain walk and the minimum moves change a week one chain at a time and can
// keep coming back to a week whose debt no single chain pays (a class short on a day that only
// a reshaped day of several of its teachers can fill); placing the whole neighbourhood of the
// debt again reaches weeks those moves do not.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/institution.hpp"

#include "scheduler/generation/generation_random.hpp"
#include "scheduler/model/scheduling_model.hpp"
#include "scheduler/search/search_facts.hpp"

namespace vorne::scheduler {

// The debtor a ruin was drawn around: the day where its debt lies that the ruin took out
// (bit d for day d), the other day it took out, and the periods the debtor held there before.
struct RuinedDebt {
  DebtLedger::Debtor debtor{DebtLedger::Debtor::Kind::Activity, kNone};
  std::uint64_t days = 0;
  std::uint64_t other_day = kNoDay;
  DayMask other_periods = 0;
  std::uint32_t owed = 0;  // by the debtor before the ruin
  std::uint32_t week_periods = 0;  // the periods the debtor held over the week before the ruin
  // Where the debtor's sessions on the day where its debt lies stood before the ruin.
  std::vector<Placement> owing_placements;

  static constexpr std::uint64_t kNoDay = ~std::uint64_t{0};
};

// Draws one debtor (a teacher, a student set or an activity id owing something) and takes out
// every unlocked unit of it on one of the days where its debt lies and on one more day it is
// present, both drawn at random, with the whole day of every teacher and student set of those
// units. The model, the Placement list and the unplaced list change together. Answers the
// sessions taken out (none when nothing is owed).
std::size_t ruin_around_debt(const SearchFacts& facts, SchedulingModel& model,
                             std::vector<Placement>& placements, std::vector<std::size_t>& unplaced,
                             GenerationRandom& random, RuinedDebt* ruined = nullptr);

// Another way to steer, on the week the ruin left: one of the debtor's blocks taken out of the
// day where its debt lies gives that day to a block of the same lesson with another length, which
// leaves wherever it stands and goes there first, at the start nearest the other's that the
// feasibility test accepts; the block taken out is placed again with the rest, while the caller
// holds the block brought where it is. A lesson whose blocks fall on different days fills a short
// day only with its longer block: a teacher who must be there for that lesson keeps a one-hour
// block on a day with a two-hour minimum however freely the day's sessions are placed again.
// Answers the block brought, if any; the model and both lists change together.
std::optional<std::size_t> exchange_block_into_debt_day(
    const SearchFacts& facts, SchedulingModel& model, std::vector<Placement>& placements,
    std::vector<std::size_t>& unplaced, const RuinedDebt& ruined, GenerationRandom& random);

// Two ways to steer the sessions taken out when they are placed again, as a project with the
// debtor (a teacher or a student set) unavailable on more slots; none for an activity id. The
// project holds what a scheduling model and the displacement search read (the grid, the records,
// the activities and the rules), not the timetables or the attendance.
// - Kept off the day where the debt lies: settles a day short of a minimum (or a day too many)
//   when the debtor's other days can take that day's sessions.
std::optional<model::Institution> kept_off_debt_day(const model::Institution& project,
                                                    const SchedulingModel& model,
                                                    const RuinedDebt& ruined);
// - Pushed off the other day: its last periods there, as many as the debtor owes, so that as
//   many of its sessions go elsewhere, most often to the short day, the one where it has room.
std::optional<model::Institution> pushed_off_other_day(const model::Institution& project,
                                                       const SchedulingModel& model,
                                                       const RuinedDebt& ruined);

// Whether the debtor's periods of the week (RuinedDebt::week_periods) fit on its days but the one
// where its debt lies, counting the periods it may have there (breaks and its unavailable slots
// left out, no more than its daily limit); always for an activity id. A class of a tight school
// fills more than five of its six days hold: kept off its short day, it leaves sessions out.
bool fits_without_debt_day(const SchedulingModel& model, const RuinedDebt& ruined);

}  // namespace vorne::scheduler
