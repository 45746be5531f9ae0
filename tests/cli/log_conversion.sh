#!/bin/sh
# Runs velmoro-log and compares its standard output with a file kept as expected, byte for byte;
# prints the exit status, whether the output is the expected one, and standard error.
# Usage: log_conversion.sh EXPECTED VELMORO_LOG [ARG...]
expected=$1
shift
dir=$(mktemp -d) || exit 99
"$@" >"$dir/out" 2>"$dir/err"
printf 'exit=%s\n' "$?"
if cmp -s "$expected" "$dir/out"; then
    echo "output as expected"
else
    echo "output differs:"
    diff "$expected" "$dir/out" | head -20
fi
printf '[stderr]\n'
cat "$dir/err"
rm -rf "$dir"
