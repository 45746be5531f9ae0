#!/usr/bin/env bash
# Runs one end-to-end case of a case file (the format is in cases/README.md) and compares its exit
# status, standard output and standard error with the expected ones. Prints what differs and exits
# 1 when anything does, 77 when the case names its command's status as a skip, 0 otherwise.
# Usage: case_runner.sh CASE_FILE CASE_NAME PROGRAM...
#   PROGRAM  a built program; the folder of each comes first on PATH, so a case names it bare.
set -uo pipefail

case_file=$1
case_name=$2
shift 2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
for program in "$@"; do
    PATH=$(cd "$(dirname "$program")" && pwd):$PATH
done
export PATH
# What a case's command may name: the scripts and data of these tests, and the logs fixtures.
export HERE=$here DATA=$here/data LOGS=$here/../logs/data
# A unit a developer chose for their own shell must not change the expected figures.
unset VELMORO_UNITS

fail() {
    printf 'case %s (%s): %s\n' "$case_name" "$case_file" "$*"
    exit 1
}

# The case's block: from its `case` line to the next one.
command=''
expected_exit=0
skip_exit=''
out_file=''
out_items=()
err_items=()
made=()
found=0
line_number=0
while IFS= read -r line || [ -n "$line" ]; do
    line_number=$((line_number + 1))
    if [[ $line =~ ^case[[:blank:]]+(.*)$ ]]; then
        if [ "$found" = 1 ]; then
            break
        fi
        [ "${BASH_REMATCH[1]}" = "$case_name" ] && found=1
        continue
    fi
    if [ "$found" = 0 ] || [[ $line =~ ^[[:blank:]]*(#|$) ]]; then
        continue
    fi
    if ! [[ $line =~ ^([a-z~-]+)([[:blank:]](.*))?$ ]]; then
        fail "line $line_number: not 'KEY VALUE': $line"
    fi
    key=${BASH_REMATCH[1]}
    value=${BASH_REMATCH[3]}
    case $key in
        run) command=$value ;;
        exit) expected_exit=$value ;;
        skip) skip_exit=$value ;;
        out | out~) out_items+=("$key $value") ;;
        err | err~) err_items+=("$key $value") ;;
        out-file) out_file=$value ;;
        made) made+=("$value") ;;
        *) fail "line $line_number: unknown key '$key'" ;;
    esac
done <"$case_file"
[ "$found" = 1 ] || fail "no such case"
[ -n "$command" ] || fail "no run line"

work=$(mktemp -d) || exit 99
trap 'rm -rf "$work"' EXIT
mkdir "$work/folder"
(cd "$work/folder" && exec bash -c "$command") </dev/null >"$work/stdout" 2>"$work/stderr"
status=$?

if [ -n "$skip_exit" ] && [ "$status" = "$skip_exit" ]; then
    cat "$work/stdout" "$work/stderr"
    exit 77
fi

# Sets `decoded` to a regular expression with its \t and \r made a tab and a carriage return;
# every other backslash stays as it was.
decode_regex() {
    local text=$1 i=0 c
    decoded=''
    while [ "$i" -lt "${#text}" ]; do
        c=${text:i:1}
        if [ "$c" = '\' ] && [ $((i + 1)) -lt "${#text}" ]; then
            case ${text:i+1:1} in
                t) c=$'\t' ;;
                r) c=$'\r' ;;
                *) c=${text:i:2} ;;
            esac
            i=$((i + 1))
        fi
        decoded+=$c
        i=$((i + 1))
    done
}

# Reads the expected items into kinds (text, open text, regex or any) and patterns.
prepare_items() {
    local item text
    kinds=()
    patterns=()
    for item in "$@"; do
        text=${item#* }
        if [ "$text" = '...' ]; then
            kinds+=(any)
            patterns+=('')
        elif [[ ${item%% *} == *'~' ]]; then
            decode_regex "$text"
            kinds+=(regex)
            patterns+=("^($decoded)\$")
        else
            if [[ $text == *'\c' ]]; then
                kinds+=(open)
                text=${text%'\c'}
            else
                kinds+=(text)
            fi
            printf -v text '%b' "$text"
            patterns+=("$text")
        fi
    done
}

# Whether item $1 matches line $2: the same text, or the expression, and the same line ending.
line_matches() {
    local actual=${lines[$2]} kind=${kinds[$1]} open=text
    if [ "$(($2 + 1))" = "${#lines[@]}" ] && [ "$last_open" = 1 ]; then
        open=open
    fi
    case $kind in
        regex) [ "$open" = text ] && [[ $actual =~ ${patterns[$1]} ]] ;;
        *) [ "$kind" = "$open" ] && [ "${patterns[$1]}" = "$actual" ] ;;
    esac
}

# Whether items from $1 on match lines from $2 on; `...` takes any number of lines.
matches_from() {
    local item=$1 line=$2 next
    if [ "$item" = "${#kinds[@]}" ]; then
        [ "$line" = "${#lines[@]}" ]
        return
    fi
    if [ "${kinds[$item]}" = any ]; then
        for ((next = line; next <= ${#lines[@]}; next++)); do
            matches_from $((item + 1)) "$next" && return 0
        done
        return 1
    fi
    [ "$line" -lt "${#lines[@]}" ] && line_matches "$item" "$line" &&
        matches_from $((item + 1)) $((line + 1))
}

# Compares one stream with its expected lines, and prints both where they differ.
check_stream() {
    local name=$1 file=$2 line
    shift 2
    prepare_items "$@"
    lines=()
    last_open=0
    while IFS= read -r line; do
        lines+=("$line")
    done <"$file"
    if [ -n "$line" ]; then
        lines+=("$line")
        last_open=1
    fi
    matches_from 0 0 && return 0
    printf '%s differs: expected\n' "$name"
    if [ "$#" = 0 ]; then
        printf '  (nothing)\n'
    else
        printf '  %s\n' "$@"
    fi
    printf 'got\n'
    sed 's/^/  /' "$file" | cat -A | sed 's/\$$//'
    different=1
}

different=0
if [ "$status" != "$expected_exit" ]; then
    printf 'exit status %s, expected %s\n' "$status" "$expected_exit"
    different=1
fi
if [ -n "$out_file" ]; then
    expected_output=$(eval "printf '%s' \"$out_file\"")
    if ! cmp -s "$expected_output" "$work/stdout"; then
        printf 'standard output differs from %s:\n' "$expected_output"
        diff "$expected_output" "$work/stdout" | head -40
        different=1
    fi
else
    check_stream 'standard output' "$work/stdout" "${out_items[@]}"
fi
check_stream 'standard error' "$work/stderr" "${err_items[@]}"
for entry in "${made[@]}"; do
    name=${entry%%[[:blank:]]*}
    description=${entry#*[[:blank:]]}
    kind=$(cd "$work/folder" && file -b "$name" 2>&1)
    if [[ $kind != "$description"* ]]; then
        printf "%s: '%s', expected '%s...'\n" "$name" "$kind" "$description"
        different=1
    fi
done
if [ "$different" = 1 ]; then
    printf 'case %s (%s), run: %s\n' "$case_name" "$case_file" "$command"
    exit 1
fi
