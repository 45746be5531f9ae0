#!/bin/sh
# Opens the ranking page of the fixture contest in headless Chromium and reads its tables back
# from the page as the browser built it: first as written, then after a click on a column header
# (a copy of the page with one line that clicks, since a headless browser has no mouse).
# Usage: check_page_browser.sh TOOL CONTEST_DIR
tool=$1
contest=$2
browser=$(command -v chromium || command -v chromium-browser) || {
    echo "no chromium"
    exit 99
}
work=$(mktemp -d) || exit 99
trap 'rm -rf "$work"' EXIT
cp -r "$contest/logs" "$work/logs" || exit 99
"$tool" check --out "$work/out" "$work/logs" >/dev/null || exit 99

# The body rows of every table as tab-separated text, one table after the other.
rows() {
    "$browser" --headless --no-sandbox --disable-gpu --disable-background-networking \
        --disable-component-update --disable-sync --no-first-run \
        --user-data-dir="$work/profile" --dump-dom "file://$1" 2>/dev/null |
        tr -d '\n' | sed 's#<tbody>#\n#g; s#</tbody>#\n#g' | grep '^<tr>' |
        sed 's#</tr>#\n#g' | sed 's#^<tr><td>##; s#</td><td>#\t#g; s#</td>$##' | grep -v '^$'
}

page=$work/out/ranking.html
# The ranking files without their header and section column, in the page's order.
for band in 144MHz 432MHz; do
    tail -n +2 "$work/out/ranking_$band.tsv" | cut -f 2-
done >"$work/expected"
rows "$page" >"$work/shown"
if diff "$work/expected" "$work/shown"; then
    echo "the page shows the ranking"
fi

# A click on "checked" of the 144 MHz SINGLE table: fewest points first, the header marked.
sed 's#</body>#<script>document.querySelectorAll("table.ranking")[1].tHead.rows[0].cells[3].click();</script></body>#' \
    "$page" >"$work/clicked.html"
rows "$work/clicked.html" | cut -f 2,4 | sed -n 3,5p | tr '\t\n' ' ;'
echo
"$browser" --headless --no-sandbox --disable-gpu --disable-background-networking \
    --disable-component-update --disable-sync --no-first-run --user-data-dir="$work/profile" \
    --dump-dom "file://$work/clicked.html" 2>/dev/null | grep -o '<th aria-sort="[a-z]*">[a-z ]*</th>'
