#include "exact/completion.hpp"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "model/timetable/generation_score.hpp"
#include "scheduler/scheduler.hpp"

namespace vorne::exact {
namespace {

using scheduler::Index;
using scheduler::kNone;

constexpr std::string_view kRefusalNoteEnd =
    " séance(s) proposée(s) par le solveur refusée(s) par la vérification finale.";

// The note on proposed starts that the check refused in its last pass.
std::string refusal_note(std::size_t refused) {
  return std::to_string(refused) + std::string(kRefusalNoteEnd);
}

class Completion {
 public:
  Completion(const model::Institution& project, scheduler::GenerationRandom& random,
             const scheduler::GenerationScoring& scoring)
      : project_(project),
        random_(random),
        scoring_(scoring),
        sessions_(scheduler::expand_occurrences(project.activities)),
        model_(scheduler::build_scheduling_model(project)),
        placed_(sessions_.size(), false) {}

  model::GenerationResult run(const std::vector<SolverPlacement>& proposal, bool cancelled,
                              std::vector<std::string> notes) {
    scheduler::place_locked_and_groups(sessions_, model_, placements_, placed_,
                                       lock_rooms(proposal));
    const std::size_t refused = verify(in_start_order(proposal));
    std::vector<std::size_t> unplaced;
    for (std::size_t session = 0; session < sessions_.size(); ++session) {
      if (!placed_[session]) unplaced.push_back(session);
    }
    if (!cancelled && !unplaced.empty()) {
      scheduler::eject_and_repair(sessions_, model_, placements_, unplaced, random_);
    }
    return report(unplaced, cancelled, std::move(notes), refused);
  }

 private:
  // The rooms locked sessions take: the room each had at its locked slot in the current
  // timetable, replaced by a room the solver names for it (the last one it names).
  scheduler::PreviousRooms lock_rooms(const std::vector<SolverPlacement>& proposal) const {
    scheduler::PreviousRooms rooms = scheduler::lock_rooms_of_project(sessions_, project_, model_);
    for (const SolverPlacement& entry : proposal) {
      if (entry.session >= sessions_.size() || !sessions_[entry.session].lock) continue;
      const Index room = project_room(entry.room);
      if (room != kNone) rooms[entry.session] = room;
    }
    return rooms;
  }

  // The model's index of the project room at that position; kNone for none or a position
  // outside the room list.
  Index project_room(const std::optional<std::uint64_t>& position) const {
    if (!position || *position >= project_.rooms.size()) return kNone;
    return model_.room_index(project_.rooms[*position].id);
  }

  static std::vector<SolverPlacement> in_start_order(std::vector<SolverPlacement> proposal) {
    std::stable_sort(proposal.begin(), proposal.end(),
                     [](const SolverPlacement& a, const SolverPlacement& b) {
                       return std::pair(a.day, a.period) < std::pair(b.day, b.period);
                     });
    return proposal;
  }

  // Each day from its last period to its first: what a forward pass refused because the lessons
  // placed first (option groups, locks) stood later in the day is met from their side.
  static std::vector<SolverPlacement> in_backward_order(std::vector<SolverPlacement> proposal) {
    std::stable_sort(proposal.begin(), proposal.end(),
                     [](const SolverPlacement& a, const SolverPlacement& b) {
                       return a.day != b.day ? a.day < b.day : a.period > b.period;
                     });
    return proposal;
  }

  // Passes alternately forward and backward through each day, each retrying what the one before
  // refused: a day's holes can shrink as lessons join it, so a start refused beside an unfilled
  // stretch is accepted once its neighbours stand. Stops when a pass refuses nothing or
  // everything it tried, or after the last pass. Answers the last pass's refusals.
  std::size_t verify(std::vector<SolverPlacement> entries) {
    std::size_t refused_count = 0;
    for (std::size_t pass = 0; pass < kVerificationPasses; ++pass) {
      if (pass % 2 == 1) entries = in_backward_order(std::move(entries));
      if (pass % 2 == 0 && pass > 0) entries = in_start_order(std::move(entries));
      std::vector<SolverPlacement> refused;
      std::size_t tried = 0;
      for (const SolverPlacement& entry : entries) {
        if (entry.session >= sessions_.size() || placed_[entry.session]) continue;
        ++tried;
        if (!try_place(entry)) refused.push_back(entry);
      }
      refused_count = refused.size();
      if (refused.empty() || refused.size() == tried) break;
      entries = std::move(refused);
    }
    return refused_count;
  }

  // The solver's room when every hard rule accepts it; else, for a lesson that needs no room,
  // no room; else the room choice's answer. False when the start is refused.
  bool try_place(const SolverPlacement& entry) {
    const scheduler::Occurrence& session = sessions_[entry.session];
    const model::Activity& activity = project_.activities[session.activity_index];
    const scheduler::ActivityRef& ref = model_.activity(session.activity_index);
    const Index group = model_.group_index(session.group);
    const bool needs_room = activity.room_id.has_value() || !activity.preferred_room_ids.empty();
    const auto fits = [&](Index room) {
      return scheduler::can_place(model_, ref, session.duration, entry.day, entry.period, room,
                                  group);
    };
    const Index solver_room = project_room(entry.room);
    if (solver_room != kNone && fits(solver_room)) return place(entry, solver_room);
    if (solver_room == kNone && !needs_room && fits(kNone)) return place(entry, kNone);
    const scheduler::RoomChoice choice =
        scheduler::choose_room_for_slot(model_, ref, entry.day, entry.period, session.duration);
    const Index chosen = choice.kind == scheduler::RoomChoice::Kind::Chosen ? choice.room : kNone;
    if (needs_room && chosen == kNone) return false;
    return fits(chosen) && place(entry, chosen);
  }

  bool place(const SolverPlacement& entry, Index room) {
    const scheduler::Occurrence& session = sessions_[entry.session];
    scheduler::place_occurrence(model_, model_.activity(session.activity_index), session.duration,
                                entry.day, entry.period, room, model_.group_index(session.group));
    placements_.push_back({entry.day, entry.period, entry.session, room});
    placed_[entry.session] = true;
    return true;
  }

  model::GenerationResult report(const std::vector<std::size_t>& unplaced, bool cancelled,
                                 std::vector<std::string> notes, std::size_t refused) {
    model::GenerationResult result;
    result.diagnostics = std::move(notes);
    if (refused > 0) result.diagnostics.push_back(refusal_note(refused));
    const auto append = [&](std::vector<std::string> texts) {
      result.diagnostics.insert(result.diagnostics.end(), std::make_move_iterator(texts.begin()),
                                std::make_move_iterator(texts.end()));
    };
    if (scoring_.repair_rooms)
      append(scoring_.repair_rooms(project_, sessions_, model_, placements_));
    result.placements = scheduler::to_placed_activities(placements_, sessions_, project_, model_);
    const model::PenaltyCounters counters =
        scoring_.penalty_totals
            ? scoring_.penalty_totals(project_, sessions_, placements_, result.placements)
            : model::PenaltyCounters{};
    if (scoring_.lock_conflict_texts) {
      append(scoring_.lock_conflict_texts(project_, sessions_, model_, placements_));
    }
    if (scoring_.hard_violation_texts) {
      append(scoring_.hard_violation_texts(project_, result.placements));
    }
    result.unplaced_activity_ids = scheduler::collect_unplaced_ids(unplaced, sessions_, project_);
    result.unplaced_explanations =
        scheduler::collect_unplaced_explanations(unplaced, sessions_, project_, model_, scoring_);
    model::set_report_figures(result, sessions_.size(), counters, cancelled);
    return result;
  }

  const model::Institution& project_;
  scheduler::GenerationRandom& random_;
  const scheduler::GenerationScoring& scoring_;
  std::vector<scheduler::Occurrence> sessions_;
  scheduler::SchedulingModel model_;
  std::vector<bool> placed_;
  std::vector<scheduler::Placement> placements_;
};

}  // namespace

model::GenerationResult complete_from_solver_result(const model::Institution& project,
                                                    const std::vector<SolverPlacement>& proposal,
                                                    bool cancelled, std::vector<std::string> notes,
                                                    scheduler::GenerationRandom& random,
                                                    const scheduler::GenerationScoring& scoring) {
  return Completion(project, random, scoring).run(proposal, cancelled, std::move(notes));
}

std::size_t refused_starts(const model::GenerationResult& completed) {
  for (const std::string& text : completed.diagnostics) {
    if (text.ends_with(kRefusalNoteEnd)) return std::strtoul(text.c_str(), nullptr, 10);
  }
  return 0;
}

}  // namespace vorne::exact
