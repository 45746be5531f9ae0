/*
 * Reads an EDI contest log from a stream line by line and prints one of two things. Without --fix
 * it prints a tab-separated row for each contact whose claim disagrees with the computed points,
 * then the totals. With --fix it holds the whole log and writes it back corrected. HeldLog keeps
 * the log's bytes and the offsets of each line. Once the reader has seen every line and its sums,
 * fixedLine rewrites each held line. A fix that is refused returns before any of the log is
 * written.
 */
#include "cli/log/edi_report.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/figures.h"
#include "core/text.h"
#include "logs/edi.h"
#include "logs/edi_contacts.h"

namespace velmoro::cli {

namespace {

constexpr int EXIT_OK = LOG_EXIT_OK;
constexpr int EXIT_PROBLEM = LOG_EXIT_PROBLEM;

/// A report row for a contact whose points differ from the claimed ones, or for every one.
void appendContactRow(std::string& row, const logs::Contact& contact, const edi::Line& read) {
    // Appended piece by piece: a report may have a row for every contact of a large log.
    row += std::to_string(contact.number);
    row += '\t';
    row += escapedForTerminal(contact.written(logs::Field::Call));
    row += '\t';
    row += escapedForTerminal(contact.written(logs::Field::OtherLocator));
    row += '\t';
    // The km and claimed columns stay empty rather than zero when a contact is unscored or
    // unclaimed, so later columns keep their place.
    if (read.score.scored) {
        appendHundredths(row, read.score.hundredthsKm);
    }
    row += '\t';
    if (read.claimedPoints) {
        row += std::to_string(*read.claimedPoints);
    }
    row += '\t';
    row += std::to_string(read.score.points);
    row += '\t';
    row += read.score.note;
    // Points problems are added to the note column, after "; " only when the score's own note is
    // non-empty.
    for (std::size_t i = 0; i < contact.problemCount(); ++i) {
        const logs::Problem& problem = contact.problem(i);
        if (problem.kind == logs::Problem::Kind::PointsNotANumber ||
            problem.kind == logs::Problem::Kind::PointsTooLarge) {
            row += read.score.note.empty() ? "" : "; ";
            row += logs::describe(problem);
        }
    }
    row += '\n';
}

/// A log held for --fix: its bytes, and where each line may be corrected.
struct HeldLog {
    // Offsets into the one shared bytes buffer instead of a string per line. Lead and ending
    // lengths fit in a byte each.
    struct HeldLine {
        std::size_t start = 0;         // of its text in `bytes`
        std::uint32_t textLength = 0;  // a line held is at most MAX_LINE_BYTES long
        std::uint8_t leadLength = 0;
        std::uint8_t endingLength = 0;
        edi::FixPlace place;
    };
    std::string bytes;
    std::vector<HeldLine> lines;

    // The lead is appended first, so start points at the text. The lead lies just before start and
    // the ending just after the text, which is how the writing loop rebuilds each line.
    void hold(const edi::LogLine& line, const edi::Line& read) {
        bytes += line.lead;
        lines.push_back({bytes.size(), static_cast<std::uint32_t>(line.text.size()),
                         static_cast<std::uint8_t>(line.lead.size()),
                         static_cast<std::uint8_t>(line.ending.size()),
                         edi::fixPlace(line.text, read)});
        bytes += line.text;
        bytes += line.ending;
    }
    // Fresh empty containers are assigned instead of calling clear, so the memory held so far can
    // be released.
    void drop() {
        bytes = std::string();
        lines = std::vector<HeldLine>();
    }
};

}  // namespace

int runEdi(const LogOptions& options, std::FILE* in, Output& out, Messages& messages) {
    int status = EXIT_OK;
    RepeatedProblems problems(messages, "lines");
    if (!options.fix) {
        // Only the report gets a heading; with --fix the output is the log itself.
        out.append("# line\tcall\twwl\tkm\tclaimed\tcomputed\tnote\n");
    }
    // --fix writes the log once its totals are known, so it holds the log with the places to
    // correct; a line too long to hold means no fix, and then nothing more is held.
    HeldLog held;
    bool holding = options.fix;
    logs::EdiContactReader contacts(
        [in](char* buffer, std::size_t size) { return std::fread(buffer, 1, size, in); });
    const edi::Reader& reader = contacts.log();
    while (contacts.next()) {
        const edi::LogLine& line = contacts.line();
        const edi::Line& read = contacts.read();
        // Once a line is too long, holding stays off for the rest of the log.
        if (line.tooLong) {
            holding = false;
            held.drop();
        } else if (holding) {
            held.hold(line, read);
        }
        if (read.kind == edi::Line::Kind::Malformed) {
            problems.say("line " + std::to_string(line.number), escapedForTerminal(read.problem));
            status = EXIT_PROBLEM;
            continue;
        }
        // Without an own locator no contact is scored; that is said once, below.
        const logs::Contact* contact = contacts.contact();
        // No row is written with --fix, nor for a line without a contact, nor when the log has no
        // own locator.
        if (options.fix || contact == nullptr || !reader.own()) {
            continue;
        }
        // Claimed 312, computed 312 and no note means agreement, so the row is skipped unless
        // --all is given. A contact that claims nothing always gets a row.
        const bool agrees = read.claimedPoints && *read.claimedPoints == read.score.points &&
                            read.score.note.empty();
        if (agrees && !options.all) {
            continue;
        }
        appendContactRow(out.buffer(), *contact, read);
        out.flushIfFull();
    }
    problems.sayCounts();
    // Checked before any verdict on the log, since a read error means it was not seen whole.
    if (std::ferror(in)) {
        messages.say("error reading the log");
        return EXIT_PROBLEM;
    }

    const bool notEdi = !reader.firstSectionSeen() && !reader.contactsSectionSeen();
    if (notEdi) {
        messages.say(std::string(options.fix ? "not fixed: " : "") +
                     "not an EDI log: no [REG1TEST;1] line and no [QSORecords] section");
        if (options.fix) {
            return EXIT_PROBLEM;
        }
        status = EXIT_PROBLEM;
    } else if (!reader.own()) {
        const std::string why = reader.ownLocatorProblem();
        if (options.fix) {
            messages.say("not fixed: " + why + ", so no contact can be scored");
            return EXIT_PROBLEM;
        }
        // Without an own locator, the report complains only when there were contact lines to
        // score.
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
    } else if (!notEdi && !reader.contactsSectionSeen()) {
        messages.say("the log has no [QSORecords] section");
        status = EXIT_PROBLEM;
    }
    // A claimed sum that overflowed is shown as text instead of a number.
    const std::string claimedSum = reader.claimedSum() ? std::to_string(*reader.claimedSum())
                                                       : std::string("too large to hold");
    if (options.fix) {
        const std::string_view bytes = held.bytes;
        for (const HeldLog::HeldLine& line : held.lines) {
            // Each line is rebuilt as lead, corrected text and ending, read back through the
            // offsets taken in hold.
            out.append(bytes.substr(line.start - line.leadLength, line.leadLength));
            out.append(
                edi::fixedLine(bytes.substr(line.start, line.textLength), line.place, reader));
            out.append(bytes.substr(line.start + line.textLength, line.endingLength));
            out.flushIfFull();
        }
        if (!out.flush()) {
            return EXIT_PROBLEM;  // said by the caller; no summary of what was not written
        }
        // The summary comes only after the corrected log is fully written.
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
    // With no own locator nothing was computed, so "none" is shown instead of a zero sum.
    totals += "computed points\t" +
              (reader.own() ? std::to_string(reader.computedSum()) : std::string("none")) + '\n';
    totals += "best DX claimed (CODXC)\t" + orNone(reader.claimedBestDx()) + '\n';
    // A negative distance means no contact was scored, so no best DX is shown.
    totals +=
        "best DX computed\t" +
        (reader.bestDx().hundredthsKm >= 0 ? escapedForTerminal(edi::bestDxText(reader.bestDx()))
                                           : std::string("none")) +
        '\n';
    return status;
}

}  // namespace velmoro::cli
