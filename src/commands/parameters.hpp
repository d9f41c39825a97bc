#pragma once
// The parameters of a command, in the order its handler takes them: the shared values, and the
// arguments read by key from the call's JSON object. Each argument is read with the project
// document's own readers, so nothing is converted between JSON types.

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "commands/services.hpp"
#include "json/json.hpp"
#include "model/model.hpp"

namespace vorne::commands {

// What a command's entry reads its parameters from.
struct Call {
  std::string_view command;
  const json::Value& arguments;  // the argument object (anything else holds no key)
  const Services& services;
};

// The refusal of an argument that cannot be read.
std::string invalid_args(std::string_view key, std::string_view command, std::string_view reason);

struct StateParameter {
  static constexpr std::string_view key = {};
  Result<state::AppState*> read(const Call& call) const { return call.services.state; }
};

struct CancelFlagParameter {
  static constexpr std::string_view key = {};
  Result<GenerationCancelFlag*> read(const Call& call) const { return call.services.cancel_flag; }
};

struct AppParameter {
  static constexpr std::string_view key = {};
  Result<AppHandle*> read(const Call& call) const { return call.services.app; }
};

// A required argument of type T, read from the call's object under `key`.
template <class T>
struct Required {
  std::string_view key;

  Result<T> read(const Call& call) const {
    const json::Value* found = call.arguments.find(key);
    if (found == nullptr) {
      return Error{invalid_args(key, call.command,
                                "command " + std::string(call.command) +
                                    " missing required key " + std::string(key))};
    }
    Result<T> value = model::read_from_value<T>(*found);
    if (!value.ok()) return Error{invalid_args(key, call.command, value.error().text)};
    return value;
  }
};

// A required record argument whose object must not give a key twice, as a record read from a
// text must not ("duplicate field"): the parsed arguments keep only the last of a repeated key.
template <class T>
struct Unrepeated {
  std::string_view key;

  Result<T> read(const Call& call) const {
    if (const json::Value* found = call.arguments.find(key)) {
      if (const json::Object* members = found->as_object()) {
        for (const json::Member& member : *members) {
          if (member.repeated) {
            return Error{invalid_args(key, call.command, json::duplicate_field(member.key).text)};
          }
        }
      }
    }
    return Required<T>{key}.read(call);
  }
};

// An optional argument: no value when its key is missing or holds null.
template <class T>
struct Optional {
  std::string_view key;

  Result<std::optional<T>> read(const Call& call) const {
    const json::Value* found = call.arguments.find(key);
    if (found == nullptr || found->is_null()) return std::optional<T>{};
    Result<T> value = model::read_from_value<T>(*found);
    if (!value.ok()) return Error{invalid_args(key, call.command, value.error().text)};
    return std::optional<T>(std::move(value).value());
  }
};

inline constexpr StateParameter state() { return {}; }
inline constexpr CancelFlagParameter cancel_flag() { return {}; }
inline constexpr AppParameter app() { return {}; }
inline constexpr Required<std::string> text(std::string_view key) { return {key}; }
inline constexpr Optional<std::string> optional_text(std::string_view key) { return {key}; }
inline constexpr Required<bool> boolean(std::string_view key) { return {key}; }
inline constexpr Optional<bool> optional_boolean(std::string_view key) { return {key}; }
inline constexpr Required<std::uint32_t> uint32(std::string_view key) { return {key}; }
inline constexpr Optional<std::uint32_t> optional_uint32(std::string_view key) { return {key}; }
inline constexpr Required<std::uint64_t> uint64(std::string_view key) { return {key}; }
inline constexpr Optional<std::uint64_t> optional_uint64(std::string_view key) { return {key}; }
inline constexpr Required<std::vector<std::string>> text_list(std::string_view key) { return {key}; }
inline constexpr Required<json::Value> json_value(std::string_view key) { return {key}; }
inline constexpr Required<std::vector<json::Value>> json_list(std::string_view key) { return {key}; }
template <class T>
constexpr Required<T> argument(std::string_view key) { return {key}; }
template <class T>
constexpr Optional<T> optional_argument(std::string_view key) { return {key}; }
template <class T>
constexpr Unrepeated<T> unrepeated_argument(std::string_view key) { return {key}; }

}  // namespace vorne::commands
