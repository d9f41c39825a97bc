#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "commands/outcome.hpp"
#include "commands/parameters.hpp"

namespace vorne::commands {

// One command: its name, its argument keys in order, and the entry that reads its parameters,
// calls its handler and writes the answer.
struct CommandEntry {
  std::string_view name;
  std::vector<std::string_view> keys;
  std::function<Outcome(const Call&)> run;
};

namespace detail {

template <class T>
struct ResultValue;
template <class T>
struct ResultValue<Result<T>> {
  using type = T;
};

template <class Parameter>
using ParameterValue =
    typename ResultValue<decltype(std::declval<const Parameter&>().read(std::declval<const Call&>()))>::type;

template <class T>
std::string answer_text(const T& value) {
  if constexpr (std::is_same_v<T, json::Value>) {
    return json::write_compact(value);
  } else {
    return model::to_compact_json(value);
  }
}

// Reads the parameters in order and stops at the first that cannot be read.
template <class... Parameters, std::size_t... I>
std::optional<Error> read_all(const Call& call, const std::tuple<Parameters...>& parameters,
                              std::tuple<std::optional<ParameterValue<Parameters>>...>& values,
                              std::index_sequence<I...>) {
  std::optional<Error> failure;
  [[maybe_unused]] const auto read_one = [&](const auto& parameter, auto& slot) {
    auto read = parameter.read(call);
    if (!read.ok()) {
      failure = read.error();
      return false;
    }
    slot.emplace(std::move(read).value());
    return true;
  };
  static_cast<void>((read_one(std::get<I>(parameters), std::get<I>(values)) && ...));
  return failure;
}

}  // namespace detail

// Declares a command whose handler takes the parameters' values in the order listed.
//   command<&move_block>("move_block", state(), text("activityId"), uint64("blockIndex"))
template <auto Handler, class... Parameters>
CommandEntry command(std::string_view name, Parameters... parameters) {
  std::vector<std::string_view> keys;
  (
      [&] {
        if (!parameters.key.empty()) keys.push_back(parameters.key);
      }(),
      ...);
  auto run = [parameters = std::make_tuple(parameters...)](const Call& call) -> Outcome {
    std::tuple<std::optional<detail::ParameterValue<Parameters>>...> values;
    constexpr auto indices = std::index_sequence_for<Parameters...>{};
    if (auto failure = detail::read_all(call, parameters, values, indices)) {
      return Outcome::failure(std::move(failure->text));
    }
    auto result = [&]<std::size_t... I>(std::index_sequence<I...>) {
      return Handler(std::move(*std::get<I>(values))...);
    }(indices);
    if (!result.ok()) return Outcome::failure(result.error().text);
    if constexpr (std::is_same_v<decltype(result), Status>) {
      return Outcome::success("null");
    } else {
      return Outcome::success(detail::answer_text(result.value()));
    }
  };
  return {name, std::move(keys), std::move(run)};
}

}  // namespace vorne::commands
