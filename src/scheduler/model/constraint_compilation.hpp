#pragma once

// Nine constraint kinds are shorthands that speak of all classes, all teachers or the teachers of
// some subjects. `compile_constraints` replaces each, at its own place in the list, by the
// base-kind records it stands for (one per teacher or class it concerns) and copies every other
// constraint.

#include <vector>

#include "model/institution.hpp"
#include "model/rules/constraint.hpp"

namespace vorne::scheduler {

std::vector<model::Constraint> compile_constraints(const model::Institution& project);

}  // namespace vorne::scheduler
