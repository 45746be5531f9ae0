/*
 * Reads the stations of an ADIF or EDI log for the map. readLogStations runs a LogInput, which
 * reads one block first and uses it to choose the reader. That block is handed to the chosen
 * reader as its start, so the format test loses none of the input. Each usable contact becomes a
 * target labelled with its call. Each record or line that cannot be used goes to Messages and sets
 * problems; the log's own locator becomes logHome.
 */
#include "cli/map/map_tool.h"

#include <cstdint>
#include <string>

#include "cli/map/map_targets.h"
#include "core/constants.h"
#include "core/text.h"
#include "logs/adif_contacts.h"
#include "logs/edi_contacts.h"
#include "logs/log_text.h"

namespace velmoro::cli {

namespace {

// The bytes are read as UTF-8 and stripped of surrounding whitespace, so a call written with
// padding still gives a clean label.
QString labelOf(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).trimmed();
}

/// Collects a log's stations, with a message for each thing left out.
class LogInput {
public:
    explicit LogInput(Messages& messages) : messages_(messages) {}

    /// Reads a log's stations; false when it cannot be read.
    bool readLog(std::FILE* log) {
        // Reads up to READ_BLOCK_BYTES, then shrinks the buffer to what fread returned, so a short
        // or empty file gives a shorter start and no trailing zero bytes.
        std::string start(READ_BLOCK_BYTES, '\0');
        start.resize(std::fread(start.data(), 1, start.size(), log));
        if (edi::isEdiLog(start)) {
            readEdi(log, std::move(start));
        } else {
            readAdif(log, std::move(start));
        }
        // Only a read error makes this false; malformed or unusable content is reported through
        // leaveOut and the problems flag instead.
        return !std::ferror(log);
    }

    // Every omission goes through here, so problems is true exactly when at least one message was
    // said.
    void leaveOut(const std::string& message) {
        messages_.say(message + "; left out");
        problems = true;
    }

    // These are public so readLogStations can move them out once reading ends.
    std::optional<GridPosition> logHome;
    std::vector<map::MapTarget> targets;
    bool problems = false;

private:
    void readAdif(std::FILE* log, std::string start) {
        logs::AdifContactReader reader(
            [log](char* buffer, std::size_t size) { return std::fread(buffer, 1, size, log); },
            std::move(start));
        // Malformed places are reported through the callback as they come; those the tally keeps
        // only as a count are reported once at the end.
        adif::MalformedTally malformed;
        while (const adif::Piece* piece = reader.next()) {
            malformed.add(piece->unit.malformed, [&](const adif::Malformed& place) {
                leaveOut("log byte " + std::to_string(place.offset) + ": " +
                         escapedForTerminal(adif::describe(place)));
            });
            // A piece that yields no contact carries no record, and is passed over once its
            // malformed places are reported.
            const logs::Contact* contact = reader.contact();
            if (contact == nullptr) {
                continue;
            }
            // This is checked after the contact lookup because the message needs the record's
            // number.
            if (piece->kind == adif::Piece::Kind::Oversized) {
                leaveOut("log record " + std::to_string(contact->number) + " at byte " +
                         std::to_string(piece->offset) + ": too long to read");
                continue;
            }
            const std::string_view call = contact->written(logs::Field::Call);
            const std::string where = "log record " + std::to_string(contact->number) + " (" +
                                      escapedForTerminal(call) + "): ";
            if (!piece->unit.endTag) {
                leaveOut(where + "not ended by <EOR>");
                continue;
            }
            // The first record's own position is the map's centre when --home is not given.
            if (!logHome && contact->own) {
                logHome = contact->own;
            }
            if (contact->other) {
                targets.push_back({*contact->other, labelOf(call)});
            } else {
                leaveOut(where + escapedForTerminal(logs::describe(
                                     problemOf(*contact, logs::Problem::Kind::NoOtherPosition))));
            }
        }
        if (malformed.unnamed() > 0) {
            leaveOut("log: and " + std::to_string(malformed.unnamed()) + " more malformed places");
        }
    }

    // Scoring::Skip makes the reader skip scoring; only positions and calls are taken.
    void readEdi(std::FILE* log, std::string start) {
        // The map places the contacts; their points are no part of it.
        logs::EdiContactReader reader(
            [log](char* buffer, std::size_t size) { return std::fread(buffer, 1, size, log); },
            std::move(start), edi::MAX_LINE_BYTES, edi::Reader::Scoring::Skip);
        while (reader.next()) {
            const std::string where = "log line " + std::to_string(reader.line().number) + ": ";
            if (reader.read().kind == edi::Line::Kind::Malformed) {
                leaveOut(where + escapedForTerminal(reader.read().problem));
            } else if (const logs::Contact* contact = reader.contact()) {
                // The station worked is where the contest scores it: a six-character WWL.
                if (contact->other) {
                    targets.push_back(
                        {*contact->other, labelOf(contact->written(logs::Field::Call))});
                } else {
                    leaveOut(where + escapedForTerminal(logs::describe(problemOf(
                                         *contact, logs::Problem::Kind::NotSixCharacters))));
                }
            }
        }
        // The header's own locator is taken after all the lines are read, and only when none is
        // set yet.
        if (!logHome) {
            logHome = reader.log().own();
        }
    }

    /// The contact's problem of that kind, which it has.
    static const logs::Problem& problemOf(const logs::Contact& contact, logs::Problem::Kind kind) {
        // The walk stops at the last problem, so the index stays in range. With three problems and
        // the wanted kind at index 1, it returns problem 1; the caller must ask only for a kind
        // the contact has.
        std::size_t i = 0;
        while (i + 1 < contact.problemCount() && contact.problem(i).kind != kind) {
            ++i;
        }
        return contact.problem(i);
    }

    Messages& messages_;
};

}  // namespace

bool readLogStations(std::FILE* log, Messages& messages, LogStations& stations) {
    LogInput input(messages);
    const bool read = input.readLog(log);
    // Stations are handed over even when reading failed, so the caller still gets whatever was
    // read before the error.
    stations = {input.logHome, std::move(input.targets), input.problems};
    return read;
}

}  // namespace velmoro::cli
