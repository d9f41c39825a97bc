/*
 * Starts real programs through ChildProcess and checks what they receive, what they send back and
 * how they end. Most tests go through run, which starts a child and lets finish collect both
 * streams and the exit; the tests that need an environment or a running child call start
 * themselves. The rest checks that a PrivateFolder lives exactly as long as its owner, and that
 * repair_utf8 turns broken bytes into valid text. The child tests need a Unix system with sh, ps
 * and /proc.
 */
#include "platform/child_process.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/encoding.hpp"
#include "platform/private_folder.hpp"
#include "process_watch.hpp"

namespace vorne::platform {
namespace {

struct Finished {
  std::string output;
  std::string error;
  ChildExit exit;
};

// Reads both streams to their end and reaps the child.
Finished finish(ChildProcess& child) {
  Finished finished;
  std::optional<ChildExit> exit;
  // All three conditions are needed: a child can exit with bytes still waiting in a pipe, and it
  // can close its streams before it exits. There is no time limit, so a child that never ends
  // holds the test.
  while (!exit || child.stream_open(ChildStream::Output) || child.stream_open(ChildStream::Error)) {
    // Both streams are served in the same loop. Draining one to its end first could leave the
    // child blocked on a full pipe for the other.
    child.read_output(std::chrono::milliseconds(200),
                      [&](ChildStream stream, std::string_view bytes) {
                        (stream == ChildStream::Output ? finished.output : finished.error) += bytes;
                      });
    // Once the exit is known it is kept and the child is not reaped again, while reading may go
    // on.
    if (!exit) exit = child.try_reap();
  }
  finished.exit = *exit;
  return finished;
}

Finished run(const std::vector<std::string>& arguments) {
  Result<ChildProcess> child = ChildProcess::start(arguments);
  // The streamed message is evaluated only if the check fails, so error() is not called on a child
  // that started.
  EXPECT_TRUE(child.ok()) << child.error().text;
  return finish(child.value());
}

// printf reuses its format for each remaining argument, so one bar closes each argument: splitting
// at spaces would give "deux|mots|". A shell would also have expanded $HOME and the star, and run
// the echo.
TEST(ChildProcess, PassesEachArgumentAsItIsWithoutAShell) {
  const Finished finished =
      run({"printf", "%s|", "deux mots", "$HOME", "; echo piège", "'\"", "*"});
  EXPECT_EQ(finished.output, "deux mots|$HOME|; echo piège|'\"|*|");
  EXPECT_EQ(finished.exit, (ChildExit{ChildExit::Kind::Exited, 0}));
}

TEST(ChildProcess, GetsThisEnvironmentWithTheVariablesItIsGiven) {
  ASSERT_EQ(::setenv("VORNE_CHILD_KEPT", "gardée", 1), 0);
  ASSERT_EQ(::setenv("VORNE_CHILD_REPLACED", "ancienne", 1), 0);
  ASSERT_EQ(::setenv("VORNE_CHILD_REPLACED_TOO", "voisine", 1), 0);
  // The final grep counts the entries named exactly VORNE_CHILD_REPLACED. An old entry left beside
  // the new one would make it 2.
  Result<ChildProcess> child =
      ChildProcess::start({"sh", "-c",
                           "printf '%s|' \"$VORNE_CHILD_KEPT\" \"$VORNE_CHILD_REPLACED\" "
                           "\"$VORNE_CHILD_REPLACED_TOO\" \"$VORNE_CHILD_ADDED\"; "
                           "env | grep -c '^VORNE_CHILD_REPLACED='"},
                          {{"VORNE_CHILD_REPLACED", "nouvelle"}, {"VORNE_CHILD_ADDED", "a b=c"}});
  ::unsetenv("VORNE_CHILD_KEPT");
  ::unsetenv("VORNE_CHILD_REPLACED");
  ::unsetenv("VORNE_CHILD_REPLACED_TOO");
  // Checked after the unsetenv calls, so that a failed start does not leave the variables set for
  // later tests.
  ASSERT_TRUE(child.ok()) << child.error().text;
  // A name that only begins like a given one is not replaced; a replaced name appears once.
  EXPECT_EQ(finish(child.value()).output, "gardée|nouvelle|voisine|a b=c|1\n");
  // The added variable must reach the child without entering the environment of this process.
  EXPECT_EQ(std::getenv("VORNE_CHILD_ADDED"), nullptr);
}

TEST(ChildProcess, GetsNullInputItsOwnGroupAndOnlyTheStandardStreams) {
  // A descriptor of ours without close-on-exec must not reach the child.
  const int leaked = ::open("/dev/null", O_RDONLY);
  // Rules out a failed open, which gives -1, and a descriptor from 0 to 2, which the child would
  // rightly have.
  ASSERT_GE(leaked, 3);
  // cat prints nothing and ends at once if the input is /dev/null, so "group" is the first word of
  // the output. $$ is the shell's own process id, compared below with its group id.
  const Finished finished = run({"sh", "-c",
                                 "cat; echo \"group $(ps -o pgid= -p $$ | tr -d ' ') $$\"; "
                                 "ls /proc/self/fd | sort -n | tr '\\n' ' '; echo err >&2; exit 7"});
  ::close(leaked);
  std::istringstream lines(finished.output);
  std::string word;
  std::string group;
  std::string pid;
  lines >> word >> group >> pid;
  EXPECT_EQ(word, "group");
  EXPECT_EQ(group, pid) << "the child leads its own process group";
  std::string descriptors;
  // std::ws skips the newline left after the pid; without it getline would return an empty line.
  std::getline(lines >> std::ws, descriptors);
  // ls lists its own descriptors: the shell's own list could catch the pipe to sort before the
  // shell closes its end. 3 is the folder ls is reading.
  EXPECT_EQ(descriptors, "0 1 2 3 ") << "only the three standard streams";
  EXPECT_EQ(finished.error, "err\n");
  EXPECT_EQ(finished.exit, (ChildExit{ChildExit::Kind::Exited, 7}));
}

// The signal is reported as itself, not as an exit code in the shell style, which would be 128 +
// 15 = 143.
TEST(ChildProcess, ReportsTheSignalThatEndedIt) {
  const Finished finished = run({"sh", "-c", "kill -TERM $$"});
  EXPECT_EQ(finished.exit, (ChildExit{ChildExit::Kind::Signalled, SIGTERM}));
}

// A program that cannot be executed must fail in start itself, not show up later as a child with
// an odd exit code.
TEST(ChildProcess, AProgramThatCannotStartIsAFailure) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    const char* text;
  } kCases[] = {
      {"missing", {"/nulle-part/vorne-solver"}, "Fichier ou dossier introuvable (os error 2)"},
      {"not in PATH", {"vorne-programme-absent"}, "Fichier ou dossier introuvable (os error 2)"},
      {"a folder", {"/tmp"}, "Accès refusé (os error 13)"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Result<ChildProcess> child = ChildProcess::start(c.arguments);
    ASSERT_FALSE(child.ok());
    EXPECT_EQ(child.error().text, c.text);
  }
}

// Signal 0 delivers nothing and only checks the process. An ended process that nobody has reaped
// still counts as existing, so false for our own child also shows it was reaped.
bool process_exists(pid_t pid) { return ::kill(pid, 0) == 0; }

TEST(ChildProcess, LettingGoKillsTheWholeGroup) {
  pid_t leader = 0;
  pid_t grandchild = 0;
  {
    // The shell prints the id of its background sleep, then exec turns the shell itself into a
    // second sleep under the same process id. Both would outlast the test by far if left alone.
    Result<ChildProcess> child =
        ChildProcess::start({"sh", "-c", "sleep 600 & echo $!; exec sleep 600"});
    ASSERT_TRUE(child.ok()) << child.error().text;
    leader = child.value().id();
    std::string output;
    // The id may arrive in pieces, so it is parsed only once its newline is there.
    while (output.find('\n') == std::string::npos) {
      child.value().read_output(std::chrono::milliseconds(200),
                                [&](ChildStream, std::string_view bytes) { output += bytes; });
    }
    grandchild = std::stoi(output);
    // Makes sure the leader is still running, so that its end can be put down to leaving this
    // block.
    EXPECT_FALSE(child.value().try_reap().has_value()) << "still running";
  }
  EXPECT_FALSE(process_exists(leader)) << "reaped";
  // The grandchild is not ours to reap and may linger briefly after the kill, so its end is
  // awaited instead of checked once.
  EXPECT_TRUE(testing::process_ends(grandchild)) << "killed with its group";
}

TEST(PrivateFolder, IsPrivateUniqueAndGoneWithItsObject) {
  std::filesystem::path first_path;
  {
    Result<PrivateFolder> first = PrivateFolder::create("vorne-test-");
    Result<PrivateFolder> second = PrivateFolder::create("vorne-test-");
    ASSERT_TRUE(first.ok() && second.ok());
    first_path = first.value().path();
    EXPECT_NE(first_path, second.value().path());
    EXPECT_TRUE(first_path.filename().string().starts_with("vorne-test-"));
    EXPECT_EQ(first_path.parent_path(), std::filesystem::temp_directory_path());
    struct stat info {};
    ASSERT_EQ(::stat(first_path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Content in a subfolder means that removal has to be recursive.
    std::filesystem::create_directories(first_path / "dedans");
    std::ofstream(first_path / "dedans" / "fichier") << "x";
    // Both objects are destroyed at the end of the block, but the folder now belongs to this one;
    // the emptied one must not delete it early.
    PrivateFolder moved = std::move(first).value();
    EXPECT_TRUE(std::filesystem::exists(first_path)) << "moving keeps it";
  }
  EXPECT_FALSE(std::filesystem::exists(first_path));
}

// EF BF BD is U+FFFD, the replacement character. One is put in for each bad byte, not for each bad
// sequence: the three bytes of the surrogate give three.
TEST(RepairUtf8, ReplacesEachInvalidByte) {
  const struct {
    const char* name;
    // The literals with a stray byte are split before "b" because a hex escape takes every hex
    // digit that follows: "\xFFb" would be one escape.
    std::string bytes;
    std::string text;
  } kCases[] = {
      {"valid text stays", "d\xC3\xA9j\xC3\xA0 \xF0\x9F\x98\x80",
       "d\xC3\xA9j\xC3\xA0 \xF0\x9F\x98\x80"},
      {"a stray byte",
       "a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"a cut sequence at the end", "fin \xC3", "fin \xEF\xBF\xBD"},
      {"an overlong form", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"a surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(repair_utf8(c.bytes), c.text);
    EXPECT_TRUE(is_valid_utf8(repair_utf8(c.bytes)));
  }
}

}  // namespace
}  // namespace vorne::platform
