#!/usr/bin/env bash
# Runs vorlex-dump over one file in each of the forms given, the forms taking turns for ROUNDS
# rounds, and appends one /usr/bin/time line per run ("FORM S s KB KB, cpu U s + S s", the lines
# median-times.awk reads) to TIMES; then prints them. A form "NAME=ARGUMENTS" runs vorlex-dump
# with those arguments (split at blanks) instead of the form and FILE, and is named NAME; exit
# status 1 (a --diff that found differences) counts as success.
#   bash bench/dump-times.sh BUILD_DIR FILE ROUNDS TIMES FORM...
set -euo pipefail
build=$1 file=$2 rounds=$3 times=$4
shift 4
for round in $(seq "$rounds"); do
  for form in "$@"; do
    # A form of several options ("--words --sort decoded") is split at its blanks; its line is
    # labelled with "_" for them ("--words_--sort_decoded"), so that each line stays one name.
    name=${form// /_} arguments="$form $file"
    if [[ $form == *=* ]]; then name=${form%%=*} arguments=${form#*=}; fi
    # The wall time is taken to the millisecond around the run (time's own %e counts in
    # hundredths, too coarse for runs of a fifth of a second); time gives the rest.
    start=$(date +%s%N)
    # shellcheck disable=SC2086 # the arguments are split at blanks on purpose
    /usr/bin/time -q -f "%M KB, cpu %U s + %S s" -o "$times.run" \
      "$build/vorlex-dump" $arguments >/dev/null || [ $? -eq 1 ]
    end=$(date +%s%N)
    printf '%s %d.%03d s %s\n' "$name" $(((end - start) / 1000000000)) \
      $(((end - start) / 1000000 % 1000)) "$(cat "$times.run")" >>"$times"
  done
done
rm -f "$times.run"
cat "$times"
