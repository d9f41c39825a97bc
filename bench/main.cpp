// vorne-bench: the measuring commands, or the micro-benchmarks when no command is named.

#include <benchmark/benchmark.h>

#include <array>
#include <string_view>
#include <utility>

#include "bench/model_command.hpp"
#include "bench/subcommands.hpp"
#include "platform/memory.hpp"

namespace {

using Subcommand = int (*)(int argc, char** argv);

constexpr std::array<std::pair<std::string_view, Subcommand>, 8> kSubcommands{{
    {"edit", vorne::bench::run_edit_command},
    {"exact", vorne::bench::run_exact_command},
    {"generate", vorne::bench::run_generate_command},
    {"model", vorne::bench::run_model_command},
    {"precheck", vorne::bench::run_precheck_command},
    {"records", vorne::bench::run_records_command},
    {"school", vorne::bench::run_school_command},
    {"surveillance", vorne::bench::run_surveillance_command},
}};

}  // namespace

int main(int argc, char** argv) {
  // As the application does, so that the measuring commands see its allocator.
  vorne::platform::keep_freed_memory_for_reuse();
  if (argc > 1) {
    for (const auto& [name, run] : kSubcommands) {
      if (argv[1] == name) return run(argc, argv);
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
