/*
 * Reads and writes a std::pair by handing each half to its own codec and checking that there are
 * exactly two. The text road borrows the bracket and comma handling of the record array form,
 * while the parsed road indexes the array directly. A surplus element is therefore a syntax error
 * on the text road but a length error on the parsed one.
 */
#pragma once

// A pair written as a JSON array of exactly two elements, with no keys and no object form; failure
// texts call it "a tuple of size 2". The invigilation plan lists its understaffed sessions so.

#include <string_view>
#include <utility>

#include "json/json.hpp"
#include "model/codec/record_codec.hpp"

namespace vorne::model {

inline constexpr std::string_view kExpectedPair = "a tuple of size 2";

template <class FirstCodec, class SecondCodec>
struct PairCodec {
  FirstCodec first;
  SecondCodec second;

  template <class A, class B>
  Status read(json::TextReader& reader, std::pair<A, B>& out) const {
    reader.skip_whitespace();
    if (reader.at_end() || reader.peek() != '[') return reader.invalid_type_here(kExpectedPair);
    if (Status opened = detail::open_container(reader); !opened.ok()) return opened;
    // For [5], index 0 reads the 5 and index 1 meets the bracket, so the reported length is 1; for
    // [] it is 0.
    for (std::size_t index = 0; index < 2; ++index) {
      bool ended = false;
      if (Status before = detail::before_element(reader, index, ended); !before.ok()) return before;
      if (ended) {
        reader.advance();
        reader.leave_nesting();
        return reader.error_at_last(json::invalid_length(index, kExpectedPair));
      }
      Status element = index == 0 ? first.read(reader, out.first) : second.read(reader, out.second);
      if (!element.ok()) return element;
    }
    return detail::close_array_form(reader);
  }

  template <class A, class B>
  Status read(const json::Value& value, std::pair<A, B>& out) const {
    const json::Array* elements = value.as_array();
    if (elements == nullptr) return json::invalid_type(json::describe(value), kExpectedPair);
    // Elements that are present are read before the length is judged, so a bad first element is
    // reported even when the second is missing. With three elements, the first two are read and
    // then length 3 is refused.
    if (!elements->empty()) {
      if (Status read = first.read((*elements)[0], out.first); !read.ok()) return read;
    }
    if (elements->size() > 1) {
      if (Status read = second.read((*elements)[1], out.second); !read.ok()) return read;
    }
    if (elements->size() < 2) return json::invalid_length(elements->size(), kExpectedPair);
    if (elements->size() > 2) {
      return json::invalid_length(elements->size(), json::kExpectedFewerElements);
    }
    return {};
  }

  // Both halves are written unconditionally, so the array has the two elements that read demands.
  template <class Writer, class A, class B>
  void write(Writer& writer, const std::pair<A, B>& pair) const {
    writer.begin_array();
    first.write(writer, pair.first);
    second.write(writer, pair.second);
    writer.end_array();
  }
};

template <class FirstCodec, class SecondCodec>
constexpr PairCodec<FirstCodec, SecondCodec> pair_of(FirstCodec first, SecondCodec second) {
  return {first, second};
}

}  // namespace vorne::model
