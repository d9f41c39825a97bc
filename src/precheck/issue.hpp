#pragma once

// An issue is one finding about the project or its current timetable: how serious it is, its
// category, what is wrong and what to do (French sentences), the records concerned, the slot of
// the session it is about, and the repairs the interface may offer. Issues are computed on
// demand and never stored in the project; command answers write them as compact JSON, every key
// always present and absent values as null.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/codec/record.hpp"

namespace vorne::precheck {

// Severities, most serious first.
inline constexpr char kCritical[] = "critical";
inline constexpr char kWarning[] = "warning";
inline constexpr char kInfo[] = "info";

// Categories, in the order an issue list shows them.
inline constexpr char kUnplacedCategory[] = "Non placés";
inline constexpr char kGenerationCategory[] = "Génération";
inline constexpr char kLocksCategory[] = "Verrous";
inline constexpr char kConflictsCategory[] = "Conflits";
inline constexpr char kCoursesCategory[] = "Cours";
inline constexpr char kClassesCategory[] = "Classes";
inline constexpr char kTeachersCategory[] = "Enseignants";
inline constexpr char kRulesCategory[] = "Règles";
inline constexpr char kRoomsCategory[] = "Salles";
inline constexpr char kSubjectsCategory[] = "Matières";
inline constexpr char kGridCategory[] = "Grille";

// A record an issue concerns: kind "activity", "class", "teacher" or "room".
struct IssueRef {
  std::string kind;
  std::string id;
  std::string label;
  std::optional<std::uint64_t> block;  // for an activity reference about one session
  friend bool operator==(const IssueRef&, const IssueRef&) = default;
};

// A repair the interface may offer: kind "open_activity", "unlock" or "complete".
struct IssueAction {
  std::string kind;
  std::string label;
  std::optional<std::string> activity_id;
  std::optional<std::uint64_t> block;
  friend bool operator==(const IssueAction&, const IssueAction&) = default;
};

// The session a finding is about: its start and the periods it covers.
struct IssueSlot {
  std::uint64_t day = 0;
  std::uint64_t period = 0;
  std::uint32_t duration = 0;
  friend bool operator==(const IssueSlot&, const IssueSlot&) = default;
};

struct Issue {
  std::string severity;
  std::string category;
  std::string message;
  std::string hint;
  std::vector<IssueRef> refs;
  std::optional<IssueSlot> slot;
  std::vector<IssueAction> actions;
  friend bool operator==(const Issue&, const Issue&) = default;
};

// An issue with no slot and no action; producers set them afterwards.
Issue new_issue(std::string_view severity, std::string_view category, std::string message,
                std::string_view hint, std::vector<IssueRef> refs);

}  // namespace vorne::precheck

namespace vorne::model {

// One field per line reads as the record's table.
// clang-format off
template <>
inline constexpr auto record_of<precheck::IssueRef> = record("IssueRef",
    field("kind", &precheck::IssueRef::kind, required),
    field("id", &precheck::IssueRef::id, required),
    field("label", &precheck::IssueRef::label, required),
    field("block", &precheck::IssueRef::block, optional, optional_of(usize)));

template <>
inline constexpr auto record_of<precheck::IssueAction> = record("IssueAction",
    field("kind", &precheck::IssueAction::kind, required),
    field("label", &precheck::IssueAction::label, required),
    field("activity_id", &precheck::IssueAction::activity_id, optional),
    field("block", &precheck::IssueAction::block, optional, optional_of(usize)));

template <>
inline constexpr auto record_of<precheck::IssueSlot> = record("IssueSlot",
    field("day", &precheck::IssueSlot::day, required, usize),
    field("period", &precheck::IssueSlot::period, required, usize),
    field("duration", &precheck::IssueSlot::duration, required));

template <>
inline constexpr auto record_of<precheck::Issue> = record("Issue",
    field("severity", &precheck::Issue::severity, required),
    field("category", &precheck::Issue::category, required),
    field("message", &precheck::Issue::message, required),
    field("hint", &precheck::Issue::hint, required),
    field("refs", &precheck::Issue::refs, required),
    field("slot", &precheck::Issue::slot, optional),
    field("actions", &precheck::Issue::actions, required));
// clang-format on

// Compiled once, in issue.cpp.
extern template struct CompiledRecord<precheck::IssueRef>;
extern template struct CompiledRecord<precheck::IssueAction>;
extern template struct CompiledRecord<precheck::IssueSlot>;
extern template struct CompiledRecord<precheck::Issue>;

}  // namespace vorne::model
