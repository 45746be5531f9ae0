#include "cli/log/log_conversions.h"
#include "cli/log/log_options.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "logs/adif_contacts.h"
#include "logs/adif_reader.h"
#include "logs/edi.h"
#include "logs/edi_contacts.h"
#include "logs/edi_to_adif.h"

namespace velmoro::cli {

namespace {

constexpr std::string_view PROGRAM = "velmoro-log";

/// Reads the records of an ADIF log into an entry, keeping what it says about each record in
/// record order.
class EntryReader {
public:
    EntryReader(convert::EdiEntry& entry, Messages& messages)
        : entry_(entry), messages_(messages) {}

    void read(std::FILE* in) {
        // The entry reads the positions itself, from the own locator it settles on.
        logs::AdifContactReader reader(
            [in](char* buffer, std::size_t size) { return std::fread(buffer, 1, size, in); }, {},
            logs::AdifContactReader::Positions::Skip);
        while (const adif::Piece* piece = reader.next()) {
            take(*piece, reader.contact(), reader.records());
        }
        records_ = reader.records();
        if (std::ferror(in)) {
            messages_.say("error reading the log");
            failed_ = true;
        }
        if (malformed_.unnamed() > 0) {
            said_.push_back(
                {records_, true,
                 "and " + std::to_string(malformed_.unnamed()) + " more malformed places"});
        }
    }

    /// Messages about records found while reading, in record order.
    const std::vector<convert::RecordMessage>& said() const { return said_; }
    std::uint64_t records() const { return records_; }
    std::uint64_t leftOut() const { return leftOut_; }
    bool failed() const { return failed_; }

private:
    /// A piece of the log and, for a record, its contact; `records` counted so far.
    void take(const adif::Piece& piece, const logs::Contact* contact, std::uint64_t records) {
        // Malformed places outside records belong to the header or to the record that follows.
        const std::uint64_t number = contact ? contact->number : records + (piece.header ? 0 : 1);
        const bool malformed = piece.unit.malformed.count > 0;
        malformed_.add(piece.unit.malformed, [&](const adif::Malformed& place) {
            said_.push_back(
                {number, true,
                 "byte " + std::to_string(place.offset) + ": " + adif::describe(place)});
        });
        if (!contact) {
            // Nothing in a header goes into the entry, and text outside records holds no
            // contact; malformed places in them are named above.
            return;
        }
        if (const logs::Problem* problem = unheld(*contact)) {
            leave(piece, number, logs::describe(*problem));
        } else if (malformed) {
            leave(piece, number, "holds data that cannot be read");
        } else {
            entry_.add(piece.unit, number);
        }
    }

    /// The problem that keeps a record from being read whole: not ended, too long or too many
    /// fields to hold.
    static const logs::Problem* unheld(const logs::Contact& contact) {
        using Kind = logs::Problem::Kind;
        for (std::size_t i = 0; i < contact.problemCount(); ++i) {
            const Kind kind = contact.problem(i).kind;
            if (kind == Kind::NotEnded || kind == Kind::TooLong || kind == Kind::TooManyFields) {
                return &contact.problem(i);
            }
        }
        return nullptr;
    }

    void leave(const adif::Piece& piece, std::uint64_t record, const std::string& why) {
        ++leftOut_;
        // Where its first field starts: the bytes before it are the line end of the one before.
        const std::uint64_t start =
            piece.offset + (piece.unit.fields.empty() ? 0 : piece.unit.fields.front().start);
        said_.push_back(
            {record, true, "at byte " + std::to_string(start) + ": " + why + "; left out"});
    }

    convert::EdiEntry& entry_;
    Messages& messages_;
    std::vector<convert::RecordMessage> said_;
    adif::MalformedTally malformed_;
    std::uint64_t records_ = 0;
    std::uint64_t leftOut_ = 0;
    bool failed_ = false;
};

}  // namespace

bool writeEntryFromAdif(const EntryRequest& request, std::FILE* in, Output& out,
                        Messages& messages) {
    bool good = true;
    convert::HeaderFile header;
    if (request.headerName) {
        header = convert::readHeaderFile(request.headerText);
        for (const std::string& problem : header.problems) {
            messages.say("header file '" + escapedForTerminal(*request.headerName) + "' " +
                         escapedForTerminal(problem));
            good = false;
        }
    }
    convert::EdiEntry entry(std::move(header), request.overrides, request.band, request.window);
    EntryReader reader(entry, messages);
    reader.read(in);
    convert::EntryResult result = entry.finish(std::string(PROGRAM) + " " VELMORO_VERSION);

    std::vector<convert::RecordMessage> said = reader.said();
    said.insert(said.end(), result.messages.begin(), result.messages.end());
    std::stable_sort(said.begin(), said.end(),
                     [](const convert::RecordMessage& a, const convert::RecordMessage& b) {
                         return a.record < b.record;
                     });
    RepeatedProblems problems(messages, "records");
    for (const convert::RecordMessage& message : said) {
        const std::string where = message.record == 0 ? std::string("the header")
                                                      : "record " + std::to_string(message.record);
        problems.say(where, escapedForTerminal(message.text));
        good = good && !message.error;
    }
    problems.sayCounts();
    for (const std::string& error : result.errors) {
        messages.say(escapedForTerminal(error));
    }

    if (!result.errors.empty()) {
        messages.say(counted(reader.records(), "record", "records") + " read: no entry written");
        return false;
    }
    const convert::EntryTotals& totals = result.totals;
    const auto leftOut = reader.leftOut() +
                         static_cast<std::uint64_t>(std::count_if(
                             result.messages.begin(), result.messages.end(),
                             [](const convert::RecordMessage& message) { return message.error; }));
    const std::string summary =
        counted(reader.records(), "record", "records") + ": " + std::to_string(totals.contacts) +
        " entered (" + std::to_string(totals.validContacts) + " scoring " +
        std::to_string(totals.points) + " points), " + std::to_string(totals.otherBand) +
        " on other bands, " + std::to_string(totals.outsideWindow) + " outside the time window, " +
        std::to_string(leftOut) + " left out";
    if (out.buffer().empty()) {
        out.buffer() = std::move(result.text);  // the entry is most of the memory: not twice
    } else {
        out.append(result.text);
    }
    // The summary tells what was written, so only once it is; a failed write is said by the
    // caller.
    if (!out.flush()) {
        return false;
    }
    messages.say(summary);
    return good && !reader.failed();
}

bool writeAdifFromEdi(std::string_view log, Output& out, Messages& messages) {
    bool good = true;
    convert::AdifFromEdi conversion;
    RepeatedProblems problems(messages, "lines");
    bool headerTold = false;
    const auto tellHeader = [&] {
        if (!headerTold) {
            headerTold = true;
            for (const std::string& note : conversion.headerNotes()) {
                messages.say(escapedForTerminal(note));
            }
        }
    };
    std::uint64_t written = 0;
    std::uint64_t leftOut = 0;
    out.append(convert::adifHeader(PROGRAM, VELMORO_VERSION));
    logs::EdiContactReader reader(logs::textSource(log));
    std::size_t contactLines = 0;
    while (reader.next()) {
        const std::size_t contactLinesBefore = contactLines;
        contactLines = reader.log().contactLines();
        const edi::Line& read = reader.read();
        const std::string where = "line " + std::to_string(reader.line().number);
        switch (read.kind) {
            case edi::Line::Kind::Malformed:
                problems.say(where, escapedForTerminal(read.problem));
                good = false;
                if (contactLines > contactLinesBefore) {
                    ++leftOut;
                }
                // A header value that cannot be used is still known, so that it is said once.
                conversion.readHeader(read);
                continue;
            case edi::Line::Kind::Header:
                conversion.readHeader(read);
                continue;
            case edi::Line::Kind::Contact:
                break;
            default:
                continue;
        }
        tellHeader();
        const logs::Contact& contact = *reader.contact();
        const std::string named =
            where + " (" + escapedForTerminal(contact.value(logs::Field::Call)) + ")";
        const convert::AdifRecord record = conversion.record(contact);
        if (!record.error.empty()) {
            problems.say(named, escapedForTerminal(record.error) + "; left out");
            ++leftOut;
            good = false;
            continue;
        }
        for (const std::string& note : record.notes) {
            problems.say(named, escapedForTerminal(note));
        }
        out.append(record.text);
        ++written;
        if (!out.flushIfFull()) {
            return false;
        }
    }
    if (!reader.log().firstSectionSeen() && !reader.log().contactsSectionSeen()) {
        // Another kind of file (an ADIF log, a mail): not even an empty ADIF log stands for it.
        out.buffer().clear();
        messages.say("not an EDI log: no [REG1TEST;1] line and no [QSORecords] section");
        return false;
    }
    tellHeader();
    problems.sayCounts();
    if (!reader.log().contactsSectionSeen()) {
        messages.say("the log has no [QSORecords] section");
        good = false;
    }
    if (!out.flush()) {
        return false;
    }
    messages.say(counted(written, "contact", "contacts") + " written as ADIF records, " +
                 std::to_string(leftOut) + " left out");
    return good;
}

}  // namespace velmoro::cli
