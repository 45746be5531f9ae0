#!/bin/sh
# Runs `velmoro-log check` on a copy of the fixture contest and prints its exit status, standard
# output and standard error, then how the reports compare with the hand-worked ones.
# Usage: check_contest.sh TOOL CONTEST_DIR CASE
#   folder      the folder of logs, reports in the default place; then the same logs named one by
#               one in another order, which must give the same reports
#   unreadable  two logs that cannot be read among the others
#   full_disk   a report that lands on a full disk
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
    ;;
full_disk)
    mkdir out && ln -s /dev/full out/DL1DDD_144MHz.tsv || exit 99
    run --out out logs
    ;;
esac
