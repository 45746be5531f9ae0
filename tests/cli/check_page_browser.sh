#!/bin/sh
# Opens the ranking page of the fixture contest in headless Chromium and reads its tables back
# from the page as the browser built it: first as written, then after a click on a column header
# (a copy of the page with a script that clicks, since a headless browser has no mouse), then the
# station page that a call's link on the ranking leads to.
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

# The page at $1 as the browser built it, after a script added before </body> (the second
# argument) has run; the script leaves what it read in a <pre id="read">.
dom() {
    sed '/^<\/body>$/,$d' "$1" >"$work/read.html"
    printf '<script>%s</script>\n</body>\n</html>\n' "$2" >>"$work/read.html"
    "$browser" --headless --no-sandbox --disable-gpu --disable-background-networking \
        --disable-component-update --disable-sync --no-first-run \
        --user-data-dir="$work/profile" --dump-dom "file://$work/read.html" 2>/dev/null
}

# The text between <pre id="read"> and </pre>, with the entities of & < > undone.
read_back() {
    tr -d '\r' | sed -n '/<pre id="read">/,/<\/pre>/p' | sed 's#.*<pre id="read">##; s#</pre>.*##' |
        sed 's/&lt;/</g; s/&gt;/>/g; s/&amp;/\&/g' | grep -v '^$'
}

# Functions for the scripts: rows(selector) gives the body rows of the tables it matches as
# tab-separated lines, one table after another; show(lines) leaves lines for read_back.
HELPERS='function rows(selector) { var lines = [];
  document.querySelectorAll(selector).forEach(function (t) {
    Array.prototype.forEach.call(t.tBodies[0].rows, function (r) {
      lines.push(Array.prototype.map.call(r.cells, function (c) { return c.textContent; })
        .join("\t"));
    });
  });
  return lines; }
function show(lines) { var read = document.createElement("pre"); read.id = "read";
  read.textContent = "\n" + lines.join("\n") + "\n"; document.body.appendChild(read); }'

# The page at $1 with the helpers and the script $2 run, read back.
run_on() {
    dom "$1" "$(printf '%s %s' "$HELPERS" "$2" | tr '\n' ' ')" | read_back
}

page=$work/out/ranking.html
# The ranking files as the page shows them: rank, call, claimed, checked total, then the outcome
# counts, best DX call and WWL in one cell, km (the page adds the cut in percent, left out here).
for band in 144MHz 432MHz; do
    tail -n +2 "$work/out/ranking_$band.tsv" |
        awk -F '\t' -v OFS='\t' '{ print $2, $3, $4, $22, $6, $7, $8, $9, $10, $11, $12, $13,
            $18, $19, $20, $14 " " $15, $16 }'
done >"$work/expected"
# The rows, then where the link of OK1CCC/P leads.
run_on "$page" 'var link = Array.prototype.filter.call(document.querySelectorAll("table.ranking a"),
    function (a) { return a.textContent === "OK1CCC/P"; })[0];
  show(rows("table.ranking").concat(["link " + link.getAttribute("href")]));' >"$work/ranking"
grep -v '^link ' "$work/ranking" | cut -f 1-4,6- >"$work/shown"
if diff "$work/expected" "$work/shown"; then
    echo "the page shows the ranking"
fi

# A click on "claimed" of the first table (144 MHz, single operator): smallest first, the header
# marked.
run_on "$page" 'var th = document.querySelectorAll("table.ranking")[0].tHead.rows[0].cells[2];
  th.click(); show(rows("table.ranking").slice(0, 3)
    .concat([th.textContent + " " + th.getAttribute("aria-sort")]));' |
    cut -f 2,3 | tr '\t\n' ' ;'
echo

# The link of OK1CCC/P, followed: the station page holds its contacts and leads back.
target=$(sed -n 's/^link //p' "$work/ranking")
echo "OK1CCC/P links to $target"
station=$work/out/$target
[ -f "$station" ] || exit 1
run_on "$station" 'show(rows("table.contacts").concat([document.querySelector("a")
    .getAttribute("href") + " " + document.querySelector("h1").textContent]));' | cut -f 1,4,11
