#!/bin/sh
# Labels with control characters, markup and bytes that are not UTF-8, from each place labels come
# from (arguments, standard input, a log's CALL), must leave the SVG well-formed for xmllint and
# the PDF whole. One line per source.
# Usage: map_svg_wellformed.sh VELMORO_MAP
tool=$1
dir=$(mktemp -d) || exit 99
label=$(printf 'Lon\001don\033c <&> "x" \377\177')
check() {
    printf '%s: exit=%s xmllint=%s\n' "$1" "$2" "$(xmllint --noout "$dir/$1.svg" 2>&1 && echo ok)"
}

"$tool" --home JN61FV --size 300 -o "$dir/arguments.svg" "IO91WM=$label" "JN58TD=$(printf 'tab\there')"
check arguments $?

printf 'IO91WM %s\nJN45OL \357\277\276\n' "$label" | "$tool" --home JN61FV --size 300 -o "$dir/input.svg"
check input $?

printf '<CALL:%d>%s <GRIDSQUARE:6>IO91WM <MY_GRIDSQUARE:6>JN61FV <EOR>\n' "${#label}" "$label" >"$dir/log.adi"
"$tool" --log "$dir/log.adi" --size 300 -o "$dir/log.svg"
check log $?

"$tool" --home JN61FV --size 300 -o "$dir/arguments.pdf" "IO91WM=$label"
printf 'pdf: exit=%s [%s]\n' "$?" "$(file -b "$dir/arguments.pdf" | cut -d, -f1)"
rm -rf "$dir"
