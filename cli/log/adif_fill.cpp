/*
 * Copies an ADIF log from a stdio stream to the output one piece at a time. Records ended by <EOR>
 * go through the distance plan and writeRecord. Every other piece is appended byte for byte.
 * fillAdifLog makes one AdifFiller per log. Its run pulls pieces from the contact reader, passes
 * each to handle and flushes whenever the buffer fills. Each problem found sets the shared status
 * to EXIT_PROBLEM without stopping the copy. Counts of written, kept and unmeasurable distances
 * feed the closing summary.
 */
#include "cli/log/adif_fill.h"

#include <cstdint>
#include <string>

#include "cli/log/log_options.h"
#include "core/text.h"
#include "logs/adif_contacts.h"

namespace velmoro::cli {

namespace {

constexpr int EXIT_OK = LOG_EXIT_OK;
constexpr int EXIT_PROBLEM = LOG_EXIT_PROBLEM;

/// Writes an ADIF log back with its distances, a piece at a time as the reader hands them out.
class AdifFiller {
public:
    AdifFiller(const adif::DistanceOptions& options, Output& out, Messages& messages)
        : options_(options), out_(out), messages_(messages), notMeasurable_(messages, "records") {}

    // The report of read errors, the remaining malformed count and the grouped not-measurable
    // messages comes before the final flush. The summary follows only after that flush succeeds.
    int run(std::FILE* in) {
        // The distance plan reads the positions itself, with the home.
        logs::AdifContactReader reader(
            [in](char* buffer, std::size_t size) { return std::fread(buffer, 1, size, in); }, {},
            logs::AdifContactReader::Positions::Skip);
        while (const adif::Piece* piece = reader.next()) {
            handle(*piece, reader.contact());
            // A failed flush stops at once, leaving the rest of the input unread.
            if (!out_.flushIfFull()) {
                return EXIT_PROBLEM;
            }
        }
        if (std::ferror(in)) {
            messages_.say("error reading the log");
            status_ = EXIT_PROBLEM;
        }
        // Places the tally did not name one by one are told here as a single count.
        if (malformed_.unnamed() > 0) {
            messages_.say("and " + std::to_string(malformed_.unnamed()) +
                          " more malformed places; copied unchanged");
        }
        notMeasurable_.sayCounts();
        if (!out_.flush()) {
            return EXIT_PROBLEM;  // said by the caller; no summary of what was not written
        }
        // Records copied unchanged fall into none of the three counts, so these need not add up to
        // the record total. Such records are those not ended or oversized. For example, 10 records
        // with 7 written, 2 kept and 1 not measurable leaves none copied unchanged.
        messages_.say(counted(reader.records(), "record", "records") + ": " +
                      counted(written_, "distance", "distances") + " written, " +
                      std::to_string(kept_) + " kept, " + std::to_string(notMeasurableCount_) +
                      " not measurable");
        return status_;
    }

private:
    // Malformed places are reported before the switch, so a header or text piece holding bad bytes
    // also marks the run as a problem.
    void handle(const adif::Piece& piece, const logs::Contact* contact) {
        reportMalformed(piece.unit.malformed);
        switch (piece.kind) {
            case adif::Piece::Kind::Header:
                // A header not closed by <EOH> is still copied, but it counts as a problem because
                // no record followed it.
                if (!piece.unit.endTag) {
                    fail("byte " + std::to_string(piece.offset) +
                         ": a header without <EOH> and no record after it; copied unchanged");
                }
                out_.append(piece.bytes);
                return;
            case adif::Piece::Kind::Text:
            case adif::Piece::Kind::PassThrough:
                out_.append(piece.bytes);
                return;
            // Oversized pieces are always copied unchanged. For a record, the reason is the first
            // problem the reader attached to its contact.
            case adif::Piece::Kind::Oversized:
                if (piece.header) {
                    // The header message names whichever of the two limits it broke: the field
                    // count or the byte size.
                    const std::string limit =
                        piece.tooManyFields
                            ? "more than " + std::to_string(adif::MAX_UNIT_FIELDS) + " fields"
                            : "longer than " + std::to_string(adif::MAX_UNIT_BYTES) + " bytes";
                    fail("the header at byte " + std::to_string(piece.offset) + ": " + limit +
                         "; copied unchanged");
                } else {
                    fail("record " + std::to_string(contact->number) + " at byte " +
                         std::to_string(piece.offset) + ": " + logs::describe(contact->problem(0)) +
                         "; copied unchanged");
                }
                out_.append(piece.bytes);
                return;
            case adif::Piece::Kind::Record:
                fill(piece, *contact);
                return;
        }
    }

    // Only a record ended by <EOR> is planned and rewritten. Each planned record adds to exactly
    // one of the three outcome counters.
    void fill(const adif::Piece& piece, const logs::Contact& contact) {
        const adif::Unit& unit = piece.unit;
        // Named only when something is said of it: most records need no words.
        const auto where = [&] {
            // A record without a call shows as "record 12 (?)".
            return "record " + std::to_string(contact.number) + " (" +
                   escapedForTerminal(
                       contact.has(logs::Field::Call) ? contact.written(logs::Field::Call) : "?") +
                   ")";
        };
        if (!unit.endTag) {
            // The byte is the piece offset plus the start of its first field. A piece at byte 1000
            // whose first field starts 2 bytes in is therefore reported at byte 1002, past the
            // line end before it.
            fail(where() + " at byte " + std::to_string(piece.offset + unit.fields.front().start) +
                 ": not ended by <EOR>; copied unchanged");
            out_.append(piece.bytes);
            return;
        }
        const adif::DistancePlan plan = adif::planDistance(unit, options_);
        // writeRecord appends straight into the output buffer. The flushIfFull in run, after each
        // piece, keeps that buffer bounded.
        adif::writeRecord(piece.bytes, unit, plan, out_.buffer());
        // A note is told whatever the outcome, apart from the not-measurable reason told below.
        if (!plan.note.empty()) {
            notMeasurable_.say(where(), escapedForTerminal(plan.note));
        }
        switch (plan.outcome) {
            case adif::DistancePlan::Outcome::Written:
                ++written_;
                break;
            case adif::DistancePlan::Outcome::Kept:
                ++kept_;
                break;
            case adif::DistancePlan::Outcome::NotMeasurable:
                ++notMeasurableCount_;
                notMeasurable_.say(where(), "not measurable: " + escapedForTerminal(plan.problem));
                break;
        }
    }

    // Any malformed place marks the run as a problem. The tally picks which places get their own
    // message through the callback; the rest stay counted for the end of run.
    void reportMalformed(const adif::MalformedPlaces& places) {
        if (places.count == 0) {
            return;
        }
        status_ = EXIT_PROBLEM;
        malformed_.add(places, [&](const adif::Malformed& place) {
            messages_.say("byte " + std::to_string(place.offset) + ": " +
                          escapedForTerminal(adif::describe(place)) + "; copied unchanged");
        });
    }

    void fail(const std::string& message) {
        messages_.say(message);
        status_ = EXIT_PROBLEM;
    }

    // Held by value, while the output and messages are borrowed and must outlive the filler.
    adif::DistanceOptions options_;
    Output& out_;
    Messages& messages_;
    RepeatedProblems notMeasurable_;
    // Only ever set to EXIT_PROBLEM after this; nothing sets it back to EXIT_OK.
    int status_ = EXIT_OK;
    adif::MalformedTally malformed_;
    std::uint64_t written_ = 0;
    std::uint64_t kept_ = 0;
    std::uint64_t notMeasurableCount_ = 0;
};

}  // namespace

// A fresh filler per call keeps counts and status from carrying over between logs.
int fillAdifLog(const adif::DistanceOptions& options, std::FILE* in, Output& out,
                Messages& messages) {
    AdifFiller filler(options, out, messages);
    return filler.run(in);
}

}  // namespace velmoro::cli
