#pragma once

// Codecs of the scalar value kinds: text, boolean, integers, floats, and free JSON values.
// A codec reads one value from text (at the reader's position, failures with their position)
// and from a parsed value (failures without position), and writes one value.
// Readers fill a value-initialised target.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "json/json.hpp"

namespace vorne::model {

struct TextCodec {
  Status read(json::TextReader& reader, std::string& out) const;
  Status read(const json::Value& value, std::string& out) const;
  template <class Writer>
  void write(Writer& writer, const std::string& text) const {
    writer.string(text);
  }
};

struct BooleanCodec {
  Status read(json::TextReader& reader, bool& out) const;
  Status read(const json::Value& value, bool& out) const;
  template <class Writer>
  void write(Writer& writer, bool value) const {
    writer.boolean(value);
  }
};

// Reads the number at the reader's position into `out`, or fails with an invalid-type text
// naming `expected` when another kind of value stands there.
Status read_number_text(json::TextReader& reader, std::string_view expected, json::Number& out);
// The number a parsed value holds, or an invalid-type text naming `expected`.
Status number_of(const json::Value& value, std::string_view expected, json::Number& out);

// An integer field; `type_name` is the name failure texts give it ("u32", "usize", "i64").
template <class Int>
struct IntegerCodec {
  std::string_view type_name;

  Status read(json::TextReader& reader, Int& out) const {
    json::Number number;
    if (Status read = read_number_text(reader, type_name, number); !read.ok()) return read;
    if (Status fit = json::fit_integer(number, type_name, out); !fit.ok()) {
      return reader.error_at_last(fit.error());
    }
    return {};
  }
  Status read(const json::Value& value, Int& out) const {
    json::Number number;
    if (Status read = number_of(value, type_name, number); !read.ok()) return read;
    return json::fit_integer(number, type_name, out);
  }
  template <class Writer>
  void write(Writer& writer, Int value) const {
    if constexpr (std::is_signed_v<Int>) {
      writer.signed_integer(value);
    } else {
      writer.unsigned_integer(value);
    }
  }
};

inline constexpr IntegerCodec<std::uint8_t> u8{"u8"};
inline constexpr IntegerCodec<std::uint16_t> u16{"u16"};
inline constexpr IntegerCodec<std::uint32_t> u32{"u32"};
inline constexpr IntegerCodec<std::uint64_t> u64{"u64"};
// Grid and block indices: 64-bit like u64, but named "usize" in failure texts.
inline constexpr IntegerCodec<std::uint64_t> usize{"usize"};
inline constexpr IntegerCodec<std::int32_t> i32{"i32"};
inline constexpr IntegerCodec<std::int64_t> i64{"i64"};

struct F64Codec {
  Status read(json::TextReader& reader, double& out) const;
  Status read(const json::Value& value, double& out) const;
  template <class Writer>
  void write(Writer& writer, double value) const {
    writer.f64(value);
  }
};

struct F32Codec {
  Status read(json::TextReader& reader, float& out) const;
  Status read(const json::Value& value, float& out) const;
  template <class Writer>
  void write(Writer& writer, float value) const {
    writer.f32(value);
  }
};

// Any JSON value, kept as it was read; numbers keep their kind.
struct FreeValueCodec {
  Status read(json::TextReader& reader, json::Value& out) const;
  Status read(const json::Value& value, json::Value& out) const;
  template <class Writer>
  void write(Writer& writer, const json::Value& value) const {
    json::write_value(writer, value);
  }
};

}  // namespace vorne::model
