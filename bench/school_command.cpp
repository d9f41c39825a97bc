/*
 * Makes a synthetic school from a name and a seed, writes it as a project file and prints its
 * sizes on one line. The exit code is 2 for a missing name or a school that cannot be made, and 1
 * when the file cannot be written.
 */
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bench/subcommands.hpp"
#include "bench/synthetic_school.hpp"

namespace vorne::bench {

int run_school_command(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: vorne-bench school NAME [--seed N] [--out FILE] [--timetable]\n");
    return 2;
  }
  std::uint64_t seed = 1;
  std::string out = std::string(argv[2]) + ".tmxapp.json";
  bool with_timetable = false;
  // `--timetable` stands alone while the others consume the next argument, so the index moves by
  // one and `++index` skips the value. Unknown words are passed over.
  for (int index = 3; index < argc; ++index) {
    const std::string_view option = argv[index];
    if (option == "--timetable") {
      with_timetable = true;
    } else if (option == "--seed" && index + 1 < argc) {
      seed = std::strtoull(argv[++index], nullptr, 10);
    } else if (option == "--out" && index + 1 < argc) {
      out = argv[++index];
    }
  }
  const Result<SyntheticSchool> school = try_make_school(argv[2], seed);
  if (!school.ok()) {
    std::fprintf(stderr, "%s\n", school.error().text.c_str());
    return 2;
  }
  model::Institution project = school.value().project;
  if (with_timetable) project.last_generation = planted_timetable(school.value());
  if (const Status written = write_school_file(project, out); !written.ok()) {
    std::fprintf(stderr, "%s\n", written.error().text.c_str());
    return 1;
  }
  // `sessions` counts the planted sessions, so it is the same with or without `--timetable`.
  std::printf("school=%s seed=%llu student_sets=%zu teachers=%zu sessions=%zu file=%s\n", argv[2],
              static_cast<unsigned long long>(seed), project.student_sets.size(),
              project.teachers.size(), school.value().planted.size(), out.c_str());
  return 0;
}

}  // namespace vorne::bench
