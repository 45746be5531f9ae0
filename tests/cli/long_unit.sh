#!/bin/sh
# An ADIF record or header longer than velmoro-log holds (a 2 MB field or header text) is copied
# through unchanged and reported, and the record after it is still filled in.
# Usage: long_unit.sh VELMORO_LOG record|header
tool=$1
dir=$(mktemp -d) || exit 99
log() {
    if [ "$2" = header ]; then
        printf 'Exported with notes: '
    else
        printf '<CALL:4>G4XX <NOTES:2000000>'
    fi
    head -c 2000000 /dev/zero | tr '\0' x
    if [ "$2" = header ]; then
        printf ' <ADIF_VER:5>3.1.4 <EOH>\n'
    else
        printf ' <GRIDSQUARE:6>IO91WM <EOR>\n'
    fi
    printf '<CALL:4>G4YY <GRIDSQUARE:6>IO91WM %s<EOR>\n' "$1"
}
log '' "$2" >"$dir/in.adi"
log '<DISTANCE:6>1435.0' "$2" >"$dir/expected.adi"
"$tool" adif --home JN61FV "$dir/in.adi" >"$dir/out.adi" 2>"$dir/err"
printf 'exit=%s\n' "$?"
cat "$dir/err"
if cmp -s "$dir/out.adi" "$dir/expected.adi"; then
    echo "output as expected"
fi
rm -rf "$dir"
