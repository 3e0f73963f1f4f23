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

for round in $(seq "$rounds"); do
  for form in --summary --stats; do
    /usr/bin/time -f "$form %e s %M KB, cpu %U s + %S s" -a -o "$work/times" \
      "$build/vorlex-dump" "$form" "$work/dict.t9" >/dev/null
  done
done
cat "$work/times"

awk '
  { time[$1] = time[$1] " " $2; memory[$1] = memory[$1] " " $4; cpu[$1] = cpu[$1] " " ($7 + $10) }
  function median(list,   n, values, i, j, t) {
    n = split(list, values, " ")
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++)
      if (values[j] + 0 < values[i] + 0) { t = values[i]; values[i] = values[j]; values[j] = t }
    return n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
  }
  END {
    for (form in time)
      printf "median %-10s %7.2f s %8d KB, cpu %6.2f s\n", form, median(time[form]),
             median(memory[form]), median(cpu[form])
    printf "--stats / --summary time: %.2f (goal <= 1.3), cpu: %.2f\n",
           median(time["--stats"]) / median(time["--summary"]), median(cpu["--stats"]) / median(cpu["--summary"])
    printf "--stats - --summary memory: %+.1f MB\n",
           (median(memory["--stats"]) - median(memory["--summary"])) / 1024
  }' "$work/times"
