#!/usr/bin/env bash
# Builds Vorlex with AddressSanitizer and UBSan (every report is fatal) in build-asan and runs
# the whole test suite there, the window tests and the fuzz corpus replay included, with leak
# checking on.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLEX_SANITIZE=ON \
  -DVORLEX_BUILD_BENCH=OFF
cmake --build build-asan -j2
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=report_objects=1
ctest --test-dir build-asan --output-on-failure -j2
