/*
 * Generates random JSON values, writes them compactly and with layout, and requires the reader to
 * give back an equal value from both texts. A final pass writes the value read from the compact
 * text and compares bytes. The seed is new on each run and appears in the failure trace, which is
 * what allows a failing run to be repeated.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "json/json.hpp"

namespace vorne::json {
namespace {

// Random documents shaped like the project's: nested objects and arrays, French texts with
// escapes, and numbers of the three kinds.
class RandomDocument {
 public:
  explicit RandomDocument(std::uint64_t seed) : random_(seed) {}

  Value make(int depth = 0) {
    // From depth 6 on, only choices 0 to 6 remain, all scalars, so the recursion ends.
    const int choice = pick(depth < 6 ? 10 : 7);
    switch (choice) {
      case 0:
        return Value();
      case 1:
        return Value(pick(2) == 0);
      case 2:
        return Value(static_cast<std::uint64_t>(random_()) >> pick(64));
      case 3:
        // The shift of at least 1 leaves at most 2^63 - 1, so negating cannot overflow and the
        // result lies between INT64_MIN and -1.
        return Value(-static_cast<std::int64_t>(random_() >> (1 + pick(63))) - 1);
      case 4:
        return Value(std::ldexp(static_cast<double>(random_()) - 9e18, pick(120) - 60));
      case 5:
      case 6:
        return Value(text());
      case 7:
      case 8: {
        Array elements;
        for (int count = pick(5); count > 0; --count) elements.push_back(make(depth + 1));
        return Value(std::move(elements));
      }
      default: {
        Object members;
        // Keys can repeat, since text() is empty one time in four. Equality after reading thus
        // needs the built object and the reader to settle repeats alike.
        for (int count = pick(5); count > 0; --count) members.push_back({text(), make(depth + 1)});
        return Value(std::move(members));
      }
    }
  }

 private:
  int pick(int bound) { return static_cast<int>(random_() % static_cast<std::uint64_t>(bound)); }
  std::string text() {
    static const char* const kPieces[] = {"Lundi", "8h-9h", "é", "Mathématiques", "\"", "\\",
                                          "\n",    "\x01",  "/", "6e A",          "📚"};
    std::string out;
    // The bound 11 is the number of pieces and must follow the table.
    for (int count = pick(4); count > 0; --count) out += kPieces[pick(11)];
    return out;
  }

  std::mt19937_64 random_;
};

TEST(RoundTrip, WritingReadingAndWritingAgainGivesTheSameBytes) {
  const std::uint64_t seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  RandomDocument documents(seed);
  for (int round = 0; round < 2000; ++round) {
    const Value original = documents.make();
    for (const std::string& text : {write_compact(original), write_pretty(original)}) {
      Result<Value> back = parse_value(text);
      ASSERT_TRUE(back.ok()) << back.error().text << "\n" << text;
      ASSERT_EQ(back.value(), original) << text;
    }
    const std::string compact = write_compact(original);
    ASSERT_EQ(write_compact(parse_value(compact).value()), compact);
  }
}

}  // namespace
}  // namespace vorne::json
