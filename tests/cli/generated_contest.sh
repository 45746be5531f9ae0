#!/bin/sh
# Checks a generated contest with `velmoro-log check` and compares every contact's outcome with
# the truth the generator wrote: prints precision and recall per outcome and every line that
# differs, and fails when any does.
# Usage: generated_contest.sh GENERATOR TOOL TRUTH_AWK CASE
#   clean   no fault at all: every contact confirmed
#   faults  every kind of fault at a high rate: each gets its outcome, nothing else is marked
generator=$1
tool=$2
compare=$3
case=$4
work=$(mktemp -d) || exit 99
trap 'rm -rf "$work"' EXIT
mkdir "$work/logs" || exit 99

case $case in
clean)
    faults=none
    ;;
faults)
    faults=nil=60,busted=60,locator=40,number=40,clock=30,date=30,repeat=30,suffix=300,nolog=10
    ;;
*)
    echo "unknown case $case" >&2
    exit 99
    ;;
esac
"$generator" --faults "$faults" --truth "$work/truth.tsv" "$work/logs" 60 100 || exit 1
"$tool" check --out "$work/reports" "$work/logs" >/dev/null || exit 1
awk -F '\t' -v reports="$work/reports" -v shown=50 -f "$compare" "$work/truth.tsv"
