/*
 * Each reader goes through one lookup that yields a referenced value or null, checks the type
 * before converting, and drops its reference before returning. A number where text is expected
 * therefore reads as missing, not as its digits, and a non-boolean reads as false.
 */
#include "host/window/js_values.hpp"

namespace vorne::host {

namespace {

// A member the object lacks comes back as a JavaScript undefined value, not as null, so the caller
// still owes a type check and an unref.
JSCValue* property(JSCValue* object, const char* name) {
  if (object == nullptr || !jsc_value_is_object(object)) return nullptr;
  return jsc_value_object_get_property(object, name);
}

}  // namespace

std::optional<std::string> string_property(JSCValue* object, const char* name) {
  JSCValue* value = property(object, name);
  if (value == nullptr) return std::nullopt;
  std::optional<std::string> text;
  if (jsc_value_is_string(value)) {
    char* raw = jsc_value_to_string(value);
    text = raw;
    g_free(raw);
  }
  g_object_unref(value);
  return text;
}

bool bool_property(JSCValue* object, const char* name) {
  JSCValue* value = property(object, name);
  if (value == nullptr) return false;
  const bool result = jsc_value_is_boolean(value) && jsc_value_to_boolean(value);
  g_object_unref(value);
  return result;
}

std::vector<JSCValue*> array_property(JSCValue* object, const char* name) {
  std::vector<JSCValue*> items;
  JSCValue* array = property(object, name);
  if (array == nullptr) return items;
  if (jsc_value_is_array(array)) {
    JSCValue* length_value = jsc_value_object_get_property(array, "length");
    const gint32 length = jsc_value_to_int32(length_value);
    g_object_unref(length_value);
    // The cap bounds the work one message can ask for: an array of 5000 elements yields indices 0
    // to 999.
    for (gint32 index = 0; index < length && index < 1000; ++index) {
      items.push_back(jsc_value_object_get_property_at_index(array, static_cast<guint>(index)));
    }
  }
  g_object_unref(array);
  return items;
}

}  // namespace vorne::host
