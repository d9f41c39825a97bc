/*
 * Gives tests handlers with predictable results: echoed JSON, numbered events, a blocked call, a
 * refusal and an exception. The handlers share no state except one gate, which links the waiting
 * call to the releasing one. A release that comes first is remembered, so the next wait returns at
 * once.
 */
#include "commands/diagnostic_commands.hpp"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace vorne::commands {

namespace {

// A gate that `test_wait` waits behind until `test_release` opens it, so a test can show that a
// second call is answered while a first is still running.
struct Gate {
  std::mutex mutex;
  std::condition_variable opened;
  bool open = false;
};

Gate& gate() {
  // Built on first use, which C++ makes thread-safe, so either handler may get here first.
  static Gate instance;
  return instance;
}

}  // namespace

void add_diagnostic_commands(CommandRegistry& registry) {
  registry.add("test_echo", [](std::string_view arguments, const EventSink&) {
    return Outcome::success(nlohmann::json::parse(arguments).dump());
  });
  registry.add("test_emit", [](std::string_view arguments, const EventSink& events) {
    const auto parsed = nlohmann::json::parse(arguments);
    // A missing count means one event, and zero or less means none; `{"count":2}` emits steps 1
    // and 2 before the answer.
    const int count = parsed.value("count", 1);
    for (int step = 1; step <= count; ++step) {
      events("generation-progress", nlohmann::json{{"step", step}, {"total", count}}.dump());
    }
    return Outcome::success("null");
  });
  registry.add("test_wait", [](std::string_view, const EventSink&) {
    Gate& g = gate();
    std::unique_lock lock(g.mutex);
    // Waiting gives up the mutex, so `test_release` can take it; the predicate ignores spurious
    // wakeups.
    const bool released = g.opened.wait_for(lock, std::chrono::seconds(30), [&] { return g.open; });
    // Closed again even after a timeout, so one release lets a single waiter through although
    // `notify_all` wakes them all.
    g.open = false;
    return released ? Outcome::success("\"released\"") : Outcome::failure("never released");
  });
  registry.add("test_release", [](std::string_view, const EventSink&) {
    Gate& g = gate();
    {
      std::lock_guard lock(g.mutex);
      g.open = true;
    }
    g.opened.notify_all();
    return Outcome::success("null");
  });
  registry.add("test_fail", [](std::string_view, const EventSink&) {
    return Outcome::failure("Échec volontaire de la commande de test.");
  });
  registry.add("test_throw", [](std::string_view, const EventSink&) -> Outcome {
    throw std::runtime_error("exception volontaire de la commande de test");
  });
}

}  // namespace vorne::commands
