#include "json/value_reader.hpp"

#include <cassert>
#include <vector>

#include "json/value_walk.hpp"

namespace vorne::json {

namespace {

// Builds the value in place: `open_` holds the containers being filled, innermost last. A
// container only grows while it is innermost, so pointers to it stay valid.
class ValueBuilder {
 public:
  explicit ValueBuilder(Value& root) : root_(root) {}

  void null() { slot() = Value(); }
  void boolean(bool value) { slot() = Value(value); }
  void number(const Number& number) {
    switch (number.kind) {
      case Number::Kind::Unsigned:
        slot() = Value(number.unsigned_value);
        return;
      case Number::Kind::Negative:
        slot() = Value(number.negative_value);
        return;
      case Number::Kind::Float:
        slot() = Value(number.float_value);
        return;
    }
  }
  void string(std::string_view text) { slot() = Value(std::string(text)); }
  void key(std::string_view key) {
    open_.back()->as_object()->push_back(Member{std::string(key), Value()});
  }
  void begin_array() { open(Value(Array{})); }
  void begin_object() { open(Value(Object{})); }
  void end_array() { open_.pop_back(); }
  void end_object() {
    normalize_members(*open_.back()->as_object());
    open_.pop_back();
  }

 private:
  // Where the next value goes: the root, a new array element, or the member just keyed.
  Value& slot() {
    if (open_.empty()) return root_;
    Value& container = *open_.back();
    if (Array* elements = container.as_array()) return elements->emplace_back();
    assert(!container.as_object()->empty() && "a member value follows its key");
    return container.as_object()->back().value;
  }
  void open(Value container) {
    Value& placed = slot();
    placed = std::move(container);
    open_.push_back(&placed);
  }

  Value& root_;
  std::vector<Value*> open_;
};

}  // namespace

Result<Value> read_value(TextReader& reader) {
  Value root;
  ValueBuilder builder(root);
  if (Status walked = walk_value(reader, builder); !walked.ok()) return walked.error();
  return root;
}

Result<Value> parse_value(std::string_view text) {
  TextReader reader(text);
  Result<Value> value = read_value(reader);
  if (!value.ok()) return value;
  if (Status end = reader.expect_end(); !end.ok()) return end.error();
  return value;
}

}  // namespace vorne::json
