/*
 * Keeps parsed JSON values in one canonical form, which lookup and comparison rely on. Integers
 * split by sign and object members are sorted by key without repeats, so find can search by halves
 * and equality can compare the held data directly. Code that changes an object through the mutable
 * as_object() must call normalize_members before find is used on it.
 */
#include "json/value.hpp"

#include <algorithm>

#include "json/error_text.hpp"

namespace vorne::json {

// Zero counts as unsigned, so Value(0) equals a zero built from std::uint64_t; the variant
// compares unequal when its alternatives differ.
Value::Value(std::int64_t value) {
  if (value >= 0) {
    data_ = static_cast<std::uint64_t>(value);
  } else {
    data_ = value;
  }
}

Value::Value(json::Object members) {
  normalize_members(members);
  data_ = std::move(members);
}

const Value* Value::find(std::string_view key) const {
  const json::Object* members = as_object();
  if (members == nullptr) return nullptr;
  // The search gives the first key not below the wanted one, possibly a greater one: looking for
  // "b" among "a" and "c" lands on "c", hence the key check after it.
  auto found = std::lower_bound(
      members->begin(), members->end(), key,
      [](const Member& member, std::string_view wanted) { return member.key < wanted; });
  if (found == members->end() || found->key != key) return nullptr;
  return &found->value;
}

bool operator==(const Value& left, const Value& right) { return left.data_ == right.data_; }

void normalize_members(Object& members) {
  auto by_key = [](const Member& left, const Member& right) { return left.key < right.key; };
  // Equal neighbours count as out of order, so a sorted list with a repeat still reaches the
  // merging below.
  auto out_of_order = [](const Member& left, const Member& right) { return left.key >= right.key; };
  if (std::adjacent_find(members.begin(), members.end(), out_of_order) == members.end()) {
    return;  // already ascending without repeats: the usual case
  }
  // Stability keeps equal keys in reading order, which makes the last of a run the last one read.
  std::stable_sort(members.begin(), members.end(), by_key);
  // Of each run of equal keys, the last one read stays.
  auto kept = members.begin();
  bool repeated = false;
  // Keys b, a, b sort to a, b, b: a stays, the first b only sets the flag, the second moves into
  // slot 1 marked repeated, and slot 2 is erased.
  for (auto member = members.begin(); member != members.end(); ++member) {
    auto next = member + 1;
    if (next != members.end() && next->key == member->key) {
      repeated = true;
      continue;
    }
    if (kept != member) *kept = std::move(*member);
    kept->repeated = repeated;
    repeated = false;
    ++kept;
  }
  members.erase(kept, members.end());
}

std::string describe(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::Null:
      return found_null();
    case Value::Kind::Boolean:
      return found_boolean(*value.as_boolean());
    case Value::Kind::Unsigned:
      return found_integer(*value.as_unsigned());
    case Value::Kind::Negative:
      return found_integer(*value.as_negative());
    case Value::Kind::Float:
      return found_float(*value.as_float());
    case Value::Kind::String:
      return found_string(*value.as_string());
    case Value::Kind::Array:
      return found_sequence();
    case Value::Kind::Object:
      break;
  }
  return found_map();
}

}  // namespace vorne::json
