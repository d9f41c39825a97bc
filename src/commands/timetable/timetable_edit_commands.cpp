/*
 * Applies hand edits to the project held in the application state and answers with the changed
 * project or an error. Commands that may change placements go through edit_placements, which also
 * keeps the timetable being replaced. Lock, class and teacher edits go through the plainer edit,
 * while the preview and the slot check use state->read and change nothing. The rules of each edit
 * live in scheduler::editing; the functions here choose the path and supply the clock and the
 * random source.
 */
#include "commands/timetable/timetable_edit_commands.hpp"

#include <utility>
#include <vector>

#include "platform/clock.hpp"

namespace vorne::commands {
namespace {

namespace editing = scheduler::editing;

// A source set in the application handle wins; without one, the draw is seeded by the operating
// system.
scheduler::GenerationRandom random_for_swap(const AppHandle& app) {
  return app.generation_random ? app.generation_random()
                               : scheduler::GenerationRandom::from_operating_system();
}

// Runs an edit on a copy of the project; the project answers when the edit succeeds.
template <class Edit>
Result<model::Institution> edit(state::AppState& state, Edit&& edit_project) {
  return state.change([&](model::Institution& project) -> Result<model::Institution> {
    // A failed edit leaves here with its error, so the project is never answered half changed.
    if (Status done = std::forward<Edit>(edit_project)(project); !done.ok()) return done.error();
    return project;
  });
}

// An edit that may move, place or take off sessions: the new placements apply from today, and
// the days before keep the timetable they had.
template <class Edit>
Result<model::Institution> edit_placements(const AppHandle& app, state::AppState& state,
                                           Edit&& edit_project) {
  return state.change([&](model::Institution& project) -> Result<model::Institution> {
    // Must be taken before the edit runs: the edit changes the project in place, and afterwards
    // the old placements could no longer be read from it.
    std::vector<model::PlacedActivity> before = scheduler::placements_in_force(project);
    if (Status done = std::forward<Edit>(edit_project)(project); !done.ok()) return done.error();
    // Reached only after a successful edit, so a refused move records no replaced timetable. The
    // date is the local one from the application's clock, which decides where the old timetable
    // ends and the new one begins.
    scheduler::keep_replaced_timetable(project, std::move(before),
                                       platform::local_date(app.clock()));
    return project;
  });
}

}  // namespace

Result<model::Institution> move_block(AppHandle* app, state::AppState* state,
                                      std::string activity_id, std::uint64_t block_index,
                                      std::uint64_t day, std::uint64_t period) {
  // The lambda hands on the editing call's status, so a refused move ends the change with that
  // error. Capturing the arguments by reference relies on the lambda running before this function
  // returns.
  return edit_placements(*app, *state, [&](model::Institution& project) {
    return editing::move_block(project, activity_id, block_index, day, period);
  });
}

Result<editing::SwapPreview> preview_swap(AppHandle* app, state::AppState* state,
                                          std::string activity_id, std::uint64_t block_index,
                                          std::uint64_t day, std::uint64_t period) {
  // Obtained afresh for each call. The preview's result is not handed to apply_swap, which gets
  // the same position arguments and a random source of its own.
  scheduler::GenerationRandom random = random_for_swap(*app);
  return state->read([&](const model::Institution& project) {
    return editing::propose_swap(project, activity_id, block_index, day, period, random);
  });
}

Result<model::Institution> apply_swap(AppHandle* app, state::AppState* state,
                                      std::string activity_id, std::uint64_t block_index,
                                      std::uint64_t day, std::uint64_t period) {
  scheduler::GenerationRandom random = random_for_swap(*app);
  // Takes the placement path because a swap moves sessions: days before today must keep both where
  // they stood.
  return edit_placements(*app, *state, [&](model::Institution& project) {
    return editing::apply_swap(project, activity_id, block_index, day, period, random);
  });
}

Result<std::vector<model::TimeSlot>> check_slot_availability(state::AppState* state,
                                                             std::string activity_id,
                                                             std::uint64_t block_index) {
  return state->read([&](const model::Institution& project) {
    return editing::check_slot_availability(project, activity_id, block_index);
  });
}

Result<model::Institution> unlock_block(state::AppState* state, std::string activity_id,
                                        std::uint64_t block_index) {
  // The explicit Status return type is needed, since the braces in the return give the compiler
  // nothing to deduce a type from. This goes through edit, so no replaced timetable is recorded.
  return edit(*state, [&](model::Institution& project) -> Status {
    editing::unlock_block(project, activity_id, block_index);
    return {};
  });
}

Result<model::Institution> unplace_block(AppHandle* app, state::AppState* state,
                                         std::string activity_id, std::uint64_t block_index) {
  // Taking a session off the grid counts as a placement change: the session disappears from today
  // on but stays in the days already past.
  return edit_placements(*app, *state, [&](model::Institution& project) -> Status {
    editing::unplace_block(project, activity_id, block_index);
    return {};
  });
}

Result<model::Institution> set_locks_bulk(state::AppState* state, std::string scope,
                                          std::vector<std::string> ids, bool lock) {
  // The whole batch is one change: an error status for it means none of its locks are kept.
  return edit(*state, [&](model::Institution& project) {
    return editing::set_locks_bulk(project, scope, ids, lock);
  });
}

Result<model::Institution> detach_class_from_activity(state::AppState* state,
                                                      std::string activity_id,
                                                      std::string student_set_id) {
  return edit(*state, [&](model::Institution& project) -> Status {
    editing::detach_class_from_activity(project, activity_id, student_set_id);
    return {};
  });
}

Result<model::Institution> permute_teacher_activities(state::AppState* state,
                                                      std::string activity_a_id,
                                                      std::string teacher_a_id,
                                                      std::string activity_b_id,
                                                      std::string teacher_b_id) {
  // Both course and teacher pairs go into a single edit, so the exchange is kept as a whole or not
  // at all.
  return edit(*state, [&](model::Institution& project) {
    return editing::permute_teacher_activities(project, activity_a_id, teacher_a_id, activity_b_id,
                                               teacher_b_id);
  });
}

}  // namespace vorne::commands
