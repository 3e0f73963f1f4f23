#!/usr/bin/env bash
# Coverage of the analysis engine by the fuzz corpus, as a figure per file of src/analysis and a
# TOTAL, lines and branches: builds the replay driver with clang's source-based coverage in
# build-fuzz/coverage (the whole engine library linked into it, so that a file no target reaches
# counts as unreached instead of missing from the report), replays the committed corpus (or the
# files and folders given) and prints llvm-cov's report.
#
#   fuzz/coverage.sh [--with-tests] [FILE_OR_FOLDER...]
#
# Two more TOTAL lines follow: without the file reader (src/analysis/format/FileReader.*), whose
# failures need a file system that fails, and without all the code that works on files (the
# reader, the file source and descriptor, the file errors' details, the safe file writer, the
# system's error texts and path texts), which a replay of bytes cannot reach; the engine tests
# cover them. Then, per file, the line ranges the run left unreached.
#
# --with-tests also runs the engine's GoogleTest suite (engine_tests, and the vorlex-dump runs
# it starts) with coverage and adds its profile to the replay's, then prints the report of both.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-fuzz/coverage
withTests=0
if [ "${1:-}" = "--with-tests" ]; then
  withTests=1
  shift
fi
if [ $# -eq 0 ]; then set -- fuzz/corpus; fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DVORLEX_BUILD_GUI=OFF -DVORLEX_BUILD_BENCH=OFF -DVORLEX_BUILD_PACKAGING=OFF \
  -DVORLEX_BUILD_TESTS=$([ $withTests = 1 ] && echo ON || echo OFF) \
  -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" \
  -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate" > /dev/null
targets=(vorlex-fuzz-replay)
if [ $withTests = 1 ]; then targets+=(engine_tests vorlex-dump); fi
cmake --build "$build" -j2 --target "${targets[@]}"
rm -f "$build"/*.profraw
LLVM_PROFILE_FILE="$build/replay.profraw" "$build/vorlex-fuzz-replay" "$@"
objects=("$build/vorlex-fuzz-replay")
if [ $withTests = 1 ]; then
  # vorlex-dump writes a profile of its own for every run (%p: the process id).
  LANG=C.UTF-8 LANGUAGE= LLVM_PROFILE_FILE="$PWD/$build/tests-%p.profraw" \
    "$build/engine_tests" --gtest_brief=1 | tail -3
  objects+=(-object "$build/engine_tests" -object "$build/vorlex-dump")
fi
llvm-profdata-14 merge -sparse "$build"/*.profraw -o "$build/coverage.profdata"
llvm-cov-14 report "${objects[@]}" -instr-profile="$build/coverage.profdata" \
  "$PWD/src/analysis"
llvm-cov-14 report "${objects[@]}" -instr-profile="$build/coverage.profdata" \
  -ignore-filename-regex='format/FileReader\.' "$PWD/src/analysis" 2>/dev/null |
  sed -n 's/^TOTAL /TOTAL without the file reader /p'
fileSystem='format/File(Reader|Source|Descriptor|ErrorDetails)\.|writers/SafeFileWriter\.|text/(SystemErrorText|PathText)\.'
llvm-cov-14 report "${objects[@]}" -instr-profile="$build/coverage.profdata" \
  -ignore-filename-regex="$fileSystem" "$PWD/src/analysis" 2>/dev/null |
  sed -n 's/^TOTAL /TOTAL without the file system /p'
# The unreached lines of each file as ranges, the files with the most first.
echo "Unreached lines (file: count: ranges):"
llvm-cov-14 export -format=lcov "${objects[@]}" -instr-profile="$build/coverage.profdata" \
  "$PWD/src/analysis" 2>/dev/null | awk '
  function flush() {
    if (file != "" && count > 0) {
      if (first != "") ranges = ranges (ranges == "" ? "" : ",") (first == last ? first : first "-" last)
      printf "%d\t%s: %d: %s\n", count, file, count, ranges
    }
    count = 0; ranges = ""; first = ""
  }
  /^SF:/ { flush(); file = substr($0, 4); sub(/.*src\/analysis\//, "", file) }
  /^DA:/ {
    split(substr($0, 4), f, ",")
    if (f[2] != 0) next
    n = f[1] + 0; ++count
    if (first != "" && n == last + 1) { last = n; next }
    if (first != "") ranges = ranges (ranges == "" ? "" : ",") (first == last ? first : first "-" last)
    first = n; last = n
  }
  END { flush() }' | sort -t$'\t' -k1,1nr | cut -f2-
