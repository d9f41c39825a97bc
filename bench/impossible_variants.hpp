#pragma once

// Weeks that cannot exist, made from a feasible school for `vorne-bench exact --impossible`: the
// teacher with the most hours is left fewer days than those hours need, by a limit of days or by
// whole days off. The exact mode must prove each impossible and still place what it can.

#include <string_view>

#include "model/institution.hpp"
#include "json/result.hpp"

namespace vorne::bench {

inline constexpr char kImpossibleVariants[] = "days|unavailable";

// "days": a limit of days one short of what the hours need; "unavailable": the same number of
// days taken off as whole days. Fails on another name, or on a school without a teacher.
Status make_impossible(model::Institution& project, std::string_view variant);

}  // namespace vorne::bench
