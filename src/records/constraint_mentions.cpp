/*
 * Answers whether a rule names a given id by visiting the rule's variant and asking, at compile
 * time, which id fields the visited type has. The two predicates share this method and differ in
 * the fields they probe. The removal filters a list with the first one, so whatever that predicate
 * recognises is also what a deletion takes away.
 */
#include "records/constraint_mentions.hpp"

#include <algorithm>
#include <string>
#include <variant>

namespace vorne::records {
namespace {

bool lists(const std::vector<std::string>& ids, std::string_view id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// Each field is tested when the kind has it, so a new kind with one of these fields is covered.
bool constraint_mentions_id(const model::ConstraintKind& kind, std::string_view id) {
  // The lambda is compiled once per kind. A kind whose id field has a name not probed here still
  // compiles and answers false for it, so a new field name needs its own line.
  return std::visit(
      [&](const auto& rule) {
        bool mentions = false;
        if constexpr (requires { rule.teacher_id; }) mentions = mentions || rule.teacher_id == id;
        if constexpr (requires { rule.student_set_id; }) {
          mentions = mentions || rule.student_set_id == id;
        }
        if constexpr (requires { rule.room_id; }) mentions = mentions || rule.room_id == id;
        if constexpr (requires { rule.subject_id; }) mentions = mentions || rule.subject_id == id;
        // Only the first field is probed: a kind with activity_id_a must have activity_id_b too,
        // or this does not compile.
        if constexpr (requires { rule.activity_id_a; }) {
          mentions = mentions || rule.activity_id_a == id || rule.activity_id_b == id;
        }
        if constexpr (requires { rule.subject_ids; })
          mentions = mentions || lists(rule.subject_ids, id);
        return mentions;
      },
      kind);
}

void remove_constraints_mentioning(std::vector<model::Constraint>& constraints,
                                   std::string_view id) {
  // The test reads the kind, not the constraint's own id. `id` must not view text held in
  // `constraints`, since erase_if moves elements while the predicate still reads it.
  std::erase_if(constraints, [&](const model::Constraint& constraint) {
    return constraint_mentions_id(constraint.kind, id);
  });
}

bool surveillance_constraint_mentions_id(const model::SurveillanceConstraintKind& kind,
                                         std::string_view id) {
  return std::visit(
      [&](const auto& rule) {
        bool mentions = false;
        if constexpr (requires { rule.id; }) mentions = mentions || rule.id == id;
        if constexpr (requires { rule.subject_id; }) mentions = mentions || rule.subject_id == id;
        if constexpr (requires { rule.student_set_id; }) {
          mentions = mentions || rule.student_set_id == id;
        }
        if constexpr (requires { rule.room_id; }) mentions = mentions || rule.room_id == id;
        // A rule that lists sessions matches when one of them is `id`.
        if constexpr (requires { rule.session_ids; })
          mentions = mentions || lists(rule.session_ids, id);
        return mentions;
      },
      kind);
}

}  // namespace vorne::records
