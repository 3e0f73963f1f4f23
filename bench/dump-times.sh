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
    # shellcheck disable=SC2086 # the arguments are split at blanks on purpose
    /usr/bin/time -q -f "$name %e s %M KB, cpu %U s + %S s" -a -o "$times" \
      "$build/vorlex-dump" $arguments >/dev/null || [ $? -eq 1 ]
  done
done
cat "$times"
