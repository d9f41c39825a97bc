/*
 * Looks up a constraint kind's name, using the variant index as array position.
 */
#include "model/constraint_kinds.hpp"

#include "model/enum_codec.hpp"

namespace vorne::model {

std::string_view constraint_kind_name(const ConstraintKind& kind) {
  return detail::VariantNames<ConstraintKind>::kNames[kind.index()];
}

}  // namespace vorne::model
