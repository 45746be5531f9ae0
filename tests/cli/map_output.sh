#!/bin/sh
# velmoro-map's output file in the places a user may point it at, each case one line: run with no
# environment at all, a name that is not UTF-8, a FIFO, a symbolic link to a device that is full, a
# link to a file not there yet, a file whose permissions must stay, and a folder.
# Usage: map_output.sh VELMORO_MAP
tool=$(realpath "$1")
dir=$(mktemp -d) || exit 99
cd "$dir" || exit 99

env -i "$tool" --home JN61FV --size 300 -o quiet.png IO91WM >out.txt 2>err.txt
printf 'no environment: exit=%s stdout=%s stderr=%s [%s]\n' "$?" "$(wc -c <out.txt)" \
    "$(wc -c <err.txt)" "$(file -b quiet.png | cut -d, -f1)"

"$tool" --home JN61FV --size 300 -o "$(printf 'caf\351.png')" 2>err.txt
printf 'name not UTF-8: exit=%s [%s]\n' "$?" "$(ls | grep -c "^$(printf 'caf\351.png')\$")"

mkfifo fifo.png
(timeout 60 cat fifo.png >from-fifo) &
timeout 60 "$tool" --home JN61FV --size 300 -o fifo.png 2>err.txt
status=$?
wait
printf 'fifo: exit=%s [%s] still a fifo: %s\n' "$status" "$(file -b from-fifo | cut -d, -f1)" \
    "$([ -p fifo.png ] && echo yes || echo no)"

ln -s /dev/full full.png
"$tool" --home JN61FV --size 300 -o full.png 2>err.txt
printf 'link to /dev/full: exit=%s %s /dev/full still a device: %s, the link still a link: %s\n' \
    "$?" "$(cat err.txt)" "$([ -c /dev/full ] && echo yes || echo no)" \
    "$([ -L full.png ] && echo yes || echo no)"

mkdir sub
ln -s sub/later.svg later.svg
"$tool" --home JN61FV --size 300 -o later.svg 2>err.txt
printf 'link to a file not there yet: exit=%s [%s] the link still a link: %s\n' "$?" \
    "$(file -b sub/later.svg | cut -d' ' -f1)" "$([ -L later.svg ] && echo yes || echo no)"

: >kept.pdf
chmod 640 kept.pdf
"$tool" --home JN61FV --size 300 -o kept.pdf 2>err.txt
printf 'replaced file: exit=%s [%s] mode %s, files left beside: %s\n' "$?" \
    "$(file -b kept.pdf | cut -d' ' -f1)" "$(stat -c %a kept.pdf)" "$(ls -A | grep -c '^\.')"

mkdir folder.png
"$tool" --home JN61FV --size 300 -o folder.png 2>err.txt
printf 'folder: exit=%s %s\n' "$?" "$(cat err.txt)"

cd / && rm -rf "$dir"
