#include "cli/map/map_tool.h"

#include <cstdint>
#include <string>

#include "cli/map/map_targets.h"
#include "core/text.h"
#include "logs/adif_reader.h"
#include "logs/edi.h"
#include "logs/log_text.h"
#include "core/constants.h"

namespace velmoro::cli {

namespace {


QString labelOf(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).trimmed();
}

/// Collects a log's stations, with a message for each thing left out.
class LogInput {
public:
    explicit LogInput(Messages& messages) : messages_(messages) {}

    /// Reads a log's stations; false when it cannot be read.
    bool readLog(std::FILE* log) {
        std::string start(READ_BLOCK_BYTES, '\0');
        start.resize(std::fread(start.data(), 1, start.size(), log));
        if (edi::isEdiLog(start)) {
            readEdi(log, std::move(start));
        } else {
            readAdif(log, std::move(start));
        }
        return !std::ferror(log);
    }

    void leaveOut(const std::string& message) {
        messages_.say(message + "; left out");
        problems = true;
    }

    std::optional<GridPosition> logHome;
    std::vector<map::MapTarget> targets;
    bool problems = false;

private:
    void readAdif(std::FILE* log, std::string start) {
        adif::AdifReader reader(
            [log](char* buffer, std::size_t size) { return std::fread(buffer, 1, size, log); },
            std::move(start));
        std::uint64_t record = 0;
        adif::MalformedTally malformed;
        while (const adif::Piece* piece = reader.next()) {
            malformed.add(piece->unit.malformed, [&](const adif::Malformed& place) {
                leaveOut("log byte " + std::to_string(place.offset) + ": " +
                         escapedForTerminal(adif::describe(place)));
            });
            if (piece->kind == adif::Piece::Kind::Oversized && !piece->header) {
                leaveOut("log record " + std::to_string(++record) + " at byte " +
                         std::to_string(piece->offset) + ": too long to read");
            }
            if (piece->kind != adif::Piece::Kind::Record) {
                continue;
            }
            const adif::Unit& unit = piece->unit;
            const auto call = adif::fieldData(unit, "CALL").value_or(std::string_view());
            const std::string where =
                "log record " + std::to_string(++record) + " (" + escapedForTerminal(call) + "): ";
            if (!unit.endTag) {
                leaveOut(where + "not ended by <EOR>");
                continue;
            }
            // The record's own position is the map's centre when --home is not given; a
            // stand-in own position keeps a missing one from hiding what else is wrong.
            const adif::Contact own = adif::readContact(unit, std::nullopt);
            if (!logHome && own.own) {
                logHome = own.own;
            }
            const adif::Contact contact = adif::readContact(unit, GridPosition{0, 0});
            if (contact.other) {
                targets.push_back({*contact.other, labelOf(call)});
            } else {
                leaveOut(where + escapedForTerminal(contact.problem));
            }
        }
        if (malformed.unnamed() > 0) {
            leaveOut("log: and " + std::to_string(malformed.unnamed()) + " more malformed places");
        }
    }

    void readEdi(std::FILE* log, std::string start) {
        edi::Reader reader;
        edi::LineReader lines(
            [log](char* buffer, std::size_t size) { return std::fread(buffer, 1, size, log); },
            std::move(start));
        edi::LogLine line;
        while (lines.next(line)) {
            const edi::Line read = line.tooLong ? reader.readTooLong() : reader.read(line.text);
            const std::string where = "log line " + std::to_string(line.number) + ": ";
            if (read.kind == edi::Line::Kind::Malformed) {
                leaveOut(where + escapedForTerminal(read.problem));
            } else if (read.kind == edi::Line::Kind::Contact) {
                std::string problem;
                const std::string_view wwl = logtext::trimmed(read.fields[edi::ReceivedWwl]);
                if (const auto position = locatorPosition(wwl, problem)) {
                    targets.push_back({*position, labelOf(read.fields[edi::Call])});
                } else {
                    leaveOut(where + "WWL " + problem);
                }
            }
        }
        if (!logHome) {
            logHome = reader.own();
        }
    }

    Messages& messages_;
};

}  // namespace

bool readLogStations(std::FILE* log, Messages& messages, LogStations& stations) {
    LogInput input(messages);
    const bool read = input.readLog(log);
    stations = {input.logHome, std::move(input.targets), input.problems};
    return read;
}

}  // namespace velmoro::cli
