#pragma once

// The pre-generation pass: twenty checks of the project, always run in the same order, each
// appending its findings to one list, which is then de-duplicated and sorted. A finding is advice:
// none stops the pass, and the project is only read.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/institution.hpp"
#include "precheck/issue.hpp"

namespace vorne::precheck {

// How many findings one check produced, before repeats were dropped.
struct PrecheckCheckCount {
  std::uint32_t number = 0;  // 1 to 20, the order of the pass
  std::string_view name;
  std::size_t findings = 0;
};

// `counts`, when given, receives one entry per check in pass order.
std::vector<Issue> collect_precheck_issues(const model::Institution& project,
                                           std::vector<PrecheckCheckCount>* counts = nullptr);

}  // namespace vorne::precheck
