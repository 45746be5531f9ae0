#!/bin/sh
# An ADIF header longer than velmoro-log holds is copied through and named as the header, not
# counted as a record; the record after it is still filled in.
# Usage: long_header.sh VELMORO_LOG
tool=$1
dir=$(mktemp -d) || exit 99
log() {
    printf 'Exported with notes: '
    head -c 2000000 /dev/zero | tr '\0' x
    printf ' <ADIF_VER:5>3.1.4 <EOH>\n<CALL:4>G4YY <GRIDSQUARE:6>IO91WM %s<EOR>\n' "$1"
}
log '' >"$dir/in.adi"
log '<DISTANCE:6>1435.0' >"$dir/expected.adi"
"$tool" adif --home JN61FV "$dir/in.adi" >"$dir/out.adi" 2>"$dir/err"
printf 'exit=%s\n' "$?"
cat "$dir/err"
if cmp -s "$dir/out.adi" "$dir/expected.adi"; then
    echo "output as expected"
fi
rm -rf "$dir"
