#pragma once

// Parsed JSON values: command arguments and free values of the project document. Numbers keep
// the kind they were read as; an object holds each key once, in ascending byte order.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "json/result.hpp"

namespace vorne::json {

class Value;
struct Member;
using Array = std::vector<Value>;
using Object = std::vector<Member>;

class Value {
 public:
  enum class Kind : std::uint8_t {
    Null,
    Boolean,
    Unsigned,
    Negative,
    Float,
    String,
    Array,
    Object
  };

  // The constructors are defined below Member, which they need complete.
  Value();
  Value(std::nullptr_t);
  Value(bool value);
  Value(std::uint64_t value);
  Value(int value);
  // A negative integer; a non-negative one is kept as an unsigned integer.
  Value(std::int64_t value);
  Value(double value);
  Value(std::string value);
  Value(const char* value);
  Value(json::Array elements);
  // Orders the members by key; of a repeated key the last member stays.
  Value(json::Object members);

  Kind kind() const { return static_cast<Kind>(data_.index()); }
  bool is_null() const { return kind() == Kind::Null; }

  const bool* as_boolean() const { return std::get_if<bool>(&data_); }
  const std::uint64_t* as_unsigned() const { return std::get_if<std::uint64_t>(&data_); }
  const std::int64_t* as_negative() const { return std::get_if<std::int64_t>(&data_); }
  const double* as_float() const { return std::get_if<double>(&data_); }
  const std::string* as_string() const { return std::get_if<std::string>(&data_); }
  const json::Array* as_array() const { return std::get_if<json::Array>(&data_); }
  const json::Object* as_object() const { return std::get_if<json::Object>(&data_); }
  json::Array* as_array() { return std::get_if<json::Array>(&data_); }
  json::Object* as_object() { return std::get_if<json::Object>(&data_); }

  // Null when the object has no such key (or this is not an object).
  const Value* find(std::string_view key) const;

  friend bool operator==(const Value& left, const Value& right);

 private:
  std::variant<std::nullptr_t, bool, std::uint64_t, std::int64_t, double, std::string, json::Array,
               json::Object>
      data_;
};

struct Member {
  std::string key;
  Value value;
  // The key was given more than once in the text read; `value` is the last one. A reader that
  // refuses repeated keys (as the record reader of a text does) can tell.
  bool repeated = false;
  friend bool operator==(const Member& left, const Member& right) {
    return left.key == right.key && left.value == right.value;
  }
};

inline Value::Value() = default;
inline Value::Value(std::nullptr_t) {}
inline Value::Value(bool value) : data_(value) {}
inline Value::Value(std::uint64_t value) : data_(value) {}
inline Value::Value(int value) : Value(static_cast<std::int64_t>(value)) {}
inline Value::Value(double value) : data_(value) {}
inline Value::Value(std::string value) : data_(std::move(value)) {}
inline Value::Value(const char* value) : data_(std::string(value)) {}
inline Value::Value(json::Array elements) : data_(std::move(elements)) {}

// Puts members in ascending byte order of their keys, keeping the last of a repeated key (marked
// `repeated`).
void normalize_members(Object& members);

// {found} of the content failures, for a parsed value.
std::string describe(const Value& value);

}  // namespace vorne::json
