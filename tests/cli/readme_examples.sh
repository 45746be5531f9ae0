#!/bin/sh
# Runs the console examples of the README, each "$ COMMAND" line (with its "\" continuations) of a
# ```console block in order, in one folder, so that a file one example writes is there for the
# next, and compares what each prints (standard output and error, as a terminal shows them; blanks
# at line ends aside) with the lines that follow it. An example that shows no output is run for the
# files it writes only. The logs the examples name come from the tests' data; an example that names
# a file that is not there is skipped and counted. Examples starting with "#" are an administrator's
# and are not run.
# Usage: readme_examples.sh README DATA_FOLDER BIN_FOLDER...
readme=$1
data=$2
shift 2
work=$(mktemp -d) || exit 99
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/examples" "$work/run"
for folder in "$@"; do
    folder=$(cd "$folder" && pwd) || exit 99
    for tool in "$folder"/velmoro-*; do
        [ -x "$tool" ] && ln -s "$tool" "$work/bin/${tool##*/}"
    done
done
# The README runs the programs from the build folder too.
for tool in path log map; do
    if [ -e "$work/bin/velmoro-$tool" ]; then
        mkdir -p "$work/run/build/cli/$tool"
        ln -s "$work/bin/velmoro-$tool" "$work/run/build/cli/$tool/velmoro-$tool"
    fi
done
cp "$data/logs/data/station.adi" "$data/logs/data/contest.edi" "$work/run/"
cp "$data/logs/data/conversion/contest_log.adi" "$work/run/log.adi"
cp "$data/logs/data/conversion/station.txt" "$work/run/station.txt"
cp -R "$data/cli/data/contest/logs" "$work/run/logs"

# Each example as NUMBER.cmd and NUMBER.out.
awk -v dir="$work/examples" '
    /^```console/ { inside = 1; next }
    /^```/ { inside = 0; continued = 0; next }
    !inside { next }
    continued { print >> (dir "/" n ".cmd"); continued = /\\$/; next }
    /^\$ / { n++; print substr($0, 3) > (dir "/" n ".cmd"); printf "" > (dir "/" n ".out");
             continued = /\\$/; next }
    n { sub(/[ \t]+$/, ""); print >> (dir "/" n ".out") }
' "$readme"

compared=0
run=0
skipped=0
failed=0
for cmd in $(ls "$work/examples"/*.cmd | sort -t/ -k1 -V); do
    expected=${cmd%.cmd}.out
    missing=""
    for word in $(sed 's/\\$//' "$cmd"); do
        case $word in
            *.adi | *.edi | *.txt | */)
                case $previous in '>' | '-o') ;; *) [ -e "$work/run/$word" ] || missing=$word ;; esac ;;
        esac
        previous=$word
    done
    tool=$(awk '{ for (i = 1; i <= NF; i++) if ($i ~ /velmoro-/) { sub(/.*\//, "", $i); print $i; exit } }' "$cmd")
    if [ -n "$missing" ] || [ ! -e "$work/bin/$tool" ]; then
        skipped=$((skipped + 1))
        continue
    fi
    actual=${cmd%.cmd}.actual
    (cd "$work/run" && PATH="$work/bin:$PATH" sh "$cmd") 2>&1 | sed 's/[ \t]*$//' >"$actual"
    if [ ! -s "$expected" ]; then
        run=$((run + 1))
    elif cmp -s "$expected" "$actual"; then
        compared=$((compared + 1))
    else
        failed=$((failed + 1))
        printf 'README example differs: $ %s' "$(cat "$cmd")"
        printf '\n'
        diff "$expected" "$actual"
    fi
done
printf '%s examples as shown, %s run for their files, %s skipped, %s differ\n' \
    "$compared" "$run" "$skipped" "$failed"
[ "$failed" -eq 0 ]
