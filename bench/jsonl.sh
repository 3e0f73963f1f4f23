#!/usr/bin/env bash
# vorlex-dump --jsonl of the 256 MB dictionary (26,843,546 rows) against --tsv of it for time and
# against --summary for peak memory, measured with /usr/bin/time in one run, the three forms
# taking turns, so that the ratios compare figures of one machine state. Goals: --jsonl takes at
# most 1.2 times the time of --tsv, and at most 64 MB more memory than --summary. The dictionary
# is made under /tmp and deleted afterwards.
#   bash bench/jsonl.sh [BUILD_DIR] [ROUNDS]     (defaults: build, 3)
set -euo pipefail
build=${1:-build}
rounds=${2:-3}
work=$(mktemp -d /tmp/vorlex-jsonl-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$build/wdb-encode" --large-block 268435456 "$work/big.t9"

bash "$(dirname "$0")/dump-times.sh" "$build" "$work/big.t9" "$rounds" "$work/times" --summary --tsv --jsonl

# Medians of each form, then the ratios.
awk -f "$(dirname "$0")/median-times.awk" -f <(cat <<'AWK'
END {
    printf "--jsonl / --tsv time: %.2f (goal <= 1.2), cpu: %.2f\n",
           median(time["--jsonl"]) / median(time["--tsv"]), median(cpu["--jsonl"]) / median(cpu["--tsv"])
    printf "--jsonl - --summary memory: %+.1f MB (goal <= 64 MB)\n",
           (median(memory["--jsonl"]) - median(memory["--summary"])) / 1024
  }
AWK
) "$work/times"
