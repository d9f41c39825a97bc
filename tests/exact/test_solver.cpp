// A stand-in for the exact solver, built with the tests. It speaks the exchange (problem path,
// result path, limit; progress lines; the result file) and does what the test that placed it
// asks, through files beside the path it was started by:
//   test-solver-script.json  how to behave (TestSolverScript below); absent: the plain answer
//   test-solver-stdout       bytes written to standard output, as they are
//   test-solver-stderr       bytes written to standard error, as they are
//   test-solver-result       the answer's bytes, for the answer "file"
// Under a script it also leaves, in the same folder, what a test checks afterwards:
//   test-solver-arguments    its arguments, one per line; test-solver-problem.json, a copy of
//   the problem; test-solver-pids, its process id and its child's; test-solver-rewrites, how
//   many times it wrote its answer again; test-solver-polishing, the value of the polish's
//   variable in its environment, when it is set.
// Without a script it answers every session that has a hint at that hint, in its first room, so
// that the benchmark can run the exact mode from end to end.

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "exact/exact.hpp"
#include "exchange/solver_problem.hpp"
#include "model/codec/record.hpp"
#include "platform/platform.hpp"

namespace {

struct TestSolverScript {
  std::string answer = "hints";      // "hints", "file" (test-solver-result) or "none"
  bool answer_on_terminate = false;  // the answer is written only when SIGTERM arrives
  bool half_answer = false;          // only the first half of the answer's bytes are written
  bool wait = false;                 // after its output, waits until it is stopped
  // Before it waits: the answer written again so many times, one every so many milliseconds,
  // each with a progress line, as a solver finding better weeks does (unless stopped first).
  std::uint32_t rewrites = 0;
  std::uint32_t rewrite_every_ms = 0;
  bool rewrite_same = false;  // the same bytes each time, not another week
  bool ignore_terminate = false;
  bool spawn_child = false;             // a child of its own, which ignores SIGTERM and never ends
  bool close_output = false;            // closes both output streams before it waits
  std::uint64_t flood_line_bytes = 0;   // one line this long on standard output, first
  std::uint64_t flood_error_bytes = 0;  // so many bytes on standard error, before its text
  std::vector<std::string> notes;
  std::uint32_t exit_code = 0;
};

}  // namespace

namespace vorne::model {
// clang-format off
template <>
inline constexpr auto record_of<TestSolverScript> = record("TestSolverScript",
    field("answer", &TestSolverScript::answer, defaulted),
    field("answer_on_terminate", &TestSolverScript::answer_on_terminate, defaulted),
    field("half_answer", &TestSolverScript::half_answer, defaulted),
    field("wait", &TestSolverScript::wait, defaulted),
    field("rewrites", &TestSolverScript::rewrites, defaulted),
    field("rewrite_every_ms", &TestSolverScript::rewrite_every_ms, defaulted),
    field("rewrite_same", &TestSolverScript::rewrite_same, defaulted),
    field("ignore_terminate", &TestSolverScript::ignore_terminate, defaulted),
    field("spawn_child", &TestSolverScript::spawn_child, defaulted),
    field("close_output", &TestSolverScript::close_output, defaulted),
    field("flood_line_bytes", &TestSolverScript::flood_line_bytes, defaulted),
    field("flood_error_bytes", &TestSolverScript::flood_error_bytes, defaulted),
    field("notes", &TestSolverScript::notes, defaulted),
    field("exit_code", &TestSolverScript::exit_code, defaulted));
// clang-format on
}  // namespace vorne::model

namespace {

using namespace vorne;

volatile std::sig_atomic_t terminated = 0;

void on_terminate(int) { terminated = 1; }

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void write_repeated(int fd, char byte, std::uint64_t count) {
  const std::string chunk(64 * 1024, byte);
  while (count > 0) {
    const std::uint64_t now = std::min<std::uint64_t>(count, chunk.size());
    write_all(fd, std::string_view(chunk).substr(0, now));
    count -= now;
  }
}

std::string read_or_empty(const std::filesystem::path& path) {
  Result<std::string> read = platform::read_file(path);
  return read.ok() ? read.value() : std::string();
}

// Every session that has a hint at its hint, with its first room (own, else pooled).
std::string hint_answer(const std::string& problem_text, const std::vector<std::string>& notes) {
  Result<exchange::Problem> problem = model::read_json<exchange::Problem>(problem_text);
  exact::SolverOutput output;
  output.notes = notes;
  if (!problem.ok()) {
    output.notes.push_back(problem.error().text);
    return model::to_compact_json(output);
  }
  const auto& sessions = problem.value().sessions;
  for (std::uint64_t index = 0; index < sessions.size(); ++index) {
    const exchange::Session& session = sessions[index];
    if (!session.hint) continue;
    std::optional<std::uint64_t> room;
    if (!session.rooms.empty()) {
      room = session.rooms[0];
    } else if (!session.optional_rooms.empty()) {
      room = session.optional_rooms[0];
    }
    output.placements.push_back({index, session.hint->day, session.hint->period, room});
  }
  return model::to_compact_json(output);
}

// `spaces` after the answer make a rewrite another text, as a better week is.
void write_answer(const TestSolverScript& script, const std::filesystem::path& folder,
                  const std::string& problem_text, const std::filesystem::path& result_path,
                  std::uint32_t spaces = 0) {
  if (script.answer == "none") return;
  std::string bytes = script.answer == "file" ? read_or_empty(folder / "test-solver-result")
                                              : hint_answer(problem_text, script.notes);
  bytes.append(spaces, ' ');
  if (script.half_answer) bytes.resize(bytes.size() / 2);
  std::FILE* file = std::fopen(result_path.c_str(), "wb");
  if (file == nullptr) return;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// Waits so many milliseconds with SIGTERM still blocked; whether it arrived meanwhile.
bool terminated_within(const sigset_t& terminate_only, std::uint32_t milliseconds) {
  timespec timeout{static_cast<time_t>(milliseconds / 1000),
                   static_cast<long>(milliseconds % 1000) * 1'000'000};
  return ::sigtimedwait(&terminate_only, nullptr, &timeout) == SIGTERM;
}

void rewrite_answer(const TestSolverScript& script, const std::filesystem::path& folder,
                    const std::string& problem_text, const std::filesystem::path& result_path,
                    const sigset_t& terminate_only) {
  for (std::uint32_t done = 1; done <= script.rewrites; ++done) {
    if (terminated_within(terminate_only, script.rewrite_every_ms)) {
      terminated = 1;
      return;
    }
    write_answer(script, folder, problem_text, result_path, script.rewrite_same ? 0 : done);
    write_all(1, R"({"type":"progress","phase":2,"placed":0,"total":0,"elapsed":0})"
                 "\n");
    static_cast<void>(platform::write_file(folder / "test-solver-rewrites", std::to_string(done)));
  }
}

[[noreturn]] void child_that_stays() {
  std::signal(SIGTERM, SIG_IGN);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  for (;;) ::pause();
}

void record(const std::filesystem::path& folder, int argc, char** argv, pid_t child,
            const std::string& problem_text) {
  std::string arguments;
  for (int index = 1; index < argc; ++index) arguments += std::string(argv[index]) + "\n";
  static_cast<void>(platform::write_file(folder / "test-solver-arguments", arguments));
  static_cast<void>(platform::write_file(folder / "test-solver-problem.json", problem_text));
  static_cast<void>(platform::write_file(folder / "test-solver-pids",
                                         std::to_string(::getpid()) + " " + std::to_string(child)));
  if (const char* polishing = std::getenv(exchange::kSolverPolishingVariable)) {
    static_cast<void>(platform::write_file(folder / "test-solver-polishing", polishing));
  }
}

}  // namespace

int main(int argc, char** argv) {
  // SIGTERM waits, blocked, until the solver is ready for it, so none is missed or kills it
  // before it has set itself up.
  sigset_t terminate_only;
  sigemptyset(&terminate_only);
  sigaddset(&terminate_only, SIGTERM);
  sigset_t unblocked;
  ::sigprocmask(SIG_BLOCK, &terminate_only, &unblocked);
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s PROBLEM RESULT SECONDS\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[0]).parent_path();
  const std::string problem_text = read_or_empty(argv[1]);
  const std::filesystem::path script_path = folder / "test-solver-script.json";
  const bool scripted = std::filesystem::exists(script_path);
  TestSolverScript script;
  if (scripted) {
    Result<TestSolverScript> read = model::read_json<TestSolverScript>(read_or_empty(script_path));
    if (!read.ok()) {
      std::fprintf(stderr, "test solver script: %s\n", read.error().text.c_str());
      return 2;
    }
    script = read.value();
  }
  std::signal(SIGTERM, script.ignore_terminate ? SIG_IGN : on_terminate);
  pid_t child = 0;
  if (script.spawn_child) {
    child = ::fork();
    if (child == 0) child_that_stays();
  }
  if (scripted) record(folder, argc, argv, child, problem_text);

  if (script.flood_line_bytes > 0) {
    write_repeated(1, 'x', script.flood_line_bytes);
    write_all(1, "\n");
  }
  if (scripted) {
    write_all(1, read_or_empty(folder / "test-solver-stdout"));
  } else {
    write_all(1, R"({"type":"progress","phase":0,"placed":0,"total":0,"elapsed":0})"
                 "\n");
  }
  write_repeated(2, 'e', script.flood_error_bytes);
  write_all(2, read_or_empty(folder / "test-solver-stderr"));
  if (!script.answer_on_terminate) write_answer(script, folder, problem_text, argv[2]);
  if (script.close_output) {
    ::close(1);
    ::close(2);
  }
  rewrite_answer(script, folder, problem_text, argv[2], terminate_only);
  if (script.wait) {
    while (terminated == 0) ::sigsuspend(&unblocked);
    if (script.answer_on_terminate) write_answer(script, folder, problem_text, argv[2]);
  }
  return static_cast<int>(script.exit_code);
}
