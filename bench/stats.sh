#!/usr/bin/env bash
# vorlex-dump --stats of the 16 MB dictionary (1,677,722 rows) against --summary of it, measured
# with /usr/bin/time in one run, the two forms taking turns, so that the ratio compares figures of
# one machine state. Goal: --stats takes at most 1.3 times the time of --summary. The dictionary
# is made under /tmp and deleted afterwards.
#   bash bench/stats.sh [BUILD_DIR] [ROUNDS]     (defaults: build, 5)
set -euo pipefail
build=${1:-build}
rounds=${2:-5}
work=$(mktemp -d /tmp/vorlex-stats-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$build/wdb-encode" --large-block 16777216 "$work/dict.t9"

bash "$(dirname "$0")/dump-times.sh" "$build" "$work/dict.t9" "$rounds" "$work/times" --summary --stats

# Medians of each form, then the ratios.
awk -f "$(dirname "$0")/median-times.awk" -f <(cat <<'AWK'
END {
    printf "--stats / --summary time: %.2f (goal <= 1.3), cpu: %.2f\n",
           median(time["--stats"]) / median(time["--summary"]), median(cpu["--stats"]) / median(cpu["--summary"])
    printf "--stats - --summary memory: %+.1f MB\n",
           (median(memory["--stats"]) - median(memory["--summary"])) / 1024
  }
AWK
) "$work/times"
