#!/bin/sh
# An ADIF record longer than velmoro-log holds (a 2 MB field) is copied through unchanged and
# reported, and the record after it is still filled in.
# Usage: long_record.sh VELMORO_LOG
tool=$1
dir=$(mktemp -d) || exit 99
record() {
    printf '<CALL:4>G4XX <NOTES:2000000>'
    head -c 2000000 /dev/zero | tr '\0' x
    printf ' <GRIDSQUARE:6>IO91WM <EOR>\n<CALL:4>G4YY <GRIDSQUARE:6>IO91WM %s<EOR>\n' "$1"
}
record '' >"$dir/in.adi"
record '<DISTANCE:6>1435.0' >"$dir/expected.adi"
"$tool" adif --home JN61FV "$dir/in.adi" >"$dir/out.adi" 2>"$dir/err"
printf 'exit=%s\n' "$?"
cat "$dir/err"
if cmp -s "$dir/out.adi" "$dir/expected.adi"; then
    echo "output as expected"
fi
rm -rf "$dir"
