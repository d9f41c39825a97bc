/*
 * Passes a named command to the invoker and turns whatever comes of it into an Answer, while the
 * events it emits go to the bus.
 */
#include "host/bridge.hpp"

#include <cstdio>
#include <exception>

namespace vorne::host {

Answer Bridge::call(std::string_view command, std::string_view arguments) noexcept {
  try {
    const EmitFunction emit = [this](std::string_view event, std::string_view payload) {
      events_.emit(event, payload);
    };
    std::optional<Answer> answer = invoker_(command, arguments, emit);
    if (!answer) return {false, "Command " + std::string(command) + " not found"};
    return std::move(*answer);
  } catch (const std::exception& error) {
    // The length is passed along because a string_view need not end with a null character.
    std::fprintf(stderr, "vorne: command %.*s failed: %s\n", static_cast<int>(command.size()),
                 command.data(), error.what());
    return {false, error.what()};
  } catch (...) {
    std::fprintf(stderr, "vorne: command %.*s failed\n", static_cast<int>(command.size()),
                 command.data());
    return {false, "Erreur interne inattendue."};
  }
}

}  // namespace vorne::host
