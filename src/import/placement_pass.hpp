#pragma once

// The second pass of a class's import: each course it created goes to its slot of origin in the
// last timetable, and is locked there, when that slot is free of its teacher, its class and its
// room; otherwise it is kept unlocked, to be placed by hand or by completion. A session placed
// although a hard rule refuses it is counted: the file's timetable wins over the rules.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "import/import_answers.hpp"
#include "import/slot_conflict.hpp"
#include "model/institution.hpp"

namespace vorne::import {

// What the pass asks of the timetable about a created course (at `position` in the project's
// activities, tested as `tested`, whose room the pass may have removed), and what it tells it.
// Each answer sees the sessions placed before it in the pass.
class PlacementJudge {
 public:
  virtual ~PlacementJudge() = default;
  virtual std::optional<SlotConflict> conflict(const model::Institution& project,
                                               std::size_t position, const model::Activity& tested,
                                               std::uint32_t duration, std::uint64_t day,
                                               std::uint64_t period) = 0;
  // The full hard feasibility test, with the course's room and option group.
  virtual bool feasible(const model::Institution& project, std::size_t position,
                        const model::Activity& tested, std::uint32_t duration, std::uint64_t day,
                        std::uint64_t period) = 0;
  // The session was placed and locked at (day, period).
  virtual void placed(const model::Institution& project, std::size_t position,
                      const model::Activity& tested, std::uint32_t duration, std::uint64_t day,
                      std::uint64_t period) = 0;
};

// Made once per class, when the pass starts.
using PlacementJudgeFactory =
    std::function<std::unique_ptr<PlacementJudge>(const model::Institution& project)>;

// The judge of the product: one scheduling model of the project with its timetable, built when
// the pass starts and updated as sessions are placed.
std::unique_ptr<PlacementJudge> make_timetable_judge(const model::Institution& project);

// Places the created courses (positions in the project's activities, in creation order), adds the
// not-placed notes and the count of sessions placed despite a rule to `result`, and answers the
// ids of the courses it could not place.
std::unordered_set<std::string> place_created_courses(model::Institution& project,
                                                      const std::vector<std::size_t>& created,
                                                      PlacementJudge& judge,
                                                      ClassImportResult& result);

}  // namespace vorne::import
