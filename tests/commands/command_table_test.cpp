/*
 * Compares the C++ command table with the list of commands the interface keeps, so the two cannot
 * drift apart unnoticed. interface_commands() reads the TypeScript source at run time and reduces
 * it with regular expressions to a map from command name to ordered keys. The first test looks up
 * each C++ entry in that map. The second pins three commands by literal keys and does not need the
 * interface's file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "commands/command_table.hpp"

namespace vorne::commands {
namespace {

// The interface's own list of commands and their argument keys, read from its source.
std::map<std::string, std::vector<std::string>> interface_commands() {
  std::ifstream in(std::string(VORNE_SOURCE_DIR) + "/ui/src/lib/commandTable.ts");
  std::stringstream text;
  text << in.rdbuf();
  const std::string source = text.str();
  // The lazy [\s\S]*? crosses line breaks and stops at the first keys list after a command name.
  // Group 1 is the name, group 2 the raw text between the brackets, which the second expression
  // then splits into keys.
  const std::regex entry(R"(command:\s*'([a-z_]+)'[\s\S]*?keys:\s*\[([^\]]*)\])");
  const std::regex key(R"('([A-Za-z0-9]+)')");
  std::map<std::string, std::vector<std::string>> commands;
  for (auto match = std::sregex_iterator(source.begin(), source.end(), entry);
       match != std::sregex_iterator(); ++match) {
    std::vector<std::string> keys;
    const std::string list = (*match)[2];
    for (auto each = std::sregex_iterator(list.begin(), list.end(), key);
         each != std::sregex_iterator(); ++each) {
      keys.push_back((*each)[1]);
    }
    commands[(*match)[1]] = keys;
  }
  return commands;
}

TEST(CommandTable, EveryCommandHasTheInterfacesNameAndKeys) {
  const auto interface = interface_commands();
  // An unreadable file or a changed layout yields an empty or short map rather than an error, so
  // this count must stop the test first. It has to change with the interface's list.
  ASSERT_EQ(interface.size(), 92u) << "the interface's list was not read whole";
  std::set<std::string_view> seen;
  for (const CommandEntry& entry : command_table()) {
    SCOPED_TRACE(std::string(entry.name));
    EXPECT_TRUE(seen.insert(entry.name).second) << "registered twice";
    const auto found = interface.find(std::string(entry.name));
    ASSERT_NE(found, interface.end()) << "the interface has no such command";
    EXPECT_EQ(std::vector<std::string>(entry.keys.begin(), entry.keys.end()), found->second);
  }
}

TEST(CommandTable, HoldsTheImportAndAssistantCommands) {
  const struct {
    const char* name;
    std::vector<std::string> keys;
  } kCases[] = {
      {"import_timetable_sessions", {"studentSetId", "sessions"}},
      {"import_timetable_batch", {"jobs", "replaceExisting"}},
      {"assistant_read", {"tool", "args"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto table = command_table();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const CommandEntry& entry) { return entry.name == c.name; });
    ASSERT_NE(found, table.end());
    EXPECT_EQ(std::vector<std::string>(found->keys.begin(), found->keys.end()), c.keys);
  }
}

}  // namespace
}  // namespace vorne::commands
