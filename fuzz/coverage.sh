#!/usr/bin/env bash
# Line coverage of the analysis engine by the fuzz corpus: builds the replay driver with clang's
# source-based coverage in build-fuzz/coverage, replays the committed corpus (or the files and
# folders given) and prints llvm-cov's report for src/analysis.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-fuzz/coverage
if [ $# -eq 0 ]; then set -- fuzz/corpus; fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DVORLEX_BUILD_GUI=OFF -DVORLEX_BUILD_BENCH=OFF -DVORLEX_BUILD_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" \
  -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate" > /dev/null
cmake --build "$build" -j2 --target vorlex-fuzz-replay
rm -f "$build"/replay.profraw
LLVM_PROFILE_FILE="$build/replay.profraw" "$build/vorlex-fuzz-replay" "$@"
llvm-profdata-14 merge -sparse "$build/replay.profraw" -o "$build/replay.profdata"
llvm-cov-14 report "$build/vorlex-fuzz-replay" -instr-profile="$build/replay.profdata" \
  "$PWD/src/analysis"
