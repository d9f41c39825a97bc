#pragma once

// What the measuring commands on a synthetic school share: the `--school NAME --seed N` options
// and the fixed-point figures of their last line. Inline, as the benchmark program's sources are
// gathered by name.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace vorne::bench {

struct SchoolOptions {
  std::string name = "lycee-large";
  std::uint64_t seed = 1;
};

// The options after the subcommand, or none (the usage printed on stderr) for any other option.
inline std::optional<SchoolOptions> read_school_options(int argc, char** argv,
                                                        std::string_view usage) {
  SchoolOptions options;
  for (int index = 2; index + 1 < argc; index += 2) {
    const std::string_view option = argv[index];
    if (option == "--school") {
      options.name = argv[index + 1];
    } else if (option == "--seed") {
      options.seed = std::strtoull(argv[index + 1], nullptr, 10);
    } else {
      std::fprintf(stderr, "usage: %.*s\n", static_cast<int>(usage.size()), usage.data());
      return std::nullopt;
    }
  }
  return options;
}

inline std::string fixed(double value, int decimals) {
  char text[64];
  const auto end =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  return std::string(text, end.ptr);
}

}  // namespace vorne::bench
