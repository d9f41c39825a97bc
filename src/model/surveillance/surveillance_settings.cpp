/*
 * Converts the surveillance settings to and from JSON, as text or as a value in memory. Reading
 * and text writing go through the generic codec, while the in-memory value is built by hand, so a
 * change to the fields must be made in both places.
 */
#include "model/surveillance/surveillance_settings.hpp"

#include "model/codec/record_readers.hpp"

namespace vorne::model {

void write_surveillance_settings(const SurveillanceSettings& settings, json::CompactWriter& out) {
  write(out, settings);
}
void write_surveillance_settings_pretty(const SurveillanceSettings& settings,
                                        json::PrettyWriter& out) {
  write(out, settings);
}

// The keys are spelled out here, so a setting added only to the record's table would be missing
// from this value.
json::Value write_surveillance_settings_value(const SurveillanceSettings& settings) {
  // The braces around `max_per_day` allow only a widening conversion to 64 bits. The hours are
  // converted to double, which keeps a float's exact value but can show more digits: 2.5 stays
  // 2.5, while a float 0.1 becomes about 0.100000001.
  return json::Value(json::Object{
      {"avoid_teacher_own_subject", json::Value(settings.avoid_teacher_own_subject)},
      {"avoid_teacher_own_class", json::Value(settings.avoid_teacher_own_class)},
      {"max_per_day", json::Value(std::uint64_t{settings.max_per_day})},
      {"max_hours_per_day", json::Value(static_cast<double>(settings.max_hours_per_day))},
      {"respect_teaching_schedule", json::Value(settings.respect_teaching_schedule)},
      {"min_hours_per_day", json::Value(static_cast<double>(settings.min_hours_per_day))},
  });
}

Result<SurveillanceSettings> read_surveillance_settings(json::TextReader& reader) {
  return read_text<SurveillanceSettings>(reader);
}
// Takes the kind of value that `write_surveillance_settings_value` returns, but goes through the
// generic codec.
Result<SurveillanceSettings> read_surveillance_settings_value(const json::Value& value) {
  return read_from_value<SurveillanceSettings>(value);
}
Result<SurveillanceSettings> read_surveillance_settings_from_array(const json::Array& elements) {
  return read_record_from_array<SurveillanceSettings>(elements);
}
Result<SurveillanceSettings> read_surveillance_settings_from_object(const json::Object& members) {
  return read_record_from_object<SurveillanceSettings>(members);
}
Result<SurveillanceSettings> read_surveillance_settings_arg(const json::Value& value) {
  return read_from_value<SurveillanceSettings>(value);
}

// Instantiates the settings codec in this translation unit.
template struct CompiledRecord<SurveillanceSettings>;

}  // namespace vorne::model
