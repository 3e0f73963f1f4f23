#!/usr/bin/env bash
# vorlex-dump --diff of two 16 MB dictionaries of about 1.68 M words each, about 1 % of the words
# differing (B is A's large block with one word of every 100 left out and a new one added to
# every 100, all other records byte for byte A's), against --summary of each, measured with
# /usr/bin/time in one run, the forms taking turns. Goals: --diff takes at most 1.5 times the
# time of --summary A plus --summary B, and its peak memory is at most 1.5 times their two peaks
# added. The dictionaries are made under /tmp and deleted afterwards.
#   bash bench/diff.sh [BUILD_DIR] [ROUNDS]     (defaults: build, 5)
set -euo pipefail
build=${1:-build}
rounds=${2:-5}
work=$(mktemp -d /tmp/vorlex-diff-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$build/wdb-encode" --large-block 16777216 "$work/a.t9"
"$build/wdb-encode" --large-block 16777216 "$work/b.t9" --edit-every 100
"$build/vorlex-dump" --diff "$work/a.t9" "$work/b.t9" | tail -1 || true

bash "$(dirname "$0")/dump-times.sh" "$build" "$work/a.t9" "$rounds" "$work/times" \
  "summary-a=--summary $work/a.t9" "summary-b=--summary $work/b.t9" \
  "diff=--diff $work/a.t9 $work/b.t9"

# Medians of each form, then the ratios.
awk -f "$(dirname "$0")/median-times.awk" -f <(cat <<'AWK'
END {
    printf "--diff / (--summary A + --summary B) time: %.2f (goal <= 1.5), cpu: %.2f\n",
           median(time["diff"]) / (median(time["summary-a"]) + median(time["summary-b"])),
           median(cpu["diff"]) / (median(cpu["summary-a"]) + median(cpu["summary-b"]))
    printf "--diff / (--summary A + --summary B) peak memory: %.2f (goal <= 1.5)\n",
           median(memory["diff"]) / (median(memory["summary-a"]) + median(memory["summary-b"]))
  }
AWK
) "$work/times"
