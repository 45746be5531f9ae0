#!/bin/sh
# Runs a program with an argument that holds a control character, which CTest cannot pass: ESC
# in an argument stands for the escape character. Prints the exit status and standard error.
# Usage: control_argument.sh PROGRAM [ARG...]
program=$1
shift
escape=$(printf '\033')
for arg in "$@"; do
    set -- "$@" "$(printf '%s' "$arg" | sed "s/ESC/$escape/g")"
    shift
done
"$program" "$@" 2>&1 >/dev/null
printf 'exit=%s\n' "$?"
