#pragma once

// Random values of any declared record, enum or list, made by walking the declarations: one
// generator covers every record of the project document and every kind of constraint. Texts mix
// plain letters with what the writers must escape and with multi-byte characters.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "model/model.hpp"

namespace vorne::model::testing {

class RandomRecords {
 public:
  explicit RandomRecords(std::uint64_t seed) : engine_(seed) {}

  template <class T>
  T make() {
    T out{};
    fill(out);
    return out;
  }

  template <class T>
  void fill(T& out) {
    if constexpr (std::is_same_v<T, std::string>) {
      out = text();
    } else if constexpr (std::is_same_v<T, bool>) {
      out = below(2) == 1;
    } else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T>) {
      out = number<T>();
    } else if constexpr (std::is_enum_v<T>) {
      out = static_cast<T>(below(enum_of<T>.variants.size()));
    } else if constexpr (std::is_same_v<T, CountMap>) {
      for (std::size_t entry = below(4); entry > 0; --entry) out[text()] = number<std::uint32_t>();
    } else if constexpr (detail::IsOptional<T>::value) {
      if (below(3) == 0) {
        out.reset();
      } else {
        fill(out.emplace());
      }
    } else if constexpr (detail::IsVector<T>::value) {
      for (std::size_t element = below(4); element > 0; --element) fill(out.emplace_back());
    } else if constexpr (detail::IsVariant<T>::value) {
      fill_alternative(out, below(std::variant_size_v<T>));
    } else {
      static_assert(is_record_v<T>, "a declared record");
      std::apply([&](const auto&... field) { (fill(out.*(field.member)), ...); },
                 record_of<T>.fields);
    }
  }

  // Alternative `index` of a variant, its fields random.
  template <class V>
  void fill_alternative(V& out, std::size_t index) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      ((index == I ? fill(out.template emplace<I>()) : void()), ...);
    }
    (std::make_index_sequence<std::variant_size_v<V>>{});
  }

 private:
  std::size_t below(std::size_t bound) {
    return std::uniform_int_distribution<std::size_t>(0, bound - 1)(engine_);
  }

  // The bounds of the range half of the time, any value otherwise.
  template <class Int>
  Int number() {
    switch (below(4)) {
      case 0:
        return 0;
      case 1:
        return std::numeric_limits<Int>::max();
      default:
        return std::uniform_int_distribution<Int>()(engine_);
    }
  }

  std::string text() {
    static constexpr std::array<std::string_view, 16> kPieces = {
        "a",  "Z",  "0",  " ",    "é",    "—", "𝄞",    "\"",
        "\\", "\n", "\t", "\x01", "\x1f", "/", "\x7f", "Thiès"};
    std::string out;
    for (std::size_t piece = below(6); piece > 0; --piece) out += kPieces[below(kPieces.size())];
    return out;
  }

  std::mt19937_64 engine_;
};

// The seed of a randomised test: VORNE_TEST_SEED when set, so that a failure can be replayed,
// else a fresh one.
inline std::uint64_t test_seed() {
  if (const char* given = std::getenv("VORNE_TEST_SEED")) return std::strtoull(given, nullptr, 10);
  return std::random_device{}() * 0x100000000ull + std::random_device{}();
}

}  // namespace vorne::model::testing
