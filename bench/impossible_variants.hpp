#pragma once

// Weeks that cannot exist, made from a feasible school for `vorne-bench exact --impossible` and
// `vorne-bench generate --impossible`: the teacher with the most hours is left fewer days than
// those hours need, by a limit of days or by whole days off; or the two teachers with the most
// hours are left only Monday morning, so that most of their sessions fit nowhere. The exact mode
// must prove each impossible and still place what it can; a generation must end with its best
// week without waiting out its budget.

#include <string_view>

#include "model/institution.hpp"
#include "json/result.hpp"

namespace vorne::bench {

inline constexpr char kImpossibleVariants[] = "days|unavailable|monday-mornings";

// "days": a limit of days one short of what the hours need; "unavailable": the same number of
// days taken off as whole days; "monday-mornings": the two busiest teachers unavailable outside
// the first half of the first day's periods. Fails on another name, or on a school without a
// teacher (two for "monday-mornings").
Status make_impossible(model::Institution& project, std::string_view variant);

}  // namespace vorne::bench
