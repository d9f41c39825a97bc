/*
 * Pairs plain structs, enums and a variant with constexpr descriptions that name each JSON key,
 * point at the member behind it and mark it required, optional or defaulted. The types live in the
 * testing namespace, while the descriptions specialize templates from vorne::model and so must
 * stand in that namespace. C++ has no list of a struct's members to consult, so a member added to
 * a struct stays unknown to its description until a field is added there too.
 */
#pragma once

// Small records and enums declared only for the codec tests: between them they have every
// presence, every value kind and both kinds of enum.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "model/model.hpp"

namespace vorne::model::testing {

enum class Level { Year, Class, Group, Subgroup };
enum class Shift { Morning, Afternoon };
enum class Only { Single };

struct Lesson {
  std::string title;
  // The initializer does not make the key optional: presence comes from the description, which
  // marks this one required.
  std::uint32_t weekly_hours = 0;
  std::optional<std::string> room;
  // The description states no value for a defaulted key; 1 is written here, and it differs from
  // the 0 of an empty float.
  float weight = 1.0f;
  // Class is enumerator 1, so this default also differs from a zeroed enum, which would be Year.
  Level level = Level::Class;
  std::vector<TimeSlot> slots;
};

// A defaulted field between two required ones.
struct Gap {
  std::string first;
  bool middle = false;
  std::string last;
};

struct MaxHours {
  std::string teacher_id;
  std::uint32_t hours = 0;
  // Comparing two Rule variants compares the alternatives they hold, so each alternative needs its
  // own operator==.
  friend bool operator==(const MaxHours&, const MaxHours&) = default;
};
struct NoGaps {
  // With no members to compare, two NoGaps are equal in every case.
  friend bool operator==(const NoGaps&, const NoGaps&) = default;
};
struct AvoidSlots {
  std::vector<TimeSlot> slots;
  // Relies on TimeSlot having an operator==; without one, this default would be deleted.
  friend bool operator==(const AvoidSlots&, const AvoidSlots&) = default;
};
using Rule = std::variant<MaxHours, NoGaps, AvoidSlots>;

struct RuleHolder {
  std::string id;
  // A default-constructed variant holds its first alternative, here a MaxHours with an empty
  // teacher_id and 0 hours.
  Rule kind;
  bool is_hard = true;
};

// Every number kind, each defaulted so that a test can give one key alone.
struct Measures {
  // Holds 0 to 255, so 256 is the first number too large for it.
  std::uint8_t small = 0;
  std::uint32_t count = 0;
  std::uint64_t seconds = 0;
  std::int32_t delta = 0;
  std::int64_t offset = 0;
  float hours = 0.0f;
  double score = 0.0;
};

// A field holding any JSON value.
struct Template {
  std::string name;
  json::Value content;
};

}  // namespace vorne::model::testing

namespace vorne::model {

// Names are matched to enumerators by position, so reordering Level means reordering this list.
template <>
inline constexpr auto enum_of<testing::Level> = unit_enum<testing::Level>("Level", "Year", "Class",
                                                                          "Group", "Subgroup");
template <>
inline constexpr auto enum_of<testing::Shift> = unit_enum<testing::Shift>("Shift", "Morning",
                                                                          "Afternoon");
template <>
inline constexpr auto enum_of<testing::Only> = unit_enum<testing::Only>("Only", "Single");

template <>
inline constexpr auto record_of<testing::Lesson> =
    record("Lesson", field("title", &testing::Lesson::title, required),
           field("weekly_hours", &testing::Lesson::weekly_hours, required),
           field("room", &testing::Lesson::room, optional),
           field("weight", &testing::Lesson::weight, defaulted),
           field("level", &testing::Lesson::level, defaulted),
           field("slots", &testing::Lesson::slots, defaulted));

template <>
inline constexpr auto record_of<testing::Gap> =
    record("Gap", field("first", &testing::Gap::first, required),
           field("middle", &testing::Gap::middle, defaulted),
           field("last", &testing::Gap::last, required));

template <>
inline constexpr auto record_of<testing::MaxHours> =
    record("MaxHours", field("teacher_id", &testing::MaxHours::teacher_id, required),
           field("hours", &testing::MaxHours::hours, required));
// There is no member pointer to deduce the record type from, so it is given explicitly.
template <>
inline constexpr auto record_of<testing::NoGaps> = record_without_fields<testing::NoGaps>("NoGaps");
template <>
inline constexpr auto record_of<testing::AvoidSlots> =
    record("AvoidSlots", field("slots", &testing::AvoidSlots::slots, required));
// Keep this below the descriptions of its three alternatives: a specialization must be declared
// before anything instantiates it.
template <>
inline constexpr auto enum_of<testing::Rule> = data_enum<testing::Rule>("Rule");

template <>
inline constexpr auto record_of<testing::RuleHolder> =
    record("RuleHolder", field("id", &testing::RuleHolder::id, required),
           field("kind", &testing::RuleHolder::kind, required),
           field("is_hard", &testing::RuleHolder::is_hard, defaulted));

template <>
inline constexpr auto record_of<testing::Measures> =
    record("Measures", field("small", &testing::Measures::small, defaulted),
           field("count", &testing::Measures::count, defaulted),
           field("seconds", &testing::Measures::seconds, defaulted),
           field("delta", &testing::Measures::delta, defaulted),
           field("offset", &testing::Measures::offset, defaulted),
           field("hours", &testing::Measures::hours, defaulted),
           field("score", &testing::Measures::score, defaulted));

template <>
inline constexpr auto record_of<testing::Template> =
    record("Template", field("name", &testing::Template::name, required),
           field("content", &testing::Template::content, required));

}  // namespace vorne::model
