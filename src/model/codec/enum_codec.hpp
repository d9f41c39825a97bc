#pragma once

// Enums. Without data: the variant's name as a string, also read as a one-member object whose
// value is null. With data (a std::variant of records): a one-member object, the variant's name
// holding the variant's fields as a record; a bare name is refused.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <utility>
#include <variant>

#include "json/json.hpp"
#include "model/codec/declaration.hpp"
#include "model/codec/record_codec.hpp"

namespace vorne::model {

namespace detail {

// Text road: a bare name (`in_object` false), or the key of a one-member object and its colon
// (`in_object` true, the reader just after the colon).
Status read_enum_tag_text(json::TextReader& reader, std::span<const std::string_view> variants,
                          std::size_t& index, bool& in_object);
// The null content of a variant without data.
Status read_unit_content_text(json::TextReader& reader);
// The closing brace of the one-member object.
Status close_enum_object_text(json::TextReader& reader);

// Parsed-value road: the variant named by a string (`content` null) or by the key of a
// one-member object (`content` its value).
Status read_enum_tag_value(const json::Value& value, std::span<const std::string_view> variants,
                           std::size_t& index, const json::Value*& content);

Error unit_variant_where_fields_are_due();

template <class V>
struct VariantNames;
template <class... Alternatives>
struct VariantNames<std::variant<Alternatives...>> {
  static constexpr std::array<std::string_view, sizeof...(Alternatives)> kNames{
      record_of<Alternatives>.name...};
};

template <class V, std::size_t I>
Status read_alternative_text(json::TextReader& reader, V& out) {
  auto& alternative = out.template emplace<I>();
  const RecordNaming naming{enum_of<V>.name, VariantNames<V>::kNames[I]};
  return read_record_text(reader, alternative, naming);
}

template <class V, std::size_t I>
Status read_alternative_value(const json::Value& content, V& out) {
  return read_record_object_value(*content.as_object(), out.template emplace<I>());
}

}  // namespace detail

template <class E>
struct UnitEnumCodec {
  Status read(json::TextReader& reader, E& out) const {
    std::size_t index = 0;
    bool in_object = false;
    const auto& variants = enum_of<E>.variants;
    if (Status tag = detail::read_enum_tag_text(reader, variants, index, in_object); !tag.ok()) {
      return tag;
    }
    if (in_object) {
      if (Status content = detail::read_unit_content_text(reader); !content.ok()) return content;
      if (Status close = detail::close_enum_object_text(reader); !close.ok()) return close;
    }
    out = static_cast<E>(index);
    return {};
  }
  Status read(const json::Value& value, E& out) const {
    std::size_t index = 0;
    const json::Value* content = nullptr;
    const auto& variants = enum_of<E>.variants;
    if (Status tag = detail::read_enum_tag_value(value, variants, index, content); !tag.ok()) {
      return tag;
    }
    if (content != nullptr && !content->is_null()) {
      return json::invalid_type(json::describe(*content), json::kExpectedUnit);
    }
    out = static_cast<E>(index);
    return {};
  }
  template <class Writer>
  void write(Writer& writer, E value) const {
    writer.string(enum_of<E>.variants[static_cast<std::size_t>(value)]);
  }
};

template <class V>
struct DataEnumCodec {
  static constexpr std::size_t kCount = std::variant_size_v<V>;

  Status read(json::TextReader& reader, V& out) const {
    std::size_t index = 0;
    bool in_object = false;
    const auto& variants = detail::VariantNames<V>::kNames;
    if (Status tag = detail::read_enum_tag_text(reader, variants, index, in_object); !tag.ok()) {
      return tag;
    }
    if (!in_object) return reader.error_at_last(detail::unit_variant_where_fields_are_due());
    using Reader = Status (*)(json::TextReader&, V&);
    static constexpr auto kReaders = []<std::size_t... I>(std::index_sequence<I...>) {
      return std::array<Reader, kCount>{&detail::read_alternative_text<V, I>...};
    }
    (std::make_index_sequence<kCount>{});
    if (Status content = kReaders[index](reader, out); !content.ok()) return content;
    return detail::close_enum_object_text(reader);
  }
  Status read(const json::Value& value, V& out) const {
    std::size_t index = 0;
    const json::Value* content = nullptr;
    const auto& variants = detail::VariantNames<V>::kNames;
    if (Status tag = detail::read_enum_tag_value(value, variants, index, content); !tag.ok()) {
      return tag;
    }
    if (content == nullptr) return detail::unit_variant_where_fields_are_due();
    if (content->as_object() == nullptr) {
      return json::invalid_type(json::describe(*content), json::kExpectedStructVariant);
    }
    using Reader = Status (*)(const json::Value&, V&);
    static constexpr auto kReaders = []<std::size_t... I>(std::index_sequence<I...>) {
      return std::array<Reader, kCount>{&detail::read_alternative_value<V, I>...};
    }
    (std::make_index_sequence<kCount>{});
    return kReaders[index](*content, out);
  }
  template <class Writer>
  void write(Writer& writer, const V& value) const {
    std::visit(
        [&writer](const auto& alternative) {
          using Alternative = std::remove_cvref_t<decltype(alternative)>;
          writer.begin_object();
          writer.key(record_of<Alternative>.name);
          write_record(writer, alternative);
          writer.end_object();
        },
        value);
  }
};

}  // namespace vorne::model
