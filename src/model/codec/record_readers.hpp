#pragma once

// Reading a declared record from a parsed object or from a parsed array alone, for callers that
// have already looked at the shape of a parsed argument. The records' named readers are built on
// these.

#include "json/json.hpp"
#include "model/codec/record_codec.hpp"

namespace vorne::model {

template <class T>
Result<T> read_record_from_array(const json::Array& elements) {
  T out{};
  if (Status read = read_record_array_value(elements, out, RecordCodec<T>::naming()); !read.ok()) {
    return read.error();
  }
  return out;
}

template <class T>
Result<T> read_record_from_object(const json::Object& members) {
  T out{};
  if (Status read = read_record_object_value(members, out); !read.ok()) return read.error();
  return out;
}

}  // namespace vorne::model
