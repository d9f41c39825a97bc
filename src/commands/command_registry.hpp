#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vorne::commands {

// How a handler talks back while it runs: events to the interface (name, compact JSON payload).
using EventSink = std::function<void(std::string_view event, std::string_view payload)>;

// A command's answer: the compact JSON text of its result, or its error text.
struct Outcome {
  bool ok = false;
  std::string text;

  static Outcome success(std::string json) { return {true, std::move(json)}; }
  static Outcome failure(std::string message) { return {false, std::move(message)}; }
};

// A handler gets the command's JSON argument text, already checked to be a JSON object.
using Handler = std::function<Outcome(std::string_view arguments, const EventSink& events)>;

// Commands by name, matched byte for byte.
class CommandRegistry {
 public:
  void add(std::string name, Handler handler);
  // No value when no command has that name.
  std::optional<Outcome> dispatch(std::string_view name, std::string_view arguments,
                                  const EventSink& events) const;

 private:
  std::map<std::string, Handler, std::less<>> handlers_;
};

}  // namespace vorne::commands
