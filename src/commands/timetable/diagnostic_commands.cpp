// Commands that exist only for the automated tests of the host and its transports (enabled by
// `vorne --serve --test-commands`): echo a value, emit events, wait until released, fail, throw.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "commands/command_table.hpp"

namespace vorne::commands {

namespace {

// A gate that test_wait waits behind until test_release opens it, so a test can show that a
// second call is answered while a first is still running.
struct Gate {
  std::mutex mutex;
  std::condition_variable opened;
  bool open = false;
};

Gate& gate() {
  static Gate instance;
  return instance;
}

Result<json::Value> test_echo(json::Value value) { return value; }

Status test_emit(AppHandle* app, std::optional<std::uint32_t> count) {
  const std::uint32_t total = count.value_or(1);
  for (std::uint32_t step = 1; step <= total; ++step) {
    app->emit("generation-progress", "{\"step\":" + std::to_string(step) +
                                         ",\"total\":" + std::to_string(total) + "}");
  }
  return {};
}

Result<std::string> test_wait() {
  Gate& g = gate();
  std::unique_lock lock(g.mutex);
  if (!g.opened.wait_for(lock, std::chrono::seconds(30), [&] { return g.open; })) {
    return Error{"never released"};
  }
  g.open = false;
  return std::string("released");
}

Status test_release() {
  Gate& g = gate();
  {
    std::lock_guard lock(g.mutex);
    g.open = true;
  }
  g.opened.notify_all();
  return {};
}

Status test_fail() { return Error{"Échec volontaire de la commande de test."}; }

Status test_throw() { throw std::runtime_error("exception volontaire de la commande de test"); }

}  // namespace

std::span<const CommandEntry> diagnostic_command_table() {
  static const std::vector<CommandEntry> kCommands = {
      command<&test_echo>("test_echo", json_value("value")),
      command<&test_emit>("test_emit", app(), optional_uint32("count")),
      command<&test_wait>("test_wait"),
      command<&test_release>("test_release"),
      command<&test_fail>("test_fail"),
      command<&test_throw>("test_throw"),
  };
  return kCommands;
}

}  // namespace vorne::commands
