#!/bin/sh
# An EDI entry written by velmoro-log edi --from-adif read back by velmoro-log edi: its report, and
# whether --fix leaves the entry byte for byte. Then the contact lines of an EDI log (ISO 8859-1)
# through ADIF and back, compared with the original's in UTF-8.
# Usage: log_read_back.sh VELMORO_LOG ADIF_LOG HEADER_FILE EDI_LOG
tool=$1
dir=$(mktemp -d) || exit 99
"$tool" edi --from-adif --band 2m --from 2026-05-02T14:00Z --to 2026-05-03T14:00Z \
    --header "$3" "$2" >"$dir/entry.edi" 2>/dev/null || echo "edi --from-adif failed"
"$tool" edi "$dir/entry.edi"
printf 'report exit=%s\n' "$?"
"$tool" edi --fix "$dir/entry.edi" >"$dir/fixed.edi" 2>/dev/null
if cmp -s "$dir/entry.edi" "$dir/fixed.edi"; then
    echo "--fix leaves the entry byte for byte"
fi
"$tool" adif --from-edi "$4" 2>/dev/null | "$tool" edi --from-adif 2>/dev/null >"$dir/back.edi" ||
    echo "EDI to ADIF to EDI failed"
iconv -f ISO-8859-1 -t UTF-8 "$4" | grep '^[0-9]' >"$dir/original.lines"
grep '^[0-9]' "$dir/back.edi" >"$dir/back.lines"
if [ -s "$dir/original.lines" ] && cmp -s "$dir/original.lines" "$dir/back.lines"; then
    echo "EDI to ADIF to EDI gives back every contact line"
else
    diff "$dir/original.lines" "$dir/back.lines"
fi
rm -rf "$dir"
