#pragma once

// Reading and writing records from their declaration: the object form (keys in any order,
// unknown keys skipped, a known key given twice refused, absent keys checked in declaration
// order) and the array form (field values in declaration order), on the text road and the
// parsed-value road.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <utility>

#include "json/json.hpp"
#include "model/codec/declaration.hpp"

namespace vorne::model {

// What failure texts call the record: a plain record, or the fields of an enum variant.
struct RecordNaming {
  std::string_view enum_name;  // empty for a plain record
  std::string_view name;
};

namespace detail {

template <class T>
constexpr std::size_t field_count = std::remove_cvref_t<decltype(record_of<T>)>::kFieldCount;

template <class T>
constexpr auto field_names = []<std::size_t... I>(std::index_sequence<I...>) {
  return std::array<std::string_view, sizeof...(I)>{std::get<I>(record_of<T>.fields).name...};
}
(std::make_index_sequence<field_count<T>>{});

template <class T>
constexpr auto field_presences = []<std::size_t... I>(std::index_sequence<I...>) {
  return std::array<Presence, sizeof...(I)>{std::get<I>(record_of<T>.fields).presence...};
}
(std::make_index_sequence<field_count<T>>{});

// Exact, case-sensitive comparison; -1 for a key that names no field.
template <class T>
int match_field(std::string_view key) {
  const auto& names = field_names<T>;
  for (std::size_t index = 0; index < names.size(); ++index) {
    if (names[index] == key) return static_cast<int>(index);
  }
  return -1;
}

template <class T, std::size_t I, class Source>
Status read_one_field(Source& source, T& out) {
  const auto& field = std::get<I>(record_of<T>.fields);
  return field.codec.read(source, out.*(field.member));
}

// Reads field `index` from a text reader or a parsed value, through a table of readers.
template <class T, class Source>
Status read_field(std::size_t index, Source& source, T& out) {
  using Reader = Status (*)(Source&, T&);
  static constexpr auto kReaders = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<Reader, sizeof...(I)>{&read_one_field<T, I, Source>...};
  }
  (std::make_index_sequence<field_count<T>>{});
  return kReaders[index](source, out);
}

// The first absent field without a default, in declaration order, or -1.
template <class T>
int first_missing(std::uint64_t given) {
  const auto& presences = field_presences<T>;
  for (std::size_t index = 0; index < presences.size(); ++index) {
    if ((given >> index & 1) == 0 && presences[index] == Presence::Required) {
      return static_cast<int>(index);
    }
  }
  return -1;
}

// The first field from `from` on that has no default, or -1: the array form ended before it.
template <class T>
int first_undefaulted(std::size_t from) {
  const auto& presences = field_presences<T>;
  for (std::size_t index = from; index < presences.size(); ++index) {
    if (presences[index] != Presence::Defaulted) return static_cast<int>(index);
  }
  return -1;
}

Error too_short(RecordNaming naming, std::size_t field_count, std::size_t missing_index);

// Syntax between the members of an object or the elements of an array on the text road.
Status open_container(json::TextReader& reader);
// After a member: true at the closing brace, false after a comma and before the next key.
Status next_member(json::TextReader& reader, bool& closed);
// Before element `index` of an array form: true when the array has ended.
Status before_element(json::TextReader& reader, std::size_t index, bool& ended);
Status close_array_form(json::TextReader& reader);

template <class T>
Status read_object_text(json::TextReader& reader, T& out) {
  using json::Syntax;
  if (Status opened = open_container(reader); !opened.ok()) return opened;
  std::uint64_t given = 0;
  bool closed = reader.peek() == '}';
  while (!closed) {
    std::string_view key;
    if (reader.peek() != '"') return reader.syntax_error_here(Syntax::KeyMustBeAString);
    if (Status read = reader.read_string(key); !read.ok()) return read;
    const int index = match_field<T>(key);
    if (index >= 0 && (given >> index & 1) != 0) {
      return reader.error_at_last(json::duplicate_field(key));
    }
    if (index >= 0) given |= std::uint64_t{1} << index;
    reader.skip_whitespace();
    if (reader.at_end()) return reader.syntax_error_at_last(Syntax::EofWhileParsingObject);
    if (reader.peek() != ':') return reader.syntax_error_here(Syntax::ExpectedColon);
    reader.advance();
    Status value =
        index >= 0 ? read_field(static_cast<std::size_t>(index), reader, out) : reader.skip_value();
    if (!value.ok()) return value;
    if (Status next = next_member(reader, closed); !next.ok()) return next;
  }
  reader.advance();
  reader.leave_nesting();
  if (const int missing = first_missing<T>(given); missing >= 0) {
    return reader.error_at_last(json::missing_field(field_names<T>[missing]));
  }
  return {};
}

template <class T>
Status read_array_text(json::TextReader& reader, T& out, RecordNaming naming) {
  if (Status opened = open_container(reader); !opened.ok()) return opened;
  constexpr std::size_t kCount = field_count<T>;
  for (std::size_t index = 0; index < kCount; ++index) {
    bool ended = false;
    if (Status before = before_element(reader, index, ended); !before.ok()) return before;
    if (ended) {
      reader.advance();
      reader.leave_nesting();
      if (const int missing = first_undefaulted<T>(index); missing >= 0) {
        return reader.error_at_last(too_short(naming, kCount, static_cast<std::size_t>(missing)));
      }
      return {};
    }
    if (Status field = read_field(index, reader, out); !field.ok()) return field;
  }
  return close_array_form(reader);
}

// Members come in ascending key order; the first failing value ends the read before any
// missing key is looked for.
template <class T>
Status read_object_value(const json::Object& members, T& out) {
  std::uint64_t given = 0;
  for (const json::Member& member : members) {
    const int index = match_field<T>(member.key);
    if (index < 0) continue;
    given |= std::uint64_t{1} << index;
    if (Status read = read_field(static_cast<std::size_t>(index), member.value, out); !read.ok()) {
      return read;
    }
  }
  if (const int missing = first_missing<T>(given); missing >= 0) {
    return json::missing_field(field_names<T>[missing]);
  }
  return {};
}

template <class T>
Status read_array_value(const json::Array& elements, T& out, RecordNaming naming) {
  constexpr std::size_t kCount = field_count<T>;
  const std::size_t present = std::min(elements.size(), kCount);
  for (std::size_t index = 0; index < present; ++index) {
    if (Status read = read_field(index, elements[index], out); !read.ok()) return read;
  }
  if (const int missing = first_undefaulted<T>(present); missing >= 0) {
    return too_short(naming, kCount, static_cast<std::size_t>(missing));
  }
  if (elements.size() > kCount) {
    return json::invalid_length(elements.size(), json::kExpectedFewerElements);
  }
  return {};
}

// Every field, in declaration order.
template <class T, class Writer>
void write_fields(Writer& writer, const T& record) {
  writer.begin_object();
  std::apply(
      [&](const auto&... field) {
        ((writer.key(field.name), field.codec.write(writer, record.*(field.member))), ...);
      },
      record_of<T>.fields);
  writer.end_object();
}

}  // namespace detail

// A record's whole codec, compiled once. The source file of each record instantiates it
// (`template struct CompiledRecord<Room>;`) and its header declares that instance extern, so the
// many files that read or write a project call the record's codec instead of compiling it again:
// without this, every file answering with the project compiled the codec of all sixty records.
// The members are defined outside the class so that an extern instance is never inlined.
template <class T>
struct CompiledRecord {
  static Status read_text(json::TextReader& reader, T& out, RecordNaming naming);
  static Status read_object(const json::Object& members, T& out);
  static Status read_array(const json::Array& elements, T& out, RecordNaming naming);
  static void write(json::CompactWriter& writer, const T& record);
  static void write(json::PrettyWriter& writer, const T& record);
};

template <class T>
Status CompiledRecord<T>::read_text(json::TextReader& reader, T& out, RecordNaming naming) {
  reader.skip_whitespace();
  if (!reader.at_end() && reader.peek() == '{') return detail::read_object_text(reader, out);
  if (!reader.at_end() && reader.peek() == '[') return detail::read_array_text(reader, out, naming);
  return reader.invalid_type_here(json::struct_text(naming.enum_name, naming.name));
}

template <class T>
Status CompiledRecord<T>::read_object(const json::Object& members, T& out) {
  return detail::read_object_value(members, out);
}

template <class T>
Status CompiledRecord<T>::read_array(const json::Array& elements, T& out, RecordNaming naming) {
  return detail::read_array_value(elements, out, naming);
}

template <class T>
void CompiledRecord<T>::write(json::CompactWriter& writer, const T& record) {
  detail::write_fields(writer, record);
}

template <class T>
void CompiledRecord<T>::write(json::PrettyWriter& writer, const T& record) {
  detail::write_fields(writer, record);
}

// A record from text: object or array form; any other value is an invalid type.
template <class T>
Status read_record_text(json::TextReader& reader, T& out, RecordNaming naming) {
  return CompiledRecord<T>::read_text(reader, out, naming);
}

template <class T>
Status read_record_object_value(const json::Object& members, T& out) {
  return CompiledRecord<T>::read_object(members, out);
}

template <class T>
Status read_record_array_value(const json::Array& elements, T& out, RecordNaming naming) {
  return CompiledRecord<T>::read_array(elements, out, naming);
}

template <class T>
Status read_record_value(const json::Value& value, T& out, RecordNaming naming) {
  if (const json::Object* members = value.as_object()) {
    return CompiledRecord<T>::read_object(*members, out);
  }
  if (const json::Array* elements = value.as_array()) {
    return CompiledRecord<T>::read_array(*elements, out, naming);
  }
  return json::invalid_type(json::describe(value),
                            json::struct_text(naming.enum_name, naming.name));
}

template <class T, class Writer>
void write_record(Writer& writer, const T& record) {
  CompiledRecord<T>::write(writer, record);
}

template <class T>
struct RecordCodec {
  static constexpr RecordNaming naming() { return {"", record_of<T>.name}; }

  Status read(json::TextReader& reader, T& out) const {
    return read_record_text(reader, out, naming());
  }
  Status read(const json::Value& value, T& out) const {
    return read_record_value(value, out, naming());
  }
  template <class Writer>
  void write(Writer& writer, const T& record) const {
    write_record(writer, record);
  }
};

}  // namespace vorne::model
