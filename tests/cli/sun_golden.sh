#!/bin/sh
# The sun's batch figures for a fixed set of pairs on several dates, compared byte for byte with
# the output kept from the version that computed each record's sun table afresh: sharing one
# table per date must change no minute. Prints one line per date that differs.
# Usage: sun_golden.sh VELMORO_PATH DATA_FOLDER
tool=$1
data=$2
out=$(mktemp) || exit 99
status=0
for expected in "$data"/expected_*.txt; do
    date=${expected##*/expected_}
    date=${date%.txt}
    "$tool" --sun --date "$date" <"$data/pairs.txt" >"$out" 2>&1
    if ! cmp -s "$out" "$expected"; then
        printf 'differs on %s\n' "$date"
        diff "$expected" "$out" | head -n 10
        status=1
    fi
done
rm -f "$out"
[ "$status" -eq 0 ] && printf 'all dates as kept\n'
exit "$status"
