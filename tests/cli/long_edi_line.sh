#!/bin/sh
# An EDI line longer than velmoro-log holds (a 2 MB address) is named and not read; the report
# goes on with the lines after it, and --fix writes nothing.
# Usage: long_edi_line.sh VELMORO_LOG
tool=$1
dir=$(mktemp -d) || exit 99
{
    printf '[REG1TEST;1]\nPWWLo=JO55WW\nPAdr1='
    head -c 2000000 /dev/zero | tr '\0' x
    printf '\nCQSOP=44\n[QSORecords;1]\n260101;1400;DL0XX;1;59;001;59;012;;JO65FR;40;;N;;\n'
} >"$dir/in.edi"
for fix in '' --fix; do
    "$tool" edi $fix "$dir/in.edi" >"$dir/out" 2>"$dir/err"
    printf 'exit=%s\n[stdout]\n' "$?"
    cat "$dir/out"
    printf '[stderr]\n'
    cat "$dir/err"
done
rm -rf "$dir"
