/*
 * Wraps an inner codec so that it also handles null or repeats over a JSON array. Each wrapper
 * reads from text or from a parsed value and writes through either layout, handing the contents to
 * the inner codec. Reads construct the target in place before the inner codec fills it, so T must
 * be default constructible and a failed read can leave a partly filled result.
 */
#pragma once

// Codecs of optional values (null for none) and lists (JSON arrays), around an inner codec.

#include <optional>
#include <vector>

#include "json/json.hpp"

namespace vorne::model {

template <class Inner>
struct OptionalCodec {
  Inner inner;

  template <class T>
  Status read(json::TextReader& reader, std::optional<T>& out) const {
    reader.skip_whitespace();
    // No other JSON value starts with n, so one byte decides. At the end of the text there is
    // nothing to peek at, and the inner codec gets to report it.
    if (!reader.at_end() && reader.peek() == 'n') {
      out.reset();
      return reader.read_literal("null");
    }
    return inner.read(reader, out.emplace());
  }
  template <class T>
  Status read(const json::Value& value, std::optional<T>& out) const {
    // Null is taken here before the inner codec sees it, so with nested optionals a null always
    // empties the outermost one.
    if (value.is_null()) {
      out.reset();
      return {};
    }
    return inner.read(value, out.emplace());
  }
  template <class Writer, class T>
  void write(Writer& writer, const std::optional<T>& value) const {
    if (value) {
      inner.write(writer, *value);
    } else {
      writer.null();
    }
  }
};

// Reads a JSON array element by element into `out`, stopping at the first failure.
template <class Inner, class T>
Status read_list_text(const Inner& inner, json::TextReader& reader, std::vector<T>& out) {
  using json::Syntax;
  reader.skip_whitespace();
  if (reader.at_end() || reader.peek() != '[')
    return reader.invalid_type_here(json::kExpectedSequence);
  // Called before the bracket is taken, so a depth failure is positioned at the bracket itself.
  // The leave_nesting at the end pairs with it.
  if (Status nesting = reader.enter_nesting(); !nesting.ok()) return nesting;
  reader.advance();
  reader.skip_whitespace();
  if (reader.at_end()) return reader.syntax_error_at_last(Syntax::EofWhileParsingList);
  if (reader.peek() != ']') {
    for (;;) {
      // Elements are appended: whatever `out` held before the call stays in front.
      if (Status element = inner.read(reader, out.emplace_back()); !element.ok()) return element;
      reader.skip_whitespace();
      if (reader.at_end()) return reader.syntax_error_at_last(Syntax::EofWhileParsingList);
      if (reader.peek() == ']') break;
      if (reader.peek() != ',') return reader.syntax_error_here(Syntax::ExpectedListCommaOrEnd);
      reader.advance();
      reader.skip_whitespace();
      // Catches [1,] at the bracket. For text ending after the comma, the check is skipped and the
      // next inner read meets the end.
      if (!reader.at_end() && reader.peek() == ']') {
        return reader.syntax_error_here(Syntax::TrailingComma);
      }
    }
  }
  // Both the empty list and the break arrive with the closing bracket still unread.
  reader.advance();
  reader.leave_nesting();
  return {};
}

// The same list from an already parsed value. There is no position to report and no nesting to
// count, so only the kind and the elements are checked.
template <class Inner, class T>
Status read_list_value(const Inner& inner, const json::Value& value, std::vector<T>& out) {
  const json::Array* elements = value.as_array();
  if (elements == nullptr) {
    return json::invalid_type(json::describe(value), json::kExpectedSequence);
  }
  out.reserve(elements->size());
  for (const json::Value& element : *elements) {
    if (Status read = inner.read(element, out.emplace_back()); !read.ok()) return read;
  }
  return {};
}

template <class Inner>
struct ListCodec {
  Inner inner;

  template <class T>
  Status read(json::TextReader& reader, std::vector<T>& out) const {
    return read_list_text(inner, reader, out);
  }
  template <class T>
  Status read(const json::Value& value, std::vector<T>& out) const {
    return read_list_value(inner, value, out);
  }
  template <class Writer, class T>
  void write(Writer& writer, const std::vector<T>& elements) const {
    writer.begin_array();
    for (const T& element : elements) inner.write(writer, element);
    writer.end_array();
  }
};

// Deduces the codec type from its argument, so wrappers can be nested, as in
// optional_of(list_of(inner)).
template <class Inner>
constexpr ListCodec<Inner> list_of(Inner inner) {
  return {inner};
}

template <class Inner>
constexpr OptionalCodec<Inner> optional_of(Inner inner) {
  return {inner};
}

}  // namespace vorne::model
