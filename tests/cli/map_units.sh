#!/bin/sh
# Draws one SVG map with the given arguments and prints the range its title names, for the
# unit options: "out to 500 mi".
# Usage: map_units.sh VELMORO_MAP [ARG...]
tool=$1
shift
dir=$(mktemp -d) || exit 99
"$tool" --home CF00 -o "$dir/map.svg" "$@" 2>&1
printf 'exit=%s\n' "$?"
if [ -f "$dir/map.svg" ]; then
    grep -o 'out to [^<]*' "$dir/map.svg"
fi
rm -rf "$dir"
