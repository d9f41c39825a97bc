#pragma once

// The order of an issue list: repeats of a (severity, message) pair dropped, the first one kept,
// then the most serious first and, within one severity, the categories in their fixed order.
// Issues of equal rank keep the order in which they were produced.

#include <cstdint>
#include <string_view>
#include <vector>

#include "precheck/issue.hpp"

namespace vorne::precheck {

// "critical" 0, "warning" 1, any other text 2.
std::uint32_t severity_rank(std::string_view severity);
// "Non placés" 0 … "Grille" 9, the empty text 10, any other text 11.
std::uint32_t category_rank(std::string_view category);

bool issue_sort_less(const Issue& a, const Issue& b);

// Removes every issue whose (severity, message) pair came earlier; the rest keep their order.
void drop_duplicate_issues(std::vector<Issue>& issues);

void dedupe_and_sort_issues(std::vector<Issue>& issues);

}  // namespace vorne::precheck
