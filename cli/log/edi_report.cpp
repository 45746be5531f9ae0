#include "cli/log/edi_report.h"

#include <cstdint>
#include <string>

#include "core/text.h"
#include "logs/edi.h"

namespace velmoro::cli {

namespace {

constexpr int EXIT_OK = LOG_EXIT_OK;
constexpr int EXIT_PROBLEM = LOG_EXIT_PROBLEM;
constexpr std::int64_t HUNDREDTHS = 100;

void appendHundredths(std::string& out, std::int64_t hundredths) {
    out += std::to_string(hundredths / HUNDREDTHS);
    out += hundredths % HUNDREDTHS < 10 ? ".0" : ".";
    out += std::to_string(hundredths % HUNDREDTHS);
}

/// A report row for a contact whose points differ from the claimed ones, or for every one.
void appendContactRow(std::string& row, std::size_t number, const edi::Line& read) {
    row += std::to_string(number) + '\t' + escapedForTerminal(read.fields[edi::Call]) + '\t' +
           escapedForTerminal(read.fields[edi::ReceivedWwl]) + '\t';
    if (read.score.scored) {
        appendHundredths(row, read.score.hundredthsKm);
    }
    row += '\t';
    row += read.claimedPoints ? std::to_string(*read.claimedPoints) : std::string();
    row += '\t' + std::to_string(read.score.points) + '\t' + read.score.note;
    if (!read.claimedPoints) {
        row += read.score.note.empty() ? "" : "; ";
        row += read.claimed == edi::Line::Claimed::TooLarge ? "claimed points too large to hold"
                                                             : "claimed points not a whole number";
    }
    row += '\n';
}

}  // namespace

int runEdi(const LogOptions& options, std::FILE* in, Output& out, Messages& messages) {
    int status = EXIT_OK;
    edi::Reader reader;
    RepeatedProblems problems(messages, "lines");
    if (!options.fix) {
        out.append("# line\tcall\twwl\tkm\tclaimed\tcomputed\tnote\n");
    }
    // --fix writes the log once its totals are known, so it holds the log; a line too long to
    // hold means no fix, and then nothing more is held.
    std::string text;
    bool holding = options.fix;
    edi::LineReader lines(
        [in](char* buffer, std::size_t size) { return std::fread(buffer, 1, size, in); });
    edi::LogLine line;
    while (lines.next(line)) {
        const edi::Line read = line.tooLong ? reader.readTooLong() : reader.read(line.text);
        if (line.tooLong) {
            holding = false;
            text = std::string();
        } else if (holding) {
            text += line.lead;
            text += line.text;
            text += line.ending;
        }
        if (read.kind == edi::Line::Kind::Malformed) {
            problems.say("line " + std::to_string(line.number), escapedForTerminal(read.problem));
            status = EXIT_PROBLEM;
            continue;
        }
        // Without an own locator no contact is scored; that is said once, below.
        if (options.fix || read.kind != edi::Line::Kind::Contact || !reader.own()) {
            continue;
        }
        const bool agrees = read.claimedPoints && *read.claimedPoints == read.score.points &&
                            read.score.note.empty();
        if (agrees && !options.all) {
            continue;
        }
        appendContactRow(out.buffer(), line.number, read);
        out.flushIfFull();
    }
    problems.sayCounts();
    if (std::ferror(in)) {
        messages.say("error reading the log");
        return EXIT_PROBLEM;
    }

    if (!reader.own()) {
        const std::string why = reader.ownLocatorProblem();
        if (options.fix) {
            messages.say("not fixed: " + why + ", so no contact can be scored");
            return EXIT_PROBLEM;
        }
        if (reader.contactLines() > 0) {
            messages.say(why + ": no contact is scored");
            status = EXIT_PROBLEM;
        }
    }
    if (options.fix) {
        // A fix that cannot be sure changes nothing.
        if (const std::string why = reader.fixRefusal(); !why.empty()) {
            messages.say("not fixed: " + why);
            return EXIT_PROBLEM;
        }
    } else if (!reader.contactsSectionSeen()) {
        messages.say("the log has no [QSORecords] section");
        status = EXIT_PROBLEM;
    }
    const std::string claimedSum = reader.claimedSum() ? std::to_string(*reader.claimedSum())
                                                       : std::string("too large to hold");
    if (options.fix) {
        edi::Reader again;
        edi::Lines fixing(text);
        while (fixing.next(line)) {
            out.append(line.lead);
            out.append(edi::fixedLine(line.text, again.read(line.text), reader));
            out.append(line.ending);
            out.flushIfFull();
        }
        if (!out.flush()) {
            return EXIT_PROBLEM;  // said by the caller; no summary of what was not written
        }
        messages.say(counted(reader.contacts(), "contact", "contacts") + ": " + claimedSum +
                     " points claimed, " + std::to_string(reader.computedSum()) + " computed");
        return status;
    }

    const auto orNone = [](const std::optional<std::string>& value) {
        return value ? escapedForTerminal(*value) : std::string("none");
    };
    std::string& totals = out.buffer();
    totals += "contacts\t" + std::to_string(reader.contacts()) + '\n';
    totals += "claimed points (CQSOP)\t" + orNone(reader.claimedTotal()) + '\n';
    totals += "claimed points (sum of contacts)\t" + claimedSum + '\n';
    totals += "computed points\t" +
              (reader.own() ? std::to_string(reader.computedSum()) : std::string("none")) + '\n';
    totals += "best DX claimed (CODXC)\t" + orNone(reader.claimedBestDx()) + '\n';
    totals += "best DX computed\t" +
              (reader.bestDx().hundredthsKm >= 0 ? escapedForTerminal(edi::bestDxText(reader.bestDx()))
                                                  : std::string("none")) +
              '\n';
    return status;
}

}  // namespace velmoro::cli
