#pragma once

// The two layouts of written JSON. Compact (command answers): no whitespace at all. Pretty
// (files): two spaces per depth, one member per line, "key": value, [] and {} when empty, and no
// line feed after the last bracket. Both writers take the same calls, so record writers are
// written once for both.

#include <cstdint>
#include <string>
#include <string_view>

#include "json/number.hpp"

namespace vorne::json {

class Value;

// A JSON string: only the quote, the backslash and bytes below 0x20 are escaped.
void append_escaped_string(std::string& out, std::string_view text);

// The calls both layouts share. A layout only decides where commas and whitespace go, in its
// before_value(), open() and close().
template <class Layout>
class ValueWriter {
 public:
  void begin_object() { self().open('{'); }
  void end_object() { self().close('}'); }
  void begin_array() { self().open('['); }
  void end_array() { self().close(']'); }

  void null() { scalar("null"); }
  void boolean(bool value) { scalar(value ? "true" : "false"); }
  void string(std::string_view text) {
    self().before_value();
    append_escaped_string(self().out_, text);
  }
  void unsigned_integer(std::uint64_t value) {
    self().before_value();
    append_unsigned(self().out_, value);
  }
  void signed_integer(std::int64_t value) {
    self().before_value();
    append_signed(self().out_, value);
  }
  void f64(double value) {
    self().before_value();
    append_f64(self().out_, value);
  }
  void f32(float value) {
    self().before_value();
    append_f32(self().out_, value);
  }

 private:
  Layout& self() { return static_cast<Layout&>(*this); }
  void scalar(std::string_view token) {
    self().before_value();
    self().out_ += token;
  }
};

class CompactWriter : public ValueWriter<CompactWriter> {
 public:
  explicit CompactWriter(std::string& out) : out_(out) {}

  void key(std::string_view name) {
    if (separate_) out_ += ',';
    append_escaped_string(out_, name);
    out_ += ':';
    separate_ = false;
  }

 private:
  friend class ValueWriter<CompactWriter>;

  void before_value() {
    if (separate_) out_ += ',';
    separate_ = true;
  }
  void open(char bracket) {
    before_value();
    out_ += bracket;
    separate_ = false;
  }
  void close(char bracket) {
    out_ += bracket;
    separate_ = true;
  }

  std::string& out_;
  bool separate_ = false;  // a comma is due before the next member
};

class PrettyWriter : public ValueWriter<PrettyWriter> {
 public:
  explicit PrettyWriter(std::string& out, int depth = 0) : out_(out), depth_(depth) {}

  void key(std::string_view name) {
    if (separate_) out_ += ',';
    new_line();
    append_escaped_string(out_, name);
    out_ += ": ";
    separate_ = false;
    after_key_ = true;
  }

 private:
  friend class ValueWriter<PrettyWriter>;

  // A value after its key stays on the key's line; an array element gets its own line.
  void before_value() {
    if (after_key_) {
      after_key_ = false;
    } else {
      if (separate_) out_ += ',';
      if (depth_ > 0) new_line();
    }
    separate_ = true;
  }
  void new_line() {
    out_ += '\n';
    out_.append(static_cast<std::size_t>(depth_) * 2, ' ');
  }
  void open(char bracket) {
    before_value();
    out_ += bracket;
    ++depth_;
    separate_ = false;
  }
  void close(char bracket) {
    --depth_;
    if (separate_) new_line();  // the container has members
    out_ += bracket;
    separate_ = true;
  }

  std::string& out_;
  int depth_ = 0;
  bool separate_ = false;  // the current object or array already has a member
  bool after_key_ = false;
};

// Free values: object members in their held (ascending) order. Never recurses.
void write_value(CompactWriter& writer, const Value& value);
void write_value(PrettyWriter& writer, const Value& value);

// Initial room of a written text.
inline constexpr std::size_t kInitialOutputRoom = 128;

std::string write_compact(const Value& value);
std::string write_pretty(const Value& value);

}  // namespace vorne::json
