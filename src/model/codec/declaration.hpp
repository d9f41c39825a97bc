#pragma once

// What a record or an enum of the project document declares about itself. A record names its
// fields in order with a member pointer, a presence and the codec of its value kind; everything
// else (both writers, both readers, failure texts) follows from that one declaration.

#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>

namespace vorne::model {

// How a field may be absent when read.
//  Required: the key must be there.
//  Optional: an optional value that is none when its key is absent; the array form still
//    needs its element.
//  Defaulted: absent in either form, the field keeps the value of a default-constructed record
//    (its member initialiser is the default).
enum class Presence : unsigned char { Required, Optional, Defaulted };
inline constexpr Presence required = Presence::Required;
inline constexpr Presence optional = Presence::Optional;
inline constexpr Presence defaulted = Presence::Defaulted;

template <class Owner, class Member, class Codec>
struct Field {
  using owner_type = Owner;
  using member_type = Member;
  std::string_view name;
  Member Owner::*member;
  Presence presence;
  Codec codec;
};

template <class T, class... Fields>
struct RecordDeclaration {
  static constexpr std::size_t kFieldCount = sizeof...(Fields);
  static_assert(kFieldCount <= 64, "the readers track given fields in one 64-bit word");
  std::string_view name;
  std::tuple<Fields...> fields;
};

// An enum whose variants carry no data; variant i is the enumerator of value i.
template <class E, std::size_t N>
struct UnitEnumDeclaration {
  std::string_view name;
  std::array<std::string_view, N> variants;
};

// An enum whose variants carry fields: a std::variant of records, each variant named after its
// record.
template <class V>
struct DataEnumDeclaration {
  std::string_view name;
};

struct NotDeclared {};

// Specialised once per record type: template <> inline constexpr auto record_of<TimeSlot> = ...
template <class T>
inline constexpr NotDeclared record_of{};

// Specialised once per enum type, unit or data.
template <class E>
inline constexpr NotDeclared enum_of{};

template <class T>
inline constexpr bool is_record_v =
    !std::is_same_v<std::remove_cvref_t<decltype(record_of<T>)>, NotDeclared>;
template <class E>
inline constexpr bool is_enum_declared_v =
    !std::is_same_v<std::remove_cvref_t<decltype(enum_of<E>)>, NotDeclared>;

}  // namespace vorne::model
