#pragma once

// Keeping the invigilation records free of a deleted teacher, subject, room or student set.

#include <string_view>

#include "model/institution.hpp"

namespace vorne::records {

// Removes the exam sessions whose subject, class or room is `id`, and from the current plan the
// assignments of those sessions or of the person `id` (whatever the person's kind) and the
// understaffed entries of those sessions; then every invigilation rule that names `id` in one of
// its id fields (surveillance_constraint_mentions_id). The history of plans stays as it was, and
// rules keep the other sessions they list even when those sessions are gone.
void remove_surveillance_references(model::Institution& project, std::string_view id);

}  // namespace vorne::records
