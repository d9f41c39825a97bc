#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace vorne {

// An expected failure: the exact text that reaches the user or the caller.
struct Error {
  std::string text;
};

// A value of T, or the Error that prevented it.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  const T& value() const& {
    assert(ok() && "value() of a failure");
    return std::get<0>(state_);
  }
  T& value() & {
    assert(ok() && "value() of a failure");
    return std::get<0>(state_);
  }
  T&& value() && {
    assert(ok() && "value() of a failure");
    return std::get<0>(std::move(state_));
  }
  const Error& error() const {
    assert(!ok() && "error() of a success");
    return std::get<1>(state_);
  }

 private:
  std::variant<T, Error> state_;
};

// Success without a value, or an Error.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : state_(std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  const Error& error() const {
    assert(!ok() && "error() of a success");
    return std::get<1>(state_);
  }

 private:
  std::variant<std::monostate, Error> state_;
};

using Status = Result<void>;

}  // namespace vorne
