#pragma once

// One walk over any JSON value in the text, shared by skipping and by building parsed values.
// It keeps its own stack of open containers instead of recursing, so the depth of the input
// never reaches the machine stack; the reader's nesting limit bounds that stack.

#include <array>
#include <string_view>

#include "json/text_reader.hpp"

namespace vorne::json {

// Sink: null(), boolean(bool), number(const Number&), string(string_view), key(string_view),
// begin_array(), end_array(), begin_object(), end_object().
template <class Sink>
class ValueWalk {
 public:
  ValueWalk(TextReader& reader, Sink& sink) : reader_(reader), sink_(sink) {}

  Status run() {
    for (;;) {
      bool value_complete = false;
      if (Status start = start_value(value_complete); !start.ok()) return start;
      if (!value_complete) continue;  // inside a container that just opened
      if (Status close = close_finished_containers(); !close.ok()) return close;
      if (open_ == 0) return {};
    }
  }

 private:
  // Reads a scalar (complete), or opens a container and moves to its first member or element
  // (complete only when the container is empty).
  Status start_value(bool& complete) {
    reader_.skip_whitespace();
    if (reader_.at_end()) return reader_.syntax_error_at_last(Syntax::EofWhileParsingValue);
    const char first = reader_.peek();
    complete = true;
    if (first == '{' || first == '[') return open_container(first == '{', complete);
    if (first == '"') {
      std::string_view text;
      if (Status string = reader_.read_string(text); !string.ok()) return string;
      sink_.string(text);
    } else if (first == 'n') {
      if (Status literal = reader_.read_literal("null"); !literal.ok()) return literal;
      sink_.null();
    } else if (first == 't' || first == 'f') {
      const bool value = first == 't';
      if (Status literal = reader_.read_literal(value ? "true" : "false"); !literal.ok()) {
        return literal;
      }
      sink_.boolean(value);
    } else if (TextReader::starts_number(first)) {
      Number number;
      if (Status read = reader_.read_number(number); !read.ok()) return read;
      sink_.number(number);
    } else {
      return reader_.syntax_error_here(Syntax::ExpectedValue);
    }
    return {};
  }

  Status open_container(bool object, bool& empty) {
    if (Status nesting = reader_.enter_nesting(); !nesting.ok()) return nesting;
    reader_.advance();
    is_object_[open_++] = object;
    object ? sink_.begin_object() : sink_.begin_array();
    reader_.skip_whitespace();
    if (reader_.at_end()) {
      return reader_.syntax_error_at_last(object ? Syntax::EofWhileParsingObject
                                                 : Syntax::EofWhileParsingList);
    }
    empty = reader_.peek() == (object ? '}' : ']');
    if (empty || !object) return {};
    return read_key();
  }

  // After a value: closes every container that ends here, then takes the comma (and the key)
  // before the next member or element.
  Status close_finished_containers() {
    while (open_ > 0) {
      const bool object = is_object_[open_ - 1];
      reader_.skip_whitespace();
      if (reader_.at_end()) {
        return reader_.syntax_error_at_last(object ? Syntax::EofWhileParsingObject
                                                   : Syntax::EofWhileParsingList);
      }
      const char next = reader_.peek();
      if (next == ',') return after_comma(object);
      if (next != (object ? '}' : ']')) {
        return reader_.syntax_error_here(object ? Syntax::ExpectedObjectCommaOrEnd
                                                : Syntax::ExpectedListCommaOrEnd);
      }
      reader_.advance();
      reader_.leave_nesting();
      --open_;
      object ? sink_.end_object() : sink_.end_array();
    }
    return {};
  }

  Status after_comma(bool object) {
    reader_.advance();
    reader_.skip_whitespace();
    if (!reader_.at_end() && reader_.peek() == (object ? '}' : ']')) {
      return reader_.syntax_error_here(Syntax::TrailingComma);
    }
    if (!object) return {};
    if (reader_.at_end()) return reader_.syntax_error_at_last(Syntax::EofWhileParsingValue);
    return read_key();
  }

  Status read_key() {
    if (reader_.peek() != '"') return reader_.syntax_error_here(Syntax::KeyMustBeAString);
    std::string_view key;
    if (Status string = reader_.read_string(key); !string.ok()) return string;
    sink_.key(key);
    reader_.skip_whitespace();
    if (reader_.at_end()) return reader_.syntax_error_at_last(Syntax::EofWhileParsingObject);
    if (reader_.peek() != ':') return reader_.syntax_error_here(Syntax::ExpectedColon);
    reader_.advance();
    return {};
  }

  TextReader& reader_;
  Sink& sink_;
  std::array<bool, TextReader::kDepthLimit> is_object_{};
  std::size_t open_ = 0;
};

template <class Sink>
Status walk_value(TextReader& reader, Sink& sink) {
  return ValueWalk<Sink>(reader, sink).run();
}

}  // namespace vorne::json
