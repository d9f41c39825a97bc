/*
 * Checks that a command sent over the bridge comes back as one answer, whether its handler
 * succeeds, refuses, throws or does not know it, and that events emitted by a handler reach the
 * listeners. The bridge tests share one scripted handler that picks its behaviour by command name.
 * The last test covers the runner that carries out calls and waits for them when it is destroyed.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "host/bridge.hpp"
#include "host/call_runner.hpp"

namespace vorne::host {
namespace {

Bridge make_bridge() {
  return Bridge([](std::string_view name, std::string_view arguments,
                   const EmitFunction& emit) -> std::optional<Answer> {
    if (name == "echo") return Answer{true, std::string(arguments)};
    if (name == "refuse") return Answer{false, "Refusé."};
    if (name == "throw") throw std::runtime_error("panne du disque");
    if (name == "throw_other") throw 42;
    if (name == "emit") {
      emit("generation-progress", R"({"step":1})");
      emit("generation-progress", "");
      return Answer{true, "null"};
    }
    // No answer means an unknown command, which the bridge turns into "Command ... not found".
    return std::nullopt;
  });
}

TEST(Bridge, AnswersEveryCallExactlyOnce) {
  // Names match exactly, so another case or a trailing space is unknown. A standard exception
  // gives its own text, and anything else thrown gives a general one.
  Bridge bridge = make_bridge();
  const struct {
    const char* command;
    bool ok;
    const char* text;
  } kCases[] = {
      {"echo", true, R"({"a":1})"},
      {"refuse", false, "Refusé."},
      {"throw", false, "panne du disque"},
      {"throw_other", false, "Erreur interne inattendue."},
      {"Echo", false, "Command Echo not found"},
      {"echo ", false, "Command echo  not found"},
      {"", false, "Command  not found"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.command);
    const Answer answer = bridge.call(c.command, R"({"a":1})");
    EXPECT_EQ(answer.ok, c.ok);
    EXPECT_EQ(answer.text, c.text);
  }
}

TEST(Bridge, HandlerEventsReachListenersInOrder) {
  Bridge bridge = make_bridge();
  std::vector<std::string> seen;
  const auto id = bridge.events().listen(
      [&](const std::string& event, const std::string& payload) { seen.push_back(event + payload); });
  EXPECT_TRUE(bridge.call("emit", "{}").ok);
  bridge.events().unlisten(id);
  EXPECT_TRUE(bridge.call("emit", "{}").ok);
  // Two entries, not four: the second call came after unlisten. The empty payload arrives as null.
  EXPECT_EQ(seen, (std::vector<std::string>{R"(generation-progress{"step":1})",
                                            "generation-progressnull"}));
}

TEST(CallRunner, JoinsEveryCallBeforeItGoes) {
  // Declared outside the block so that it outlives the runner, whose destructor must wait for all
  // 50 calls.
  std::atomic<int> finished = 0;
  {
    CallRunner runner;
    for (int call = 0; call < 50; ++call) runner.run([&] { finished.fetch_add(1); });
  }
  EXPECT_EQ(finished.load(), 50);
}

}  // namespace
}  // namespace vorne::host
