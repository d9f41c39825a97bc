#pragma once

// Declaring records and enums, and reading or writing any declared type as a whole:
//
//   template <>
//   inline constexpr auto record_of<TimeSlot> = record("TimeSlot",
//       field("day", &TimeSlot::day, required, usize),
//       field("period", &TimeSlot::period, required, usize));
//
// The codec of a field follows from its member type unless one is given (usize, list_of(...)).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "json/json.hpp"
#include "model/codec/container_codecs.hpp"
#include "model/codec/declaration.hpp"
#include "model/codec/enum_codec.hpp"
#include "model/codec/record_codec.hpp"
#include "model/codec/scalar_codecs.hpp"

namespace vorne::model {

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsVariant : std::false_type {};
template <class... T>
struct IsVariant<std::variant<T...>> : std::true_type {};

}  // namespace detail

template <class M>
constexpr auto default_codec() {
  if constexpr (std::is_same_v<M, std::string>)
    return TextCodec{};
  else if constexpr (std::is_same_v<M, bool>)
    return BooleanCodec{};
  else if constexpr (std::is_same_v<M, std::uint8_t>)
    return u8;
  else if constexpr (std::is_same_v<M, std::uint16_t>)
    return u16;
  else if constexpr (std::is_same_v<M, std::uint32_t>)
    return u32;
  else if constexpr (std::is_same_v<M, std::uint64_t>)
    return u64;
  else if constexpr (std::is_same_v<M, std::int32_t>)
    return i32;
  else if constexpr (std::is_same_v<M, std::int64_t>)
    return i64;
  else if constexpr (std::is_same_v<M, double>)
    return F64Codec{};
  else if constexpr (std::is_same_v<M, float>)
    return F32Codec{};
  else if constexpr (std::is_same_v<M, json::Value>)
    return FreeValueCodec{};
  else if constexpr (detail::IsOptional<M>::value)
    return optional_of(default_codec<typename M::value_type>());
  else if constexpr (detail::IsVector<M>::value)
    return list_of(default_codec<typename M::value_type>());
  else if constexpr (std::is_enum_v<M>)
    return UnitEnumCodec<M>{};
  else if constexpr (detail::IsVariant<M>::value)
    return DataEnumCodec<M>{};
  else
    return RecordCodec<M>{};
}

template <class Owner, class Member, class Codec = decltype(default_codec<Member>())>
constexpr auto field(std::string_view name, Member Owner::*member, Presence presence,
                     Codec codec = default_codec<Member>()) {
  // Checked while the declaration is evaluated, so a wrong one does not compile.
  if (presence == Presence::Optional && !detail::IsOptional<Member>::value) {
    throw "an optional field holds a std::optional";
  }
  if (presence == Presence::Required && detail::IsOptional<Member>::value) {
    throw "a required field is never optional";
  }
  return Field<Owner, Member, Codec>{name, member, presence, codec};
}

template <class First, class... Rest>
constexpr auto record(std::string_view name, First first, Rest... rest) {
  using Owner = typename First::owner_type;
  static_assert((std::is_same_v<Owner, typename Rest::owner_type> && ...),
                "every field belongs to the declared record");
  return RecordDeclaration<Owner, First, Rest...>{name, {first, rest...}};
}

// A record without fields (an enum variant that carries no data but is written {}).
template <class T>
constexpr auto record_without_fields(std::string_view name) {
  return RecordDeclaration<T>{name, {}};
}

template <class E, class... Names>
constexpr auto unit_enum(std::string_view name, Names... variants) {
  static_assert(std::is_enum_v<E>);
  return UnitEnumDeclaration<E, sizeof...(Names)>{name, {std::string_view(variants)...}};
}

template <class V>
constexpr auto data_enum(std::string_view name) {
  static_assert(detail::IsVariant<V>::value, "an enum with data is a std::variant of records");
  return DataEnumDeclaration<V>{name};
}

// One value of a declared type at the reader's position.
template <class T>
Result<T> read_text(json::TextReader& reader) {
  T out{};
  if (Status read = default_codec<T>().read(reader, out); !read.ok()) return read.error();
  return out;
}

// A whole document: the value, then only whitespace.
template <class T>
Result<T> read_json(std::string_view text) {
  json::TextReader reader(text);
  Result<T> read = read_text<T>(reader);
  if (!read.ok()) return read;
  if (Status end = reader.expect_end(); !end.ok()) return end.error();
  return read;
}

template <class T>
Result<T> read_from_value(const json::Value& value) {
  T out{};
  if (Status read = default_codec<T>().read(value, out); !read.ok()) return read.error();
  return out;
}

// The element loop of a list read from a parsed array.
template <class T>
Result<std::vector<T>> read_elements(const json::Array& elements) {
  std::vector<T> out;
  out.reserve(elements.size());
  for (const json::Value& element : elements) {
    if (Status read = default_codec<T>().read(element, out.emplace_back()); !read.ok()) {
      return read.error();
    }
  }
  return out;
}

template <class T, class Writer>
void write(Writer& writer, const T& value) {
  default_codec<T>().write(writer, value);
}

template <class T>
std::string to_compact_json(const T& value) {
  std::string out;
  out.reserve(json::kInitialOutputRoom);
  json::CompactWriter writer(out);
  write(writer, value);
  return out;
}

template <class T>
std::string to_pretty_json(const T& value) {
  std::string out;
  out.reserve(json::kInitialOutputRoom);
  json::PrettyWriter writer(out);
  write(writer, value);
  return out;
}

}  // namespace vorne::model
