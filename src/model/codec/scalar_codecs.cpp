/*
 * Reads text, booleans, numbers and free JSON values, either from a text reader or from an already
 * parsed value. The text, boolean and number codecs first settle which kind of value is there,
 * then convert it and hand the result to `out`. Both paths of the number codecs meet in a
 * `json::Number`, so the conversion to f32 or f64 is the same whether the number came from text or
 * from a parsed value.
 */
#include "model/codec/scalar_codecs.hpp"

namespace vorne::model {

using json::TextReader;
using json::Value;

Status TextCodec::read(TextReader& reader, std::string& out) const {
  reader.skip_whitespace();
  // The end test comes first, so `peek` is not called on exhausted input.
  if (reader.at_end() || reader.peek() != '"')
    return reader.invalid_type_here(json::kExpectedString);
  std::string_view text;
  if (Status read = reader.read_string(text); !read.ok()) return read;
  // `text` is only a view; `assign` copies the characters, so `out` owns its string.
  out.assign(text);
  return {};
}

Status TextCodec::read(const Value& value, std::string& out) const {
  const std::string* text = value.as_string();
  if (text == nullptr) return json::invalid_type(json::describe(value), json::kExpectedString);
  out = *text;
  return {};
}

Status BooleanCodec::read(TextReader& reader, bool& out) const {
  reader.skip_whitespace();
  if (reader.at_end() || (reader.peek() != 't' && reader.peek() != 'f')) {
    return reader.invalid_type_here(json::kExpectedBoolean);
  }
  // The first letter only picks which word to expect; `read_literal` still has to accept the whole
  // word before `out` is set.
  const bool value = reader.peek() == 't';
  if (Status read = reader.read_literal(value ? "true" : "false"); !read.ok()) return read;
  out = value;
  return {};
}

Status BooleanCodec::read(const Value& value, bool& out) const {
  const bool* boolean = value.as_boolean();
  if (boolean == nullptr) return json::invalid_type(json::describe(value), json::kExpectedBoolean);
  out = *boolean;
  return {};
}

Status read_number_text(TextReader& reader, std::string_view expected, json::Number& out) {
  reader.skip_whitespace();
  if (reader.at_end() || !TextReader::starts_number(reader.peek())) {
    return reader.invalid_type_here(expected);
  }
  return reader.read_number(out);
}

Status number_of(const Value& value, std::string_view expected, json::Number& out) {
  // At most one accessor matches. Only the member belonging to `kind` is filled, so a consumer
  // must look at `kind` before reading a value.
  if (const std::uint64_t* number = value.as_unsigned()) {
    out.kind = json::Number::Kind::Unsigned;
    out.unsigned_value = *number;
  } else if (const std::int64_t* negative = value.as_negative()) {
    out.kind = json::Number::Kind::Negative;
    out.negative_value = *negative;
  } else if (const double* real = value.as_float()) {
    out.kind = json::Number::Kind::Float;
    out.float_value = *real;
  } else {
    return json::invalid_type(json::describe(value), expected);
  }
  return {};
}

Status F64Codec::read(TextReader& reader, double& out) const {
  json::Number number;
  if (Status read = read_number_text(reader, "f64", number); !read.ok()) return read;
  // The conversion reports no status, so a value of the wrong kind or a malformed number has to be
  // caught above. Integers are accepted here as well as floats.
  out = json::to_f64(number);
  return {};
}

Status F64Codec::read(const Value& value, double& out) const {
  json::Number number;
  if (Status read = number_of(value, "f64", number); !read.ok()) return read;
  out = json::to_f64(number);
  return {};
}

Status F32Codec::read(TextReader& reader, float& out) const {
  json::Number number;
  if (Status read = read_number_text(reader, "f32", number); !read.ok()) return read;
  // A fit failure knows nothing of the text, so the reader adds the position; the parsed-value
  // overload returns the same failure without one.
  if (Status fit = json::fit_f32(number, out); !fit.ok()) return reader.error_at_last(fit.error());
  return {};
}

Status F32Codec::read(const Value& value, float& out) const {
  json::Number number;
  if (Status read = number_of(value, "f32", number); !read.ok()) return read;
  return json::fit_f32(number, out);
}

Status FreeValueCodec::read(TextReader& reader, Value& out) const {
  Result<Value> read = json::read_value(reader);
  if (!read.ok()) return read.error();
  // Moves the value out of the result, which avoids copying a whole tree of arrays and objects.
  out = std::move(read).value();
  return {};
}

Status FreeValueCodec::read(const Value& value, Value& out) const {
  out = value;
  return {};
}

}  // namespace vorne::model
