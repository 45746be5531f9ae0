#!/bin/sh
# The reader of velmoro-path's output goes away after one line while an endless batch comes in,
# with SIGPIPE ignored as some process launchers leave it: the tool must stop with an error of its
# own, not run on. A 60-second limit stands between a fault and a hanging test run.
# Usage: reader_goes_away.sh VELMORO_PATH
tool=$1
status=$(mktemp) && err=$(mktemp) || exit 99
first=$( (trap '' PIPE; yes 'JN61FV JN45OL' 2>/dev/null | { timeout 60 "$tool" 2>"$err"; echo $? >"$status"; }) | head -n 1)
printf 'first line: %s\n' "$first"
printf 'exit=%s\n' "$(cat "$status")"
cat "$err"
rm -f "$status" "$err"
