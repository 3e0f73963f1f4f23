#!/usr/bin/env bash
# vorlex-dump --words --sort decoded of the 16 MB dictionary (1,677,722 rows) against --words of
# it, the two forms taking turns in one run, so that the ratio compares figures of one machine
# state (goal: at most 1.3 times the time of --words); with --large, the same for --tsv --sort
# decoded against --tsv of the 256 MB dictionary (26.8 M rows; goal: 1.3 times the time, 1.5
# times the peak memory). The dictionaries are made under /tmp and deleted afterwards.
#   bash bench/sort.sh [BUILD_DIR] [ROUNDS] [--large]     (defaults: build, 5)
set -euo pipefail
build=${1:-build}
rounds=${2:-5}
large=${3:-}
work=$(mktemp -d /tmp/vorlex-sort-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT

ratios() {  # FORM BASE: the medians' ratios of FORM to BASE
  awk -v sorted="$1" -v plain="$2" -f "$(dirname "$0")/median-times.awk" -f <(cat <<'AWK'
END {
    printf "%s / %s time: %.2f, cpu: %.2f, memory: %.2f\n", sorted, plain,
           median(time[sorted]) / median(time[plain]), median(cpu[sorted]) / median(cpu[plain]),
           median(memory[sorted]) / median(memory[plain])
  }
AWK
) "$work/times"
}

"$build/wdb-encode" --large-block 16777216 "$work/dict.t9"
bash "$(dirname "$0")/dump-times.sh" "$build" "$work/dict.t9" "$rounds" "$work/times" \
  --words "--words --sort decoded"
ratios --words_--sort_decoded --words
if [ "$large" = --large ]; then
  rm -f "$work/dict.t9" "$work/times"
  "$build/wdb-encode" --large-block 268435456 "$work/dict.t9"
  bash "$(dirname "$0")/dump-times.sh" "$build" "$work/dict.t9" "$rounds" "$work/times" \
    --tsv "--tsv --sort decoded"
  ratios --tsv_--sort_decoded --tsv
fi
