/*
 * Checks how dispatch_command turns a command name and a JSON text into a typed handler call, and
 * how the answer comes back. A private table binds three small handlers to argument readers, and
 * run() sends each case through the dispatcher with that table. The first handler echoes its
 * arguments as text, so a wrong reading or order shows up in the answer. The last test uses the
 * real command table to see cancel_generation reach the shared flag.
 */
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "commands/command_table.hpp"

namespace vorne::commands {
namespace {

// Handlers that answer what they received, so a test sees exactly how each argument was read.
Result<std::string> probe(std::string id, std::uint64_t block_index, std::uint32_t capacity,
                          std::optional<bool> is_shared, std::vector<std::string> ids) {
  // The arguments are joined with bars in parameter order, so id t1, index 1, capacity 4294967295,
  // true and the list a, b give t1|1|4294967295|true|a|b. An empty list adds nothing, and the text
  // then ends at the flag.
  std::string seen = id + "|" + std::to_string(block_index) + "|" + std::to_string(capacity) + "|";
  seen += is_shared ? (*is_shared ? "true" : "false") : "none";
  for (const std::string& each : ids) seen += "|" + each;
  return seen;
}

Result<json::Value> all_optional(std::optional<std::string> start,
                                 std::optional<std::uint64_t> day) {
  // An absent argument becomes a JSON null in its own place, so the answer keeps two elements
  // whatever was sent.
  return json::Value(json::Array{start ? json::Value(*start) : json::Value(),
                                 day ? json::Value(*day) : json::Value()});
}

Status refuse() { return Error{"Enseignant introuvable."}; }

const std::vector<CommandEntry>& probe_table() {
  // The readers are listed in the order of the handler's parameters: the first text goes to id,
  // the first uint64 to block_index. Reordering one side alone would break the binding or swap
  // values.
  static const std::vector<CommandEntry> kTable = {
      command<&probe>("probe", text("id"), uint64("blockIndex"), uint32("capacity"),
                      optional_boolean("isShared"), text_list("ids")),
      command<&all_optional>("all_optional", optional_text("start"), optional_uint64("day")),
      command<&refuse>("refuse"),
  };
  return kTable;
}

Outcome run(std::string_view name, std::string_view arguments) {
  GenerationCancelFlag flag{false};
  AppHandle app;
  // The probe handlers take no service, so the first one can stay null. The flag and the app
  // handle are locals that outlive the dispatch call below.
  const Services services{nullptr, &flag, &app};
  std::optional<Outcome> outcome = dispatch_command(probe_table(), name, arguments, services);
  // An empty optional means that the name matched no entry. It is turned into a marker text, so
  // that tests can tell it from a handler's own failure.
  return outcome ? *outcome : Outcome::failure("<not found>");
}

TEST(DispatchCommand, ReadsArgumentsInOrderAndRefusesTheFirstBadOne) {
  // Success text is JSON, so an echoed string carries its quotes, while failure text is the bare
  // message. The numbers sit on the type limits: 4294967295 is the largest 32-bit value and passes
  // as capacity, 4294967296 is refused, and 18446744073709551615 still fits the 64-bit index. With
  // capacity "x" and isShared "oui" both wrong, the message names capacity, which comes first in
  // the table.
  const struct {
    const char* name;
    const char* command;
    const char* arguments;
    bool ok;
    std::string text;
  } kCases[] = {
      {"every argument", "probe",
       R"({"id":"t1","blockIndex":1,"capacity":4294967295,"isShared":true,"ids":["a","b"]})", true,
       R"("t1|1|4294967295|true|a|b")"},
      {"optional absent and extra keys ignored", "probe",
       R"({"ids":[],"capacity":0,"blockIndex":18446744073709551615,"id":" t ","extra":1})", true,
       R"(" t |18446744073709551615|0|none")"},
      {"optional null", "probe",
       R"({"id":"t","blockIndex":0,"capacity":0,"isShared":null,"ids":[]})", true,
       R"("t|0|0|none")"},
      {"missing required key", "probe", R"({"blockIndex":1,"capacity":1,"ids":[]})", false,
       "invalid args `id` for command `probe`: command probe missing required key id"},
      {"required text given null", "probe", R"({"id":null,"blockIndex":1,"capacity":1,"ids":[]})",
       false, "invalid args `id` for command `probe`: invalid type: null, expected a string"},
      {"index with a fraction", "probe", R"({"id":"t","blockIndex":1.0,"capacity":1,"ids":[]})",
       false,
       "invalid args `blockIndex` for command `probe`: invalid type: floating point `1.0`, "
       "expected u64"},
      {"negative index", "probe", R"({"id":"t","blockIndex":-1,"capacity":1,"ids":[]})", false,
       "invalid args `blockIndex` for command `probe`: invalid value: integer `-1`, expected u64"},
      {"index as text", "probe", R"({"id":"t","blockIndex":"1","capacity":1,"ids":[]})", false,
       "invalid args `blockIndex` for command `probe`: invalid type: string \"1\", expected u64"},
      {"capacity past 32 bits", "probe",
       R"({"id":"t","blockIndex":1,"capacity":4294967296,"ids":[]})", false,
       "invalid args `capacity` for command `probe`: invalid value: integer `4294967296`, expected "
       "u32"},
      {"two bad arguments: the first in order is named", "probe",
       R"({"id":"t","blockIndex":1,"capacity":"x","isShared":"oui","ids":[]})", false,
       "invalid args `capacity` for command `probe`: invalid type: string \"x\", expected u32"},
      {"wrong optional type", "probe",
       R"({"id":"t","blockIndex":1,"capacity":1,"isShared":1,"ids":[]})", false,
       "invalid args `isShared` for command `probe`: invalid type: integer `1`, expected a "
       "boolean"},
      {"list holding a number", "probe", R"({"id":"t","blockIndex":1,"capacity":1,"ids":["a",2]})",
       false,
       "invalid args `ids` for command `probe`: invalid type: integer `2`, expected a string"},
      {"keys are matched exactly", "probe", R"({"Id":"t","block_index":1,"capacity":1,"ids":[]})",
       false, "invalid args `id` for command `probe`: command probe missing required key id"},
      {"arguments that are not an object", "probe", R"(["t",1,1,null,[]])", false,
       "invalid args `id` for command `probe`: command probe missing required key id"},
      {"empty object, all optional", "all_optional", "{}", true, "[null,null]"},
      {"not even JSON, all optional", "all_optional", "???", true, "[null,null]"},
      {"handler refusal passes unchanged", "refuse", "{}", false, "Enseignant introuvable."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = run(c.command, c.arguments);
    EXPECT_EQ(outcome.ok, c.ok);
    EXPECT_EQ(outcome.text, c.text);
  }
}

TEST(DispatchCommand, MatchesNamesByteForByte) {
  // These names differ from probe by case, by a space at either end, or by length, so any
  // trimming, case folding or prefix match would find an entry and fail here.
  for (const char* name : {"Probe", "probe ", " probe", "", "prob"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(run(name, "{}").text, "<not found>");
  }
}

TEST(DispatchCommand, KnowsEachCommandsKeysInOrder) {
  // Keys come out in the order the readers were given, which is what lets the table be compared
  // with the interface's ordered lists.
  EXPECT_EQ(probe_table()[0].keys,
            (std::vector<std::string_view>{"id", "blockIndex", "capacity", "isShared", "ids"}));
  EXPECT_TRUE(probe_table()[2].keys.empty());
}

TEST(CancelGeneration, SetsTheFlagAndAnswersNull) {
  GenerationCancelFlag flag{false};
  AppHandle app;
  const Services services{nullptr, &flag, &app};
  const auto outcome = dispatch_command(command_table(), "cancel_generation", "{}", services);
  ASSERT_TRUE(outcome);
  EXPECT_TRUE(outcome->ok);
  EXPECT_EQ(outcome->text, "null");
  // The answer alone would not prove the cancel: the flag handed over through the services must
  // itself have changed, since that is what a running generation watches.
  EXPECT_TRUE(flag.load());
}

}  // namespace
}  // namespace vorne::commands
