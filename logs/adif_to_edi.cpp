/*
 * Builds a REG1TEST (EDI) entry for one band from ADIF records. Free functions turn a record into
 * the ten leading fields of a contact line, and each record's time, mode, serials and WWL are read
 * there. EdiEntry::add filters each record by band and time window, takes the station call and own
 * locator from the log when not given, and stores the joined fields with the record's DXCC and
 * moment. EdiEntry::finish, called after every add, checks the entry as a whole, sorts the
 * contacts by time, scores and flags them with ContactTally, and writes the header, remarks,
 * contact lines and END. readHeaderFile parses the header file whose values finish writes.
 */
#include "logs/adif_to_edi.h"

#include <algorithm>
#include <array>

#include "core/constants.h"
#include "logs/edi_modes.h"
#include "logs/log_text.h"
#include "logs/log_time.h"

namespace velmoro::convert {

namespace {

using logtext::allDigits;
using logtext::isDigit;
using logtext::sameText;
using logtext::trimmed;
using logtext::upperCase;

constexpr std::size_t SERIAL_DIGITS = 3;    // EDI's serial numbers: 001 and up
constexpr std::size_t SQUARE_LENGTH = 4;    // a four-character square: the new-WWL multiplier
constexpr std::size_t LISTED_RECORDS = 10;  // record numbers named in one message, the rest counted
constexpr std::string_view NO_DXCC = "0";   // ADIF's DXCC for a station in no entity

// A missing field and a blank one both give an empty string, so callers test only for emptiness.
std::string fieldText(const adif::Unit& record, std::string_view name) {
    return std::string(trimmed(adif::fieldData(record, name).value_or(std::string_view())));
}

/// A value that EDI cannot carry in one field: a ';' or a line break.
bool breaksALine(std::string_view value) {
    return value.find_first_of(";\r\n") != std::string_view::npos;
}

/// The fields of a contact line, split at ';' (which no field holds).
std::array<std::string_view, edi::CONTACT_FIELDS> splitFields(std::string_view line) {
    // Fields past the last ';' stay empty views; text after the last stored field's ';' is
    // dropped. For example, "a;b" gives "a", "b" and empty fields after them.
    std::array<std::string_view, edi::CONTACT_FIELDS> fields{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::size_t semicolon = line.find(';');
        fields[i] = line.substr(0, semicolon);
        if (semicolon == std::string_view::npos) {
            break;
        }
        line.remove_prefix(semicolon + 1);
    }
    return fields;
}

// Twelve records give the first ten numbers joined by ", " and then " and 2 more"; an empty list
// gives "".
std::string recordList(const std::vector<std::size_t>& records) {
    std::string text;
    for (std::size_t i = 0; i < records.size() && i < LISTED_RECORDS; ++i) {
        text += (i == 0 ? "" : ", ") + std::to_string(records[i]);
    }
    if (records.size() > LISTED_RECORDS) {
        text += " and " + std::to_string(records.size() - LISTED_RECORDS) + " more";
    }
    return text;
}

/// The header keys of REG1TEST in the order the format lists them.
constexpr std::array<std::string_view, 36> HEADER_KEYS{
    "TName", "TDate", "PCall", "PWWLo", "PExch", "PAdr1", "PAdr2", "PSect", "PBand",
    "PClub", "RName", "RCall", "RAdr1", "RAdr2", "RPoCo", "RCity", "RCoun", "RPhon",
    "RHBBS", "MOpe1", "MOpe2", "STXEq", "SPowe", "SRXEq", "SAnte", "SAntH", "CQSOs",
    "CQSOP", "CWWLs", "CWWLB", "CExcs", "CExcB", "CDXCs", "CDXCB", "CToSc", "CODXC"};

// Used by finish to tell standard keys, which are written in HEADER_KEYS order, from the header
// file's other keys, which are written after them.
bool isHeaderKey(std::string_view key) {
    for (const std::string_view known : HEADER_KEYS) {
        if (sameText(known, key)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<UtcSeconds> readWindowTime(std::string_view text) {
    return logs::readIsoMoment(text);
}

// A blank QSO_DATE is reported before a missing TIME_ON. Callers judge failure by `moment` being
// empty, not by `problem`.
ContactTime contactTime(const adif::Unit& record) {
    ContactTime result;
    const auto date = adif::fieldData(record, "QSO_DATE");
    const auto time = adif::fieldData(record, "TIME_ON");
    if (!date || trimmed(*date).empty()) {
        result.problem = "no QSO_DATE";
        return result;
    }
    if (!time || trimmed(*time).empty()) {
        result.problem = "no TIME_ON";
        return result;
    }
    // Trimmed values are read, but the messages below quote the field as given.
    const logs::DateTime read = logs::readDateTime(trimmed(*date), trimmed(*time));
    if (read.problem == logs::DateTime::Problem::BadDate) {
        result.problem = "QSO_DATE '" + std::string(*date) + "' is no date YYYYMMDD";
    } else if (read.problem == logs::DateTime::Problem::BadTime) {
        result.problem = "TIME_ON '" + std::string(*time) + "' is no time HHMM or HHMMSS";
    }
    result.moment = read.moment;
    return result;
}

// Exact EDI mode names are tried first; a submode name written in MODE (USB, LSB) then takes the
// code of EDI_MODE_CODES' first entry. Anything else, blank included, gives 0.
int ediModeCode(std::optional<std::string_view> mode, std::optional<std::string_view>) {
    // SUBMODE adds nothing: USB and LSB are SSB's, and no other submode has a code of its own.
    const std::string_view given = trimmed(mode.value_or(std::string_view()));
    for (const EdiModeCode& known : EDI_MODE_CODES) {
        if (sameText(given, known.adifMode)) {
            return known.code;
        }
    }
    for (const std::string_view submode : SSB_SUBMODES) {
        if (sameText(given, submode)) {
            return EDI_MODE_CODES.front().code;
        }
    }
    return 0;
}

// "7" gives "007" and "42" gives "042"; "1234" and "7A" come back unchanged.
std::string serialNumber(std::string_view text) {
    std::string number(text);
    if (allDigits(text) && text.size() < SERIAL_DIGITS) {
        number.insert(0, SERIAL_DIGITS - text.size(), '0');
    }
    return number;
}

// The fields are read in order and the first failure returns at once with `error` set. The fields
// filled so far are kept, but callers use none of them.
ContactFields readContactFields(const adif::Unit& record) {
    ContactFields fields;
    const ContactTime time = contactTime(record);
    if (!time.moment) {
        fields.error = time.problem;
        return fields;
    }
    const std::string date = logs::dateText(*time.moment);
    // dateText gives YYYYMMDD; dropping the century gives EDI's YYMMDD.
    fields.date = date.substr(2);
    fields.time = logs::timeText(*time.moment);
    fields.call = fieldText(record, "CALL");
    if (fields.call.empty()) {
        fields.error = "no CALL";
        return fields;
    }

    const auto mode = adif::fieldData(record, "MODE");
    fields.mode = ediModeCode(mode, adif::fieldData(record, "SUBMODE"));
    // An unknown or missing mode is only a note: the contact is still written with mode code 0.
    if (fields.mode == 0) {
        fields.notes.push_back(mode && !trimmed(*mode).empty()
                                   ? "MODE '" + std::string(trimmed(*mode)) + "' has no EDI code: 0"
                                   : "no MODE: mode code 0");
    }

    fields.sentRst = fieldText(record, "RST_SENT");
    std::string sent = fieldText(record, "STX");
    if (sent.empty()) {
        // STX_STRING is read only when STX is blank.
        sent = fieldText(record, "STX_STRING");
    }
    fields.sentNumber = serialNumber(sent);
    fields.receivedRst = fieldText(record, "RST_RCVD");
    const std::string received = fieldText(record, "SRX");
    const std::string receivedString = fieldText(record, "SRX_STRING");
    if (!received.empty()) {
        fields.receivedNumber = serialNumber(received);
        // SRX_STRING becomes the exchange only when it is not the same serial. SRX "11" with
        // SRX_STRING "011" leaves the exchange empty, while SRX_STRING "B35" keeps "B35".
        if (serialNumber(receivedString) != fields.receivedNumber) {
            fields.receivedExchange = receivedString;
        }
    } else if (isDigit(receivedString.empty() ? ' ' : receivedString.front())) {
        // A number first: the received serial, as ADIF's SRX cannot hold "011/" and an EDI log
        // read into ADIF writes it here, before the exchange.
        const std::size_t blank = receivedString.find_first_of(" \t");
        // With no blank, `blank` is npos and the whole string is the serial: "34" gives "034".
        fields.receivedNumber = serialNumber(std::string_view(receivedString).substr(0, blank));
        if (blank != std::string::npos) {
            fields.receivedExchange = trimmed(std::string_view(receivedString).substr(blank));
        }
    } else {
        fields.receivedExchange = receivedString;
    }

    const std::string grid = fieldText(record, "GRIDSQUARE");
    // A grid shorter than six characters is kept as given, without upper-casing.
    fields.receivedWwl =
        grid.size() >= LOCATOR_LENGTH ? upperCase(grid.substr(0, LOCATOR_LENGTH)) : grid;
    fields.dxcc = fieldText(record, "DXCC");

    // The checks run on the converted values, and the first offending one is reported. Keeping ';'
    // out of these fields is what lets splitFields in finish recover them from the stored line.
    const std::pair<std::string_view, const std::string*> values[] = {
        {"CALL", &fields.call},
        {"RST_SENT", &fields.sentRst},
        {"STX", &fields.sentNumber},
        {"RST_RCVD", &fields.receivedRst},
        {"SRX", &fields.receivedNumber},
        {"SRX_STRING", &fields.receivedExchange},
        {"GRIDSQUARE", &fields.receivedWwl}};
    for (const auto& [name, value] : values) {
        if (breaksALine(*value)) {
            fields.error = std::string(name) + " '" + *value +
                           "' holds a ';' or a line break, which an EDI field cannot hold";
            return fields;
        }
    }
    return fields;
}

bool ContactTally::isDuplicate(std::string_view call) const {
    // Calls are stored upper-cased, so "dl1abc" repeats "DL1ABC".
    return calls_.contains(upperCase(call));
}

ContactMarks ContactTally::mark(std::string_view call, std::string_view exchange,
                                std::string_view wwl, std::string_view dxcc, bool scored) {
    ContactMarks marks;
    // The call is recorded even when the contact does not score, so later contacts with that call
    // still count as duplicates.
    marks.duplicate = !calls_.insert(upperCase(call)).second;
    // Duplicates and unscored contacts add nothing to the exchange, square or DXCC tallies.
    if (marks.duplicate || !scored) {
        return marks;
    }
    if (!exchange.empty()) {
        marks.newExchange = exchanges_.insert(upperCase(exchange)).second;
    }
    if (wwl.size() >= SQUARE_LENGTH) {
        // Only the four-character square counts: "jo62qm" is tallied as "JO62". A WWL shorter than
        // four characters marks nothing.
        marks.newWwl = squares_.insert(upperCase(wwl.substr(0, SQUARE_LENGTH))).second;
    }
    if (!dxcc.empty() && dxcc != NO_DXCC) {
        marks.newDxcc = dxccs_.insert(std::string(dxcc)).second;
    }
    return marks;
}

// The inverse of splitFields: the ten fields joined in contact-line order, with the mode code
// written as a decimal number.
std::string firstFields(const ContactFields& fields) {
    return fields.date + ';' + fields.time + ';' + fields.call + ';' + std::to_string(fields.mode) +
           ';' + fields.sentRst + ';' + fields.sentNumber + ';' + fields.receivedRst + ';' +
           fields.receivedNumber + ';' + fields.receivedExchange + ';' + fields.receivedWwl;
}

// Appends the points and four flag columns, such as "...;312;;N;;" for a contact worth 312 points
// in a new square.
std::string contactLine(std::string_view firstFields, std::int64_t points,
                        const ContactMarks& marks) {
    std::string line(firstFields);
    line += ';';
    line += std::to_string(points);
    line += marks.newExchange ? ";N" : ";";
    line += marks.newWwl ? ";N" : ";";
    line += marks.newDxcc ? ";N" : ";";
    line += marks.duplicate ? ";D" : ";";
    return line;
}

std::optional<std::string_view> HeaderFile::value(std::string_view key) const {
    // Searching from the back makes the last of a repeated key win.
    for (auto entry = values.rbegin(); entry != values.rend(); ++entry) {
        if (sameText(entry->first, key)) {
            return entry->second;
        }
    }
    return std::nullopt;
}

HeaderFile readHeaderFile(std::string_view text) {
    if (text.starts_with(BYTE_ORDER_MARK)) {
        text.remove_prefix(BYTE_ORDER_MARK.size());
    }
    HeaderFile header;
    bool inRemarks = false;
    std::size_t number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, end);
        std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        // CR LF counts as one line end, and a lone CR or LF ends a line too: "A=1\r\nB=2" is two
        // lines. Text after the last line end is a line without one.
        if (end != std::string_view::npos && text[end] == '\r' && next < text.size() &&
            text[next] == '\n') {
            ++next;
        }
        text.remove_prefix(next);
        ++number;
        const std::string where = "line " + std::to_string(number) + ": ";
        if (line.starts_with('[')) {
            // "[REG1TEST;...]" is accepted only as the first line; anywhere else it is reported
            // like any other bracket line.
            if (sameText(line.substr(0, line.find(';')), "[REG1TEST") && number == 1) {
                continue;
            }
            if (sameText(trimmed(line), "[Remarks]")) {
                // From here every line that does not start with '[' is a remark, kept untrimmed,
                // blank lines included.
                inRemarks = true;
                continue;
            }
            header.problems.push_back(where + "'" + std::string(line) +
                                      "' has no place in a header file");
            continue;
        }
        if (inRemarks) {
            header.remarks.emplace_back(line);
            continue;
        }
        // Blank lines are skipped only outside the remarks.
        if (trimmed(line).empty()) {
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            header.problems.push_back(where + "'" + std::string(line) + "' is no KEY=VALUE line");
            continue;
        }
        const std::string_view key = trimmed(line.substr(0, equals));
        // A repeated key is reported but still stored, so value() returns its last value.
        if (header.value(key)) {
            header.problems.push_back(where + std::string(key) + " is given a second time");
        }
        header.values.emplace_back(key, trimmed(line.substr(equals + 1)));
    }
    return header;
}

// recordsOnBand_ has one counter for each contest band; chosen_ starts as the band given, or null
// until add meets a band. An override is taken even when empty; finish then reports it as missing
// or not six characters.
EdiEntry::EdiEntry(HeaderFile header, EntryOverrides overrides, const ContestBand* band,
                   TimeWindow window)
    : header_(std::move(header)),
      overrides_(std::move(overrides)),
      band_(band),
      chosen_(band),
      recordsOnBand_(contestBands().size(), 0),
      window_(window) {
    if (overrides_.call) {
        call_ = Source{*overrides_.call, "--call"};
    } else if (const auto call = header_.value("PCall"); call && !call->empty()) {
        call_ = Source{std::string(*call), "PCall in the header file"};
    }
    if (overrides_.locator) {
        locator_ = Source{*overrides_.locator, "--locator"};
    } else if (const auto locator = header_.value("PWWLo"); locator && !locator->empty()) {
        locator_ = Source{std::string(*locator), "PWWLo in the header file"};
    }
}

// Records are sifted in this order: band, contact time, window, fields. A record dropped at one
// step takes no part in the steps after it, including the call and locator taken from the log.
void EdiEntry::add(const adif::Unit& record, std::size_t recordNumber) {
    const RecordBand band = recordBand(record);
    if (!band.problem.empty()) {
        messages_.push_back({recordNumber, true, band.problem + ": the band cannot be told"});
        return;
    }
    if (band.band) {
        // The index is the band's place in contestBands(), the layout recordsOnBand_ is sized for.
        // Every record on a contest band is counted, chosen or not, so finish can list them.
        ++recordsOnBand_[static_cast<std::size_t>(band.band - contestBands().data())];
        if (!chosen_) {
            // Without a band given, the first record naming a contest band chooses it for the
            // whole entry.
            chosen_ = band.band;
        }
    }
    // A record on no contest band counts as another band.
    if (!band.band || band.band != chosen_) {
        ++otherBand_;
        return;
    }
    const ContactTime time = contactTime(record);
    if (!time.moment) {
        messages_.push_back({recordNumber, true, time.problem});
        return;
    }
    if (!window_.contains(*time.moment)) {
        ++outsideWindow_;
        return;
    }
    ContactFields fields = readContactFields(record);
    if (!fields.error.empty()) {
        messages_.push_back({recordNumber, true, fields.error});
        return;
    }
    for (std::string& note : fields.notes) {
        messages_.push_back({recordNumber, false, std::move(note)});
    }

    const std::string where = " of record " + std::to_string(recordNumber);
    // Only the first taken record with a STATION_CALLSIGN (else OPERATOR) supplies the call. Later
    // records are not compared with it.
    if (!call_) {
        if (const std::string station = fieldText(record, "STATION_CALLSIGN"); !station.empty()) {
            call_ = Source{station, "STATION_CALLSIGN" + where};
        } else if (const std::string op = fieldText(record, "OPERATOR"); !op.empty()) {
            call_ = Source{op, "OPERATOR" + where};
        }
    }
    if (const std::string own = fieldText(record, "MY_GRIDSQUARE"); !own.empty()) {
        if (!locator_) {
            // The first MY_GRIDSQUARE becomes the locator, cut to six characters and upper-cased.
            // A shorter one is kept as it is, and finish then rejects it.
            locator_ = Source{upperCase(own.substr(0, LOCATOR_LENGTH)), "MY_GRIDSQUARE" + where};
        } else {
            // Later locators are compared over their own length up to six characters. Against
            // JO62QM, "jo62" matches, "JO6" fails because it is under four characters, and
            // "JO62QN" fails.
            const std::size_t compared = std::min(own.size(), LOCATOR_LENGTH);
            if (own.size() < SQUARE_LENGTH ||
                !sameText(own.substr(0, compared),
                          std::string_view(locator_->value).substr(0, compared))) {
                otherLocators_.push_back(recordNumber);
                messages_.push_back({recordNumber, true,
                                     "MY_GRIDSQUARE '" + own + "' is not the entry's locator " +
                                         locator_->value + " (" + locator_->from + ")"});
            }
        }
    }

    const std::string date = fieldText(record, "QSO_DATE");
    // YYYYMMDD strings compare as dates. The empty test lets the first date in, and any date is
    // greater than the empty lastDate_.
    if (firstDate_.empty() || date < firstDate_) {
        firstDate_ = date;
    }
    if (date > lastDate_) {
        lastDate_ = date;
    }
    // Only the joined line, DXCC, record number and moment are kept. Notes are already in
    // messages_, so a contact costs little more than its line.
    contacts_.push_back({firstFields(fields), std::move(fields.dxcc), recordNumber, *time.moment});
}

// All state is read, never changed, and the tally is rebuilt on each call, so finish gives the
// same result each time it is called.
EntryResult EdiEntry::finish(std::string_view endText) const {
    EntryResult result;
    result.messages = messages_;
    result.totals.otherBand = otherBand_;
    result.totals.outsideWindow = outsideWindow_;

    if (!band_) {
        std::vector<std::string> bands;
        for (std::size_t i = 0; i < recordsOnBand_.size(); ++i) {
            if (recordsOnBand_[i] > 0) {
                bands.push_back(std::string(contestBands()[i].pband) + " (" +
                                std::to_string(recordsOnBand_[i]) + ")");
            }
        }
        if (bands.size() > 1) {
            std::string list;
            for (std::size_t i = 0; i < bands.size(); ++i) {
                // Bands are joined as "A (n), B (m) and C (k)": ", " between entries and " and "
                // before the last.
                list += (i == 0 ? "" : i + 1 == bands.size() ? " and " : ", ") + bands[i];
            }
            result.errors.push_back("the log holds contacts on " + list +
                                    ": choose one with --band");
        }
    }
    if (result.errors.empty() && contacts_.empty()) {
        result.errors.push_back(
            chosen_
                ? "no contact on " + std::string(chosen_->pband) +
                      (window_.from || window_.to ? " inside the time window" : "") + " to enter"
                : std::string("no contact on a contest band (50 MHz and up) to enter"));
    }
    // Returning here means, from now on, there is at least one contact, so chosen_ is not null;
    // later lines rely on that.
    if (!result.errors.empty()) {
        return result;
    }
    std::optional<GridPosition> own;
    if (!call_ || call_->value.empty()) {
        result.errors.push_back(
            "no station call: give --call, PCall= in the --header file, or STATION_CALLSIGN in the "
            "log");
    }
    if (!locator_) {
        result.errors.push_back(
            "no own locator: give --locator, PWWLo= in the --header file, or MY_GRIDSQUARE in the "
            "log");
    } else if (locator_->value.size() != LOCATOR_LENGTH ||
               !(own = logtext::locatorCentre(locator_->value))) {
        result.errors.push_back("own locator '" + locator_->value + "' (" + locator_->from +
                                ") is no six-character locator: give one with --locator");
    }
    // otherLocators_ fills only once locator_ is set, so dereferencing locator_ here is sound.
    if (!otherLocators_.empty()) {
        result.errors.push_back(std::to_string(otherLocators_.size()) +
                                " contacts made from another locator than " + locator_->value +
                                " (records " + recordList(otherLocators_) +
                                "): a contest entry has one location");
    }
    if (call_ && call_->value.find_first_of("\r\n") != std::string::npos) {
        result.errors.push_back("the station call (" + call_->from +
                                ") holds a line break, which a header line cannot hold");
    }
    for (const std::optional<std::string>* value : {&overrides_.contest, &overrides_.section}) {
        if (*value && (*value)->find_first_of("\r\n") != std::string::npos) {
            result.errors.push_back("an option value holds a line break: '" + **value + "'");
        }
    }
    // Every entry-level error is gathered before this return, so all of them are reported
    // together.
    if (!result.errors.empty()) {
        return result;
    }

    // Repeats are judged and lines written in time order, whatever order the log keeps (many
    // loggers export newest first): the band's contacts are held until now anyway, since the
    // header's totals come before them, so ordering them costs an index each. Contacts made in
    // the same second keep the log's order.
    std::vector<const Stored*> inTime;
    inTime.reserve(contacts_.size());
    for (const Stored& contact : contacts_) {
        inTime.push_back(&contact);
    }
    // Sorting pointers leaves contacts_ in the order add stored them; stable_sort keeps that order
    // for equal moments.
    std::stable_sort(inTime.begin(), inTime.end(),
                     [](const Stored* a, const Stored* b) { return a->moment < b->moment; });

    // The points and flags of each contact: its line is written once the header's totals are.
    struct Scored {
        std::int64_t points;
        ContactMarks marks;
    };
    std::vector<Scored> scored;
    scored.reserve(contacts_.size());
    ContactTally tally;
    // Starting below zero lets even a zero-distance scoring contact become the best DX. The strict
    // comparison keeps the earliest of equal distances.
    std::int64_t bestHundredthsKm = -1;
    std::vector<RecordMessage> scoring;
    for (const Stored* stored : inTime) {
        const Stored& contact = *stored;
        // The stored line is split again to get the call, WWL and exchange, which is safe because
        // readContactFields refused ';' in them.
        const auto fields = splitFields(contact.firstFields);
        const std::string_view call = fields[edi::Call];
        const std::string_view wwl = fields[edi::ReceivedWwl];
        // Asked before mark, since mark records the call and would make every contact look
        // repeated.
        const bool duplicate = tally.isDuplicate(call);
        const edi::Score score = edi::scoreContact(own, wwl, duplicate);
        const ContactMarks marks =
            tally.mark(call, fields[edi::ReceivedExchange], wwl, contact.dxcc, score.scored);
        if (duplicate) {
            scoring.push_back({contact.record, false,
                               "a repeat of " + std::string(call) + " on this band: D, 0 points"});
        } else if (!score.note.empty()) {
            scoring.push_back({contact.record, false,
                               "WWL '" + std::string(wwl) + "': " + score.note + ", 0 points"});
        }
        // `scored` runs parallel to inTime by index, which the writing loop depends on.
        scored.push_back({score.points, marks});
        result.totals.points += score.points;
        if (score.points > 0) {
            ++result.totals.validContacts;
            if (score.hundredthsKm > bestHundredthsKm) {
                bestHundredthsKm = score.hundredthsKm;
                result.totals.bestDx =
                    std::string(call) + ';' + std::string(wwl) + ';' + std::to_string(score.points);
            }
        }
    }
    result.totals.contacts = contacts_.size();
    result.totals.squares = tally.squares();
    result.totals.exchanges = tally.exchanges();
    result.totals.dxccs = tally.dxccs();
    result.messages.insert(result.messages.end(), scoring.begin(), scoring.end());
    // Stable sorting by record keeps, within each record, the messages from add before the scoring
    // messages.
    std::stable_sort(
        result.messages.begin(), result.messages.end(),
        [](const RecordMessage& a, const RecordMessage& b) { return a.record < b.record; });

    std::string date;
    const std::string start = window_.from ? logs::dateText(*window_.from) : firstDate_;
    // The window's end is exclusive, so one second is taken off first: an end at 00:00 names the
    // day before.
    const std::string end = window_.to ? logs::dateText(*window_.to - 1) : lastDate_;
    if (!start.empty() && !end.empty()) {
        date = start + ';' + end;
    } else {
        date = std::string(header_.value("TDate").value_or(std::string_view()));
    }
    std::string pband(chosen_->pband);
    // A header-file PBand that names the same band is kept as it is spelled there; otherwise the
    // band's own name is written.
    if (const auto given = header_.value("PBand"); given && findBand(*given) == chosen_) {
        pband = *given;
    }
    const EntryTotals& totals = result.totals;
    // These values replace the header file's for their keys; every other standard key takes the
    // file's value, or is empty.
    const std::pair<std::string_view, std::string> computed[] = {
        {"TName", overrides_.contest ? *overrides_.contest
                                     : std::string(header_.value("TName").value_or(""))},
        {"TDate", date},
        {"PCall", call_->value},
        {"PWWLo", upperCase(locator_->value)},
        {"PSect", overrides_.section ? *overrides_.section
                                     : std::string(header_.value("PSect").value_or(""))},
        {"PBand", pband},
        {"CQSOs", std::to_string(totals.validContacts) + ";1"},
        {"CQSOP", std::to_string(totals.points)},
        {"CWWLs", std::to_string(totals.squares) + ";0;1"},
        {"CWWLB", "0"},
        {"CExcs", std::to_string(totals.exchanges) + ";0;1"},
        {"CExcB", "0"},
        {"CDXCs", std::to_string(totals.dxccs) + ";0;1"},
        {"CDXCB", "0"},
        {"CToSc", std::to_string(totals.points)},
        {"CODXC", totals.bestDx},
    };

    std::string& text = result.text;
    text = "[REG1TEST;1]\r\n";
    // All standard keys are written, in list order, even when empty.
    for (const std::string_view key : HEADER_KEYS) {
        std::string value(header_.value(key).value_or(std::string_view()));
        for (const auto& [name, figure] : computed) {
            if (name == key) {
                value = figure;
            }
        }
        text += std::string(key) + '=' + value + "\r\n";
    }
    // Other header-file keys follow in file order and with their given case; a repeated one is
    // written each time.
    for (const auto& [key, value] : header_.values) {
        if (!isHeaderKey(key)) {
            text += key + '=' + value + "\r\n";
        }
    }
    text += "[Remarks]\r\n";
    for (const std::string& remark : header_.remarks) {
        text += remark + "\r\n";
    }
    // The count covers every contact line, duplicates included.
    text += "[QSORecords;" + std::to_string(contacts_.size()) + "]\r\n";
    for (std::size_t i = 0; i < inTime.size(); ++i) {
        text += contactLine(inTime[i]->firstFields, scored[i].points, scored[i].marks);
        text += "\r\n";
    }
    // `endText` is written as given.
    text += "[END;" + std::string(endText) + "]\r\n";
    return result;
}

}  // namespace velmoro::convert
