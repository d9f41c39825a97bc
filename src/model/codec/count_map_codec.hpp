#pragma once

// A map from text keys to unsigned 32-bit counts, written as a JSON object. The map is kept in
// ascending byte order of its keys, so the same content always writes the same bytes. On
// reading, a key given twice inside the object keeps its later value: unlike a record's keys,
// these are data, not field names.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "json/json.hpp"
#include "model/codec/scalar_codecs.hpp"

namespace vorne::model {

using CountMap = std::map<std::string, std::uint32_t>;

inline constexpr std::string_view kExpectedMap = "a map";

struct CountMapCodec {
  Status read(json::TextReader& reader, CountMap& out) const;
  Status read(const json::Value& value, CountMap& out) const;
  template <class Writer>
  void write(Writer& writer, const CountMap& counts) const {
    writer.begin_object();
    for (const auto& [key, count] : counts) {
      writer.key(key);
      u32.write(writer, count);
    }
    writer.end_object();
  }
};

inline constexpr CountMapCodec count_map{};

}  // namespace vorne::model
