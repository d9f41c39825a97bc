#pragma once

// The six settings with which the invigilation planner chooses surveillants. Every key has its
// own default, so documents written before a setting existed still load.

#include <cstdint>

#include "json/json.hpp"
#include "model/codec/record.hpp"

namespace vorne::model {

struct SurveillanceSettings {
  bool avoid_teacher_own_subject = true;  // a preference: one point against, nobody excluded
  bool avoid_teacher_own_class = true;
  std::uint32_t max_per_day = 0;   // sessions per person and day; 0: no limit
  float max_hours_per_day = 0.0f;  // decimal hours; 0: no limit
  bool respect_teaching_schedule = true;
  float min_hours_per_day = 4.0f;  // grouping: duty a person should get on a day first
  friend bool operator==(const SurveillanceSettings&, const SurveillanceSettings&) = default;
};

// One field per line reads as the record's table.
// clang-format off
template <>
inline constexpr auto record_of<SurveillanceSettings> = record("SurveillanceSettings",
    field("avoid_teacher_own_subject", &SurveillanceSettings::avoid_teacher_own_subject, defaulted),
    field("avoid_teacher_own_class", &SurveillanceSettings::avoid_teacher_own_class, defaulted),
    field("max_per_day", &SurveillanceSettings::max_per_day, defaulted),
    field("max_hours_per_day", &SurveillanceSettings::max_hours_per_day, defaulted),
    field("respect_teaching_schedule", &SurveillanceSettings::respect_teaching_schedule, defaulted),
    field("min_hours_per_day", &SurveillanceSettings::min_hours_per_day, defaulted));
// clang-format on

void write_surveillance_settings(const SurveillanceSettings& settings, json::CompactWriter& out);
void write_surveillance_settings_pretty(const SurveillanceSettings& settings,
                                        json::PrettyWriter& out);
// A parsed value for answers built as values: its members come in byte order of their keys, and
// the hours are widened to 64 bits, so a stored 1.3 shows its widened digits.
json::Value write_surveillance_settings_value(const SurveillanceSettings& settings);
Result<SurveillanceSettings> read_surveillance_settings(json::TextReader& reader);
Result<SurveillanceSettings> read_surveillance_settings_value(const json::Value& value);
Result<SurveillanceSettings> read_surveillance_settings_from_array(const json::Array& elements);
Result<SurveillanceSettings> read_surveillance_settings_from_object(const json::Object& members);
// The argument `settings` of the command that sets them.
Result<SurveillanceSettings> read_surveillance_settings_arg(const json::Value& value);

// Compiled once, in surveillance_settings.cpp.
extern template struct CompiledRecord<SurveillanceSettings>;

}  // namespace vorne::model
