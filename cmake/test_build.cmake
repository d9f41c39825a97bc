# How the test programs are compiled: fewer, larger translation units at -O1.
#
# `make test` has to stay well under half an hour on a two-core machine from a clean clone, and
# the test programs are about half of the C++ compile time. Most of that is not the tests' own
# code: every file that includes model/model.hpp pays about 7 s for its headers' templates. A
# unity build compiles a batch of test files as one translation unit, so those headers are read
# and instantiated once a batch instead of once a file. The tests' own code is compiled at -O1,
# a fifth faster than -O2 (-O0 is no faster); no test times its own code, and the code under test
# keeps the project's flags, since it comes from the libraries.
#
# The files of a batch share one translation unit: two helpers of the same name in two files'
# anonymous namespaces collide there. Rename one of them, or, when a file cannot share,
# mark it with SKIP_UNITY_BUILD_INCLUSION.
#
# Measured on two cores from a clean clone, no compiler cache: the test files went from 138
# translation units and 1,759 job-seconds to 26 and 497, and the build from 26 min 41 s to
# 16 min 56 s (a shared machine; README.md has the whole run).
#
# Included at the top of tests/CMakeLists.txt, so it applies to every target made under tests/.
set(CMAKE_UNITY_BUILD ON)
set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
add_compile_options(-O1)
