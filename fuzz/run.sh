#!/usr/bin/env bash
# Builds the text reader's fuzz target (clang, libFuzzer, address and undefined-behaviour
# sanitizers) into build-fuzz/ and runs it for the given number of seconds (default 180).
# Usage: fuzz/run.sh [seconds]
set -euo pipefail

seconds="${1:-180}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"

cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"

# New inputs go to the working corpus; the seeds in fuzz/corpus stay as they are.
mkdir -p "$build/corpus"
"$build/vorne-json-fuzzer" "$build/corpus" "$root/fuzz/corpus" \
  -dict="$root/fuzz/json.dict" \
  -max_total_time="$seconds" \
  -max_len=8192 \
  -timeout=10 \
  -artifact_prefix="$build/" \
  -print_final_stats=1
