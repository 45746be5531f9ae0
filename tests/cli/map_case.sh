#!/bin/sh
# Runs velmoro-map in a fresh folder, with MAP in its arguments standing for a file there, and
# prints its exit status, its messages and what kind of file it wrote (or none).
# Usage: [OUTPUT=FILE] map_case.sh STDIN_FILE VELMORO_MAP [ARG...]
input=$1
tool=$2
shift 2
dir=$(mktemp -d) || exit 99
map=""
for arg in "$@"; do
    case $arg in
        MAP.*) map="$dir/$arg"; set -- "$@" "$map" ;;
        *) set -- "$@" "$arg" ;;
    esac
    shift
done
"$tool" "$@" <"$input" >"${OUTPUT:-/dev/null}" 2>"$dir/err"
printf 'exit=%s\n' "$?"
printf '[stderr]\n'
cat "$dir/err"
if [ -n "$map" ] && [ -f "$map" ]; then
    printf '[map] %s\n' "$(file -b "$map")"
else
    printf '[map] none\n'
fi
rm -rf "$dir"
