#pragma once

// The pieces that both issue passes build the same way: references to records, the labels that
// name a course or a slot inside messages, and the actions that open or unlock a course.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/school/activity.hpp"
#include "precheck/issue.hpp"
#include "precheck/name_index.hpp"

namespace vorne::precheck {

// References labelled with the record's name, "?" for an unknown id.
IssueRef teacher_ref(const NameIndex& names, const std::string& teacher_id);
IssueRef class_ref(const NameIndex& names, const std::string& student_set_id);
IssueRef room_ref(const NameIndex& names, const std::string& room_id);

// One class reference per id, in order, unknown ids included.
std::vector<IssueRef> class_refs_for_sets(const NameIndex& names,
                                          const std::vector<std::string>& student_set_ids);

// "Maths 6e A, 6e B": the subject, a blank, the student sets joined by ", ".
std::string activity_ref_label(const NameIndex& names, const model::Activity& activity);

// The "activity" reference of a course, about one session when `block` is given.
IssueRef activity_ref(const NameIndex& names, const model::Activity& activity,
                      std::optional<std::uint64_t> block);

// The activity's reference, then its known classes and its known teachers, in stored order.
std::vector<IssueRef> issue_refs_for_activity(const NameIndex& names,
                                              const model::Activity& activity,
                                              std::optional<std::uint64_t> block);

// "Maths — 6e A, 6e B (M. Diallo)", or "(sans enseignant)" for a course without teachers.
std::string activity_label(const NameIndex& names, const model::Activity& activity);

// The day's name and the period's label: "Lundi 8h-9h". A day past the grid reads "jour N"; a
// period past it gives an empty label.
std::string slot_label(const model::Institution& project, std::uint64_t day, std::uint64_t period);

IssueAction open_activity_action(const model::Activity& activity);

// Unlocks one session; `label` is "Déverrouiller" or names the course.
IssueAction unlock_action(std::string label, const model::Activity& activity, std::uint64_t block);

// The stored duration of the activity's block, 0 read as 1; 1 when there is no such block.
std::uint32_t session_length(const model::Activity& activity, std::uint64_t block);

// True when the activity has that block and the block is locked.
bool block_is_locked(const model::Activity& activity, std::uint64_t block);

}  // namespace vorne::precheck
