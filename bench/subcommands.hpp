#pragma once

namespace vorne::bench {

// `vorne-bench school NAME [--seed N] [--out FILE]`: writes a synthetic school as a project file.
int run_school_command(int argc, char** argv);

}  // namespace vorne::bench
