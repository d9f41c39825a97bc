#pragma once
// Editing the timetable by hand: moving a session, its free starts, swapping it with the session
// in its way, locks, taking a session off the grid, exchanging two teachers' courses and taking
// a class out of a shared course. Each change is made on a copy of the project and kept only when
// it succeeds; the free starts and the swap preview only read.

#include <cstdint>
#include <string>
#include <vector>

#include "commands/services.hpp"
#include "json/result.hpp"
#include "model/institution.hpp"
#include "state/app_state.hpp"

namespace vorne::commands {

// A move, a swap or a removal changes the timetable from today on (see keep_replaced_timetable).
Result<model::Institution> move_block(AppHandle* app, state::AppState* state,
                                      std::string activity_id, std::uint64_t block_index,
                                      std::uint64_t day, std::uint64_t period);
// The swap's draw comes from the generations' random source, so a test can pin it.
Result<scheduler::editing::SwapPreview> preview_swap(AppHandle* app, state::AppState* state,
                                                     std::string activity_id,
                                                     std::uint64_t block_index, std::uint64_t day,
                                                     std::uint64_t period);
Result<model::Institution> apply_swap(AppHandle* app, state::AppState* state,
                                      std::string activity_id, std::uint64_t block_index,
                                      std::uint64_t day, std::uint64_t period);
Result<std::vector<model::TimeSlot>> check_slot_availability(state::AppState* state,
                                                             std::string activity_id,
                                                             std::uint64_t block_index);
Result<model::Institution> unlock_block(state::AppState* state, std::string activity_id,
                                        std::uint64_t block_index);
Result<model::Institution> unplace_block(AppHandle* app, state::AppState* state,
                                         std::string activity_id, std::uint64_t block_index);
Result<model::Institution> set_locks_bulk(state::AppState* state, std::string scope,
                                          std::vector<std::string> ids, bool lock);
Result<model::Institution> detach_class_from_activity(state::AppState* state,
                                                      std::string activity_id,
                                                      std::string student_set_id);
Result<model::Institution> permute_teacher_activities(state::AppState* state,
                                                      std::string activity_a_id,
                                                      std::string teacher_a_id,
                                                      std::string activity_b_id,
                                                      std::string teacher_b_id);

}  // namespace vorne::commands
