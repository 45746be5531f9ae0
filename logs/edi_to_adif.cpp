/*
 * Turns EDI contacts into ADIF text. An AdifFromEdi is shown the header lines through readHeader,
 * which keeps the first year of TDate, PBand, PWWLo, PCall and TName. headerNotes then tells what
 * every record will lack, and record turns one Contact into an ADIF record or an error. The header
 * must therefore be read before any record is made. Each record is built as field text, read back
 * as an ADIF unit and written again with its planned distance.
 */
#include "logs/edi_to_adif.h"

#include <charconv>

#include "core/text.h"
#include "logs/adif_distance.h"
#include "logs/edi_modes.h"
#include "logs/log_text.h"
#include "logs/log_time.h"

namespace velmoro::convert {

namespace {

using logtext::allDigits;
using logtext::sameText;
using logtext::trimmed;

constexpr int YEARS_PER_CENTURY = 100;
// Two-digit years without a TDate year are taken as 2000 + YY.
constexpr int UNDATED_CENTURY = 2000;  // EDI logs are from this century when TDate says nothing

/// <NAME:LENGTH>DATA and a blank between it and the next field.
void appendField(std::string& out, std::string_view name, std::string_view data) {
    adif::appendField(out, name, data);
    out += ' ';
}

// Reads the first two characters; callers check that they are digits first. For "24" it gives 24.
int twoDigits(std::string_view text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + 2, value);
    return value;
}

}  // namespace

std::string utf8FromEdi(std::string_view text) {
    // Valid UTF-8 is returned unchanged; anything else is read byte by byte as ISO 8859-1.
    if (isUtf8(text)) {
        return std::string(text);
    }
    constexpr unsigned char FIRST_NON_ASCII = 0x80;
    std::string utf8;
    // Each byte becomes at most two.
    utf8.reserve(text.size() * 2);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < FIRST_NON_ASCII) {
            utf8 += c;
        } else {
            // ISO 8859-1 is the first 256 code points: two bytes of UTF-8 each above ASCII
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            // For byte 0xE9 this gives 0xC3 (0xC0 | 3) and then 0xA9 (0x80 | 0x29).
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

std::optional<std::string_view> adifMode(std::string_view code) {
    const std::string_view digits = trimmed(code);
    for (const EdiModeCode& known : EDI_MODE_CODES) {
        // Only a single digit can match, so "01", "0", "3" and "4" name no mode.
        if (digits.size() == 1 && digits[0] - '0' == known.code) {
            return known.adifMode;
        }
    }
    return std::nullopt;
}

std::string adifHeader(std::string_view programId, std::string_view programVersion) {
    // Text before the first field, which ADIF allows ahead of the header fields and <EOH>.
    std::string header = "Contacts of an EDI contest log, written by " + std::string(programId) +
                         ' ' + std::string(programVersion) + "\n";
    appendField(header, "ADIF_VER", ADIF_VERSION);
    appendField(header, "PROGRAMID", programId);
    appendField(header, "PROGRAMVERSION", programVersion);
    header += "<EOH>\n";
    return header;
}

void AdifFromEdi::readHeader(const edi::Line& line) {
    // Malformed lines are matched as well, by whatever key and value the reader left in them.
    if (line.kind != edi::Line::Kind::Header && line.kind != edi::Line::Kind::Malformed) {
        return;
    }
    const std::string_view key = trimmed(line.key);
    const std::string value = utf8FromEdi(trimmed(line.value));
    if (sameText(key, "TDate")) {
        // YYYYMMDD;YYYYMMDD: the first year decides the century
        constexpr std::size_t DATE_LENGTH = 8;
        date_ = value;
        firstYear_.reset();
        if (value.size() >= DATE_LENGTH &&
            allDigits(std::string_view(value).substr(0, DATE_LENGTH))) {
            // For "20240512;20240513" this is 20 * 100 + 24 = 2024. A later TDate line replaces
            // the earlier one, and its year is cleared first.
            firstYear_ = twoDigits(value) * YEARS_PER_CENTURY + twoDigits(value.substr(2));
        }
    } else if (sameText(key, "PBand")) {
        band_ = value;
    } else if (sameText(key, "PWWLo")) {
        // Which of two own locators is right cannot be known, as when scoring: neither is taken.
        if (!ownLocator_) {
            ownLocator_ = value;
        } else if (!sameText(*ownLocator_, value)) {
            // Once set, this stays set for the rest of the log.
            ownLocatorsDisagree_ = true;
        }
    } else if (sameText(key, "PCall")) {
        station_ = value;
    } else if (sameText(key, "TName")) {
        contest_ = value;
    }
}

std::vector<std::string> AdifFromEdi::headerNotes() const {
    std::vector<std::string> notes;
    if (!firstYear_) {
        notes.push_back((date_ ? "TDate '" + *date_ + "' gives" : std::string("no TDate gives")) +
                        " no year: dates are taken as 20YY");
    }
    // A PBand that findBand does not know gets a note, just as a missing PBand does.
    if (!band_ || !findBand(*band_)) {
        notes.push_back((band_ ? "PBand '" + *band_ + "' names" : std::string("no PBand names")) +
                        " no contest band: no BAND");
    }
    if (ownLocatorsDisagree_) {
        notes.push_back("the log's PWWLo lines disagree: no MY_GRIDSQUARE and no DISTANCE");
    } else if (!ownLocator_ || ownLocator_->size() != LOCATOR_LENGTH ||
               !logtext::locatorCentre(*ownLocator_)) {
        notes.push_back(
            (ownLocator_ ? "PWWLo '" + *ownLocator_ + "' is" : std::string("no PWWLo:")) +
            " no six-character locator: no MY_GRIDSQUARE and no DISTANCE");
    }
    if (!station_ || station_->empty()) {
        notes.push_back("no PCall: no STATION_CALLSIGN");
    }
    // Any non-empty TName gets a note, because no contest ID is looked up.
    if (contest_ && !contest_->empty()) {
        notes.push_back("TName '" + *contest_ +
                        "': no ADIF contest ID is known to stand for it, no CONTEST_ID");
    }
    return notes;
}

AdifRecord AdifFromEdi::record(const logs::Contact& contact) const {
    using logs::Field;
    AdifRecord result;
    const auto field = [&](Field which) { return utf8FromEdi(contact.value(which)); };
    const std::string call = field(Field::Call);
    const std::string date = field(Field::Date);
    const std::string time = field(Field::Time);
    if (call.empty()) {
        result.error = "no call";
        return result;
    }
    int year = UNDATED_CENTURY;
    if (date.size() == 6 && allDigits(date)) {
        const int yy = twoDigits(date);
        // Without a TDate year, "240512" gives 2024; with one, yearNear chooses the year from
        // those two digits and the TDate year.
        year = firstYear_ ? logs::yearNear(yy, *firstYear_) : UNDATED_CENTURY + yy;
    }
    constexpr int LAST_YEAR = 9999;  // ADIF's QSO_DATE has four digits of year
    // A year outside 0 to 9999 is refused.
    if (date.size() != 6 || !allDigits(date) || year < 0 || year > LAST_YEAR) {
        result.error = "date '" + date + "' is no date YYMMDD";
        return result;
    }
    // A TDate of the first centuries gives a year of fewer digits: QSO_DATE keeps four.
    std::string fullDate = std::to_string(year);
    // The year is padded to four digits, so year 5 gives "0005", and 2024 with "240512" gives
    // "20240512".
    fullDate.insert(0, 4 - fullDate.size(), '0');
    fullDate += date.substr(2);
    // The month and day are only checked here, once the full date is built.
    if (!logs::readDate(fullDate)) {
        result.error = "date '" + date + "' is no date YYMMDD";
        return result;
    }
    // The time must be exactly four characters, and readTimeOfDay must accept it.
    if (time.size() != 4 || !logs::readTimeOfDay(time)) {
        result.error = "time '" + time + "' is no time HHMM";
        return result;
    }

    std::string text;
    appendField(text, "CALL", call);
    appendField(text, "QSO_DATE", fullDate);
    appendField(text, "TIME_ON", time);
    // BAND is written only when PBand names a known contest band.
    if (const ContestBand* band = band_ ? findBand(*band_) : nullptr) {
        appendField(text, "BAND", band->adifName);
    }
    const std::string code = field(Field::Mode);
    if (const auto mode = adifMode(code)) {
        appendField(text, "MODE", *mode);
    } else {
        result.notes.push_back("mode code '" + code + "' names no single mode: no MODE");
    }
    if (const std::string rst = field(Field::SentReport); !rst.empty()) {
        appendField(text, "RST_SENT", rst);
    }
    if (const std::string sent = field(Field::SentSerial); !sent.empty()) {
        // An all-digit serial goes to STX, and any other serial to STX_STRING.
        appendField(text, allDigits(sent) ? "STX" : "STX_STRING", sent);
    }
    if (const std::string rst = field(Field::ReceivedReport); !rst.empty()) {
        appendField(text, "RST_RCVD", rst);
    }
    const std::string received = field(Field::ReceivedSerial);
    std::string exchange = field(Field::ReceivedExchange);
    if (allDigits(received)) {
        appendField(text, "SRX", received);
    } else if (!received.empty()) {
        result.notes.push_back("received number '" + received + "' is no number: in SRX_STRING");
        // A received number that is not all digits is put in front of the exchange, so "12A" and
        // "KN" give "12A KN".
        exchange = exchange.empty() ? received : received + ' ' + exchange;
    }
    if (!exchange.empty()) {
        appendField(text, "SRX_STRING", exchange);
    }
    if (const std::string wwl = field(Field::OtherLocator); logtext::locatorCentre(wwl)) {
        appendField(text, "GRIDSQUARE", wwl);
    } else if (!wwl.empty()) {
        result.notes.push_back("WWL '" + wwl + "' is no locator: no GRIDSQUARE");
    }
    // Disagreeing PWWLo lines, or a PWWLo that is no six-character locator, give no MY_GRIDSQUARE.
    if (!ownLocatorsDisagree_ && ownLocator_ && ownLocator_->size() == LOCATOR_LENGTH &&
        logtext::locatorCentre(*ownLocator_)) {
        appendField(text, "MY_GRIDSQUARE", *ownLocator_);
    }
    if (station_ && !station_->empty()) {
        appendField(text, "STATION_CALLSIGN", *station_);
    }
    text += "<EOR>\n";
    // A duplicate is still written as a record, with only a note.
    if (sameText(contact.value(Field::Duplicate), "D")) {
        result.notes.push_back("a duplicate in the contest log: written, the contact was made");
    }

    adif::Unit unit;
    // The built text is read back as an ADIF unit, so that writeRecord can write it out with the
    // distance that planDistance plans from it.
    adif::readUnit(text, false, unit);
    adif::writeRecord(text, unit, adif::planDistance(unit, {}), result.text);
    return result;
}

}  // namespace velmoro::convert
