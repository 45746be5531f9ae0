#!/bin/sh
# velmoro-log appending to the log it reads stops before reading, as cat does, and leaves the log
# as it was; the same log through another file is read as usual.
# Usage: output_is_input.sh VELMORO_LOG LOG
tool=$1
dir=$(mktemp -d) || exit 99
cp "$2" "$dir/log.adi"
timeout 10 "$tool" adif --home JN61FV "$dir/log.adi" >>"$dir/log.adi" 2>"$dir/err"
printf 'exit=%s\n' "$?"
cat "$dir/err"
if cmp -s "$2" "$dir/log.adi"; then
    echo "log unchanged"
fi
timeout 10 "$tool" adif --home JN61FV <"$dir/log.adi" >>"$dir/log.adi" 2>"$dir/err"
printf 'exit=%s\n' "$?"
cat "$dir/err"
rm -rf "$dir"
