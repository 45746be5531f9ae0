# Compares the outcomes `velmoro-log check` gave a generated contest with the truth the generator
# wrote (contest_generator --truth), and prints precision and recall per outcome as a Markdown
# table, then every line where the two differ (the first `shown` of them).
#
#   awk -F '\t' -v reports=REPORT_DIR [-v shown=N] -f contest_truth.awk TRUTH_TSV
#
# The station reports are found through the ranking: its call and file columns name each log's
# station, and the station report is CALL_144MHz.tsv, the call with characters other than
# letters and digits as '_'. Exit status 1 when any line differs, 2 when a report is missing.

function column(header, name,    i) {
    for (i = 1; i <= header[0]; ++i) {
        if (header[i] == name) {
            return i
        }
    }
    printf "%s has no column \"%s\"\n", current, name > "/dev/stderr"
    exitCode = 2
    exit 2
}

function readHeader(line, header,    n, i, cells) {
    n = split(line, cells, "\t")
    for (i = 1; i <= n; ++i) {
        header[i] = cells[i]
    }
    header[0] = n
}

function baseName(path) {
    sub(/.*\//, "", path)
    return path
}

function readStation(file, call,    name, line, cells, header, lineColumn, outcomeColumn) {
    name = toupper(call)
    gsub(/[^A-Za-z0-9.,+-]/, "_", name)
    current = reports "/" name "_144MHz.tsv"
    if ((getline line < current) <= 0) {
        printf "no report %s for %s\n", current, file > "/dev/stderr"
        exitCode = 2
        exit 2
    }
    readHeader(line, header)
    lineColumn = column(header, "line")
    outcomeColumn = column(header, "outcome")
    while ((getline line < current) > 0) {
        split(line, cells, "\t")
        found[file, cells[lineColumn]] = cells[outcomeColumn]
        checked[file, cells[lineColumn]] = 1
    }
    close(current)
}

BEGIN {
    split("confirmed|not in log|busted call|wrong locator|wrong number|time mismatch|unchecked|" \
          "unique|duplicate|outside the contest|problem line", outcomes, "|")
    if (shown == "") {
        shown = 20
    }
    current = reports "/ranking_144MHz.tsv"
    if ((getline line < current) <= 0) {
        printf "no ranking %s\n", current > "/dev/stderr"
        exitCode = 2
        exit 2
    }
    readHeader(line, header)
    callColumn = column(header, "call")
    fileColumn = column(header, "file")
    while ((getline line < current) > 0) {
        split(line, cells, "\t")
        stationFile[baseName(cells[fileColumn])] = cells[callColumn]
    }
    close(current)
    for (file in stationFile) {
        readStation(file, stationFile[file])
    }
}

FNR == 1 {
    next
}

{
    key = $1 SUBSEP $2
    got = (key in found) ? found[key] : "(no line)"
    delete checked[key]
    ++expected[$4]
    ++given[got]
    if (got == $4) {
        ++agreed[$4]
    } else if (++differ <= shown) {
        printf "%s line %s (%s, %s): expected %s, the check says %s\n", $1, $2, $3, $5, $4, got \
            > "/dev/stderr"
    }
}

END {
    if (exitCode != "") {
        exit exitCode
    }
    for (key in checked) {
        split(key, parts, SUBSEP)
        ++differ
        printf "%s line %s: the check has a line the generator did not write\n", parts[1],
            parts[2] > "/dev/stderr"
    }
    print "| outcome | expected | found | agreed | precision | recall |"
    print "|---|---:|---:|---:|---:|---:|"
    for (i = 1; i <= 11; ++i) {
        o = outcomes[i]
        if (!expected[o] && !given[o]) {
            continue
        }
        precision = given[o] ? sprintf("%.4f", agreed[o] / given[o]) : "-"
        recall = expected[o] ? sprintf("%.4f", agreed[o] / expected[o]) : "-"
        printf "| %s | %d | %d | %d | %s | %s |\n", o, expected[o], given[o], agreed[o],
            precision, recall
    }
    printf "%d lines differ\n", differ
    exit differ > 0 ? 1 : 0
}
