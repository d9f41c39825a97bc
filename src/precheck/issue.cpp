/*
 * Assembles a new issue, copying the borrowed texts and taking over the message and references,
 * and holds the one explicit instantiation of the record code for each issue type.
 */
#include "precheck/issue.hpp"

#include <utility>

namespace vorne::precheck {

Issue new_issue(std::string_view severity, std::string_view category, std::string message,
                std::string_view hint, std::vector<IssueRef> refs) {
  return {.severity = std::string(severity),
          .category = std::string(category),
          .message = std::move(message),
          .hint = std::string(hint),
          .refs = std::move(refs),
          .slot = std::nullopt,
          .actions = {}};
}

}  // namespace vorne::precheck

namespace vorne::model {

// These pair with the extern declarations in the header, which stop other sources from
// instantiating the templates implicitly.
template struct CompiledRecord<precheck::IssueRef>;
template struct CompiledRecord<precheck::IssueAction>;
template struct CompiledRecord<precheck::IssueSlot>;
template struct CompiledRecord<precheck::Issue>;

}  // namespace vorne::model
