#pragma once

// A record exchanged as a JSON array of exactly its fields, in declaration order, with no object
// form; failure texts call it "a tuple of size N". Small values of a fixed shape that come in
// long lists (a start with its cost, a proposed placement) are written so.
//
//   field("starts", &Session::starts, required, list_of(tuple_of<Start>()))

#include <algorithm>
#include <string>
#include <tuple>

#include "json/json.hpp"
#include "model/codec/record_codec.hpp"

namespace vorne::model {

template <class T>
struct TupleCodec {
  static constexpr std::size_t kCount = detail::field_count<T>;

  static std::string expected() { return "a tuple of size " + std::to_string(kCount); }

  Status read(json::TextReader& reader, T& out) const {
    reader.skip_whitespace();
    if (reader.at_end() || reader.peek() != '[') return reader.invalid_type_here(expected());
    if (Status opened = detail::open_container(reader); !opened.ok()) return opened;
    for (std::size_t index = 0; index < kCount; ++index) {
      bool ended = false;
      if (Status before = detail::before_element(reader, index, ended); !before.ok()) return before;
      if (ended) {
        reader.advance();
        reader.leave_nesting();
        return reader.error_at_last(json::invalid_length(index, expected()));
      }
      if (Status field = detail::read_field(index, reader, out); !field.ok()) return field;
    }
    return detail::close_array_form(reader);
  }

  Status read(const json::Value& value, T& out) const {
    const json::Array* elements = value.as_array();
    if (elements == nullptr) return json::invalid_type(json::describe(value), expected());
    const std::size_t present = std::min(elements->size(), kCount);
    for (std::size_t index = 0; index < present; ++index) {
      if (Status read = detail::read_field(index, (*elements)[index], out); !read.ok()) return read;
    }
    if (elements->size() < kCount) return json::invalid_length(elements->size(), expected());
    if (elements->size() > kCount) {
      return json::invalid_length(elements->size(), json::kExpectedFewerElements);
    }
    return {};
  }

  template <class Writer>
  void write(Writer& writer, const T& record) const {
    writer.begin_array();
    std::apply(
        [&](const auto&... field) { (field.codec.write(writer, record.*(field.member)), ...); },
        record_of<T>.fields);
    writer.end_array();
  }
};

template <class T>
constexpr TupleCodec<T> tuple_of() {
  return {};
}

}  // namespace vorne::model
