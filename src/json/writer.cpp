/*
 * Turns a value tree into JSON text, in the compact or the pretty layout. One loop with its own
 * stack of open containers visits the tree and issues begin, key, scalar and end calls; the writer
 * passed in decides on commas and whitespace. Strings are copied in unescaped runs, with a table
 * telling which bytes interrupt a run. The tree must stay unchanged during a write, because the
 * stack holds pointers into it.
 */
#include "json/writer.hpp"

#include <array>
#include <vector>

#include "json/value.hpp"

namespace vorne::json {

namespace {

// Built at compile time. Bytes from 0x80 up stay false, so multi-byte UTF-8 sequences pass through
// unchanged.
constexpr std::array<bool, 256> kNeedsEscape = [] {
  std::array<bool, 256> needs{};
  for (int byte = 0; byte < 0x20; ++byte) needs[byte] = true;
  needs['"'] = true;
  needs['\\'] = true;
  return needs;
}();

void append_escape(std::string& out, unsigned char byte) {
  switch (byte) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\r':
      out += "\\r";
      return;
    default:
      break;
  }
  constexpr std::string_view kHex = "0123456789abcdef";
  out += "\\u00";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

template <class Writer>
void write_scalar_or_open(Writer& writer, const Value& value) {
  switch (value.kind()) {
    case Value::Kind::Null:
      writer.null();
      return;
    case Value::Kind::Boolean:
      writer.boolean(*value.as_boolean());
      return;
    case Value::Kind::Unsigned:
      writer.unsigned_integer(*value.as_unsigned());
      return;
    case Value::Kind::Negative:
      writer.signed_integer(*value.as_negative());
      return;
    case Value::Kind::Float:
      writer.f64(*value.as_float());
      return;
    case Value::Kind::String:
      writer.string(*value.as_string());
      return;
    case Value::Kind::Array:
      writer.begin_array();
      return;
    case Value::Kind::Object:
      writer.begin_object();
      return;
  }
}

// Writes depth first without recursion. For {"a":[1]} the calls are begin_object, key a,
// begin_array, 1, end_array, end_object; the loop ends once no value is current and the stack is
// empty.
template <class Writer>
void write_any(Writer& writer, const Value& root) {
  struct Open {
    const Value* container;
    std::size_t next;
  };
  std::vector<Open> open;
  const Value* current = &root;
  while (current != nullptr) {
    write_scalar_or_open(writer, *current);
    if (current->as_array() != nullptr || current->as_object() != nullptr) {
      // An empty container is pushed too: the loop below finds nothing left in it and writes its
      // closing bracket.
      open.push_back({current, 0});
    }
    current = nullptr;
    // One scalar can end several containers, so this closes finished ones until some container
    // yields a next value or none is open.
    while (current == nullptr && !open.empty()) {
      // Taken afresh each round, since a push or pop on the stack can invalidate the reference.
      Open& top = open.back();
      if (const Array* elements = top.container->as_array()) {
        if (top.next < elements->size()) {
          current = &(*elements)[top.next++];
        } else {
          writer.end_array();
          open.pop_back();
        }
      } else if (const Object* members = top.container->as_object(); top.next < members->size()) {
        const Member& member = (*members)[top.next++];
        writer.key(member.key);
        current = &member.value;
      } else {
        writer.end_object();
        open.pop_back();
      }
    }
  }
}

}  // namespace

void append_escaped_string(std::string& out, std::string_view text) {
  out += '"';
  std::size_t run_start = 0;
  for (std::size_t index = 0; index < text.size(); ++index) {
    // Plain char may be signed; without the cast, a byte such as 0xC3 could become a wrong table
    // index.
    const auto byte = static_cast<unsigned char>(text[index]);
    if (!kNeedsEscape[byte]) continue;
    // Copies the unescaped run before this byte, which is empty when two escaped bytes are
    // adjacent.
    out.append(text.data() + run_start, index - run_start);
    append_escape(out, byte);
    run_start = index + 1;
  }
  out.append(text.data() + run_start, text.size() - run_start);
  out += '"';
}

void write_value(CompactWriter& writer, const Value& value) { write_any(writer, value); }
void write_value(PrettyWriter& writer, const Value& value) { write_any(writer, value); }

std::string write_compact(const Value& value) {
  std::string out;
  out.reserve(kInitialOutputRoom);
  CompactWriter writer(out);
  write_value(writer, value);
  return out;
}

std::string write_pretty(const Value& value) {
  std::string out;
  out.reserve(kInitialOutputRoom);
  PrettyWriter writer(out);
  write_value(writer, value);
  return out;
}

}  // namespace vorne::json
