#!/usr/bin/env bash
# Runs vorlex-dump over one file in each of the forms given (a form may be several options), the forms taking turns for ROUNDS
# rounds, and appends one /usr/bin/time line per run ("FORM S s KB KB, cpu U s + S s", the lines
# median-times.awk reads) to TIMES; then prints them.
#   bash bench/dump-times.sh BUILD_DIR FILE ROUNDS TIMES FORM...
set -euo pipefail
build=$1 file=$2 rounds=$3 times=$4
shift 4
for round in $(seq "$rounds"); do
  for form in "$@"; do
    # A form of several options ("--words --sort decoded") is split at its blanks; its line is
    # labelled with "_" for them ("--words_--sort_decoded").
    # shellcheck disable=SC2086
    /usr/bin/time -f "${form// /_} %e s %M KB, cpu %U s + %S s" -a -o "$times" \
      "$build/vorlex-dump" $form "$file" >/dev/null
  done
done
cat "$times"
