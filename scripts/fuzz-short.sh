#!/usr/bin/env bash
# Builds the libFuzzer target with clang in build-fuzz and fuzzes the whole analysis for a short
# while: 60 seconds, or as many as the first argument says. It starts from the committed corpus;
# new inputs land in fuzz/out/short/corpus and a failing input in fuzz/out/short/artifacts.
# A crash, a hang (10 s for one input) or more than 2 GB of memory fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
bash scripts/install-deps.sh
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DVORLEX_FUZZ=ON -DVORLEX_BUILD_GUI=OFF -DVORLEX_BUILD_BENCH=OFF
cmake --build build-fuzz -j2 --target vorlex-fuzz
work=fuzz/out/short
rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
build-fuzz/vorlex-fuzz -dict=fuzz/wdb.dict -max_total_time="$seconds" -max_len=4096 \
  -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
  "$work/corpus" fuzz/corpus
