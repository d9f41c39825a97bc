/*
 * Reads a JSON object with free keys into a sorted map of counts, from text or from a parsed
 * value. Both forms add to the map they are given and stop at the first failure, so entries read
 * before it remain.
 */
#include "model/codec/count_map_codec.hpp"

#include <utility>

#include "model/codec/record_codec.hpp"

namespace vorne::model {

using json::Syntax;
using json::TextReader;

Status CountMapCodec::read(TextReader& reader, CountMap& out) const {
  reader.skip_whitespace();
  if (reader.at_end() || reader.peek() != '{') return reader.invalid_type_here(kExpectedMap);
  if (Status opened = detail::open_container(reader); !opened.ok()) return opened;
  // An empty object skips the loop, leaving its brace to the advance at the end.
  bool closed = reader.peek() == '}';
  while (!closed) {
    if (reader.peek() != '"') return reader.syntax_error_here(Syntax::KeyMustBeAString);
    std::string_view key_view;
    if (Status read = reader.read_string(key_view); !read.ok()) return read;
    // The view lives only until the next string is read.
    std::string key(key_view);
    reader.skip_whitespace();
    if (reader.at_end()) return reader.syntax_error_at_last(Syntax::EofWhileParsingObject);
    if (reader.peek() != ':') return reader.syntax_error_here(Syntax::ExpectedColon);
    reader.advance();
    // Read into a local first, so a malformed count never touches the map.
    std::uint32_t count = 0;
    if (Status read = u32.read(reader, count); !read.ok()) return read;
    // Assigns over an existing entry: {"a":1,"a":2} ends with 2, where a plain insert would keep
    // 1.
    out.insert_or_assign(std::move(key), count);
    if (Status next = detail::next_member(reader, closed); !next.ok()) return next;
  }
  reader.advance();
  reader.leave_nesting();
  return {};
}

Status CountMapCodec::read(const json::Value& value, CountMap& out) const {
  const json::Object* members = value.as_object();
  if (members == nullptr) return json::invalid_type(json::describe(value), kExpectedMap);
  // Members built through Value are already merged by key, so overwriting here concerns entries
  // `out` held beforehand.
  for (const json::Member& member : *members) {
    std::uint32_t count = 0;
    if (Status read = u32.read(member.value, count); !read.ok()) return read;
    out.insert_or_assign(member.key, count);
  }
  return {};
}

}  // namespace vorne::model
