#!/bin/sh
# Runs `velmoro-log check` on a copy of the fixture contest and prints its exit status, standard
# output and standard error, then how the reports compare with the hand-worked ones.
# Usage: check_contest.sh TOOL CONTEST_DIR CASE
#   folder      the folder of logs, reports in the default place; then the same logs named one by
#               one in another order, which must give the same reports
#   unreadable  two logs that cannot be read among the others, listed on the page as refused
#   full_disk   a rerun whose reports cannot all be written: the old reports stay as they were
#   rerun       a rerun with fewer logs into the same folder: no report of the first run stays
#   not_ours    --out names a folder that holds other files, or a file: nothing is deleted
#   own_pages   --out names a folder of one's own pages and tables: nothing is deleted
#   by_name     logs of two folders in either order: the reports go beside the first by name
#   latin1      a log in ISO 8859-1: every report is UTF-8
tool=$1
contest=$2
case=$3
work=$(mktemp -d) || exit 99
trap 'rm -rf "$work"' EXIT
cp -r "$contest/logs" "$work/logs" || exit 99
cd "$work" || exit 99

run() {
    "$tool" check "$@" >stdout 2>stderr
    printf 'exit=%s\n[stdout]\n' "$?"
    cat stdout
    printf '[stderr]\n'
    cat stderr
}

case $case in
folder)
    run logs
    if diff -r "$contest/expected" logs/Test_Contest_2026; then
        echo "reports as worked by hand"
    fi
    "$tool" check --out again logs/ok1bbb_432.edi logs/DL1EEE.EDI logs/ok1ccc_p.edi \
        logs/dl1ddd_b.edi logs/ok1aaa.edi logs/dl1ddd_a.edi logs/ok1bbb.edi \
        logs/ok1aaa_432.edi >/dev/null 2>&1
    if diff -r logs/Test_Contest_2026 again; then
        echo "same reports in any order"
    fi
    ;;
unreadable)
    run --out out --minutes 10 logs/notes.txt logs/ok1aaa_432.edi logs/missing.edi \
        logs/ok1bbb_432.edi
    ls out
    sed -n '/<h2>Logs refused/,/<\/ul>/p' out/ranking.html
    ;;
full_disk)
    "$tool" check --out out logs/ok1aaa_432.edi logs/ok1bbb_432.edi >/dev/null || exit 99
    cp -r out before || exit 99
    # A file size limit of 1 KiB: the larger reports fail as on a full disk.
    (
        trap '' XFSZ
        ulimit -f 2
        run --out out logs
    )
    if diff -r before out; then
        echo "the old reports are as they were"
    fi
    ls -A
    ;;
rerun)
    "$tool" check --out out logs >/dev/null
    run --out out/ logs/ok1aaa_432.edi logs/ok1bbb_432.edi
    ls -A . out
    ;;
not_ours)
    mkdir out && echo keep >out/notes.txt && touch out/ranking.html || exit 99
    run --out out logs
    echo keep >file.tsv || exit 99
    run --out file.tsv logs/ok1aaa_432.edi
    ls -A . out
    ;;
own_pages)
    mkdir out && echo mine >out/index.html && echo mine >out/budget.tsv || exit 99
    printf 'line\tdate\n' >out/notes.tsv && echo mine >out/notes.html || exit 99
    run --out out logs/ok1aaa_432.edi
    cat out/*
    ;;
by_name)
    mkdir a b && cp logs/ok1bbb_432.edi a/ && cp logs/ok1aaa_432.edi b/ || exit 99
    "$tool" check a/ok1bbb_432.edi b/ok1aaa_432.edi
    "$tool" check b/ok1aaa_432.edi a/ok1bbb_432.edi
    ls -A a b
    ;;
latin1)
    mkdir latin1 && cp logs/ok1bbb_432.edi latin1/ || exit 99
    # TName "Pokal München", PSect "Einzelsender Ö" in ISO 8859-1, one byte each for ü and Ö.
    sed 's/^TName=.*/TName=Pokal M\xfcnchen/; s/^PSect=.*/PSect=Einzelsender \xd6/' \
        logs/ok1aaa_432.edi >latin1/ok1aaa_432.edi || exit 99
    run --out out latin1
    for file in out/*; do
        iconv -f UTF-8 -t UTF-8 "$file" >/dev/null || echo "$file is not UTF-8"
    done
    grep -o -h 'Pokal München\|Einzelsender Ö' out/ranking.html out/OK1AAA_432MHz.html \
        out/OK1AAA_432MHz.tsv out/ranking_432MHz.tsv | sort | uniq -c
    ;;
esac
