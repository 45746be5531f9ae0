/*
 * Passes each piece from adif::AdifReader on unchanged and builds a Contact beside it when the
 * piece is a record. next() clears hasContact_ for every piece. For a record it fills contact_
 * through readContact. For the first part of a non-header unit too long to hold, it makes a stub
 * with only a number, an offset and a size problem. records_ numbers both kinds alike. Positions
 * come from adif::readContact unless Skip was asked.
 */
#include "logs/adif_contacts.h"

#include <utility>

#include "logs/adif.h"
#include "logs/log_text.h"

namespace velmoro::logs {

namespace {

/// The field of the contact an ADIF field gives, by its name in any case; nothing for others.
/// Sorted by length first, as a log's every field passes through here.
std::optional<Field> contactField(std::string_view name) {
    const auto is = [&](std::string_view known) { return logtext::sameText(name, known); };
    // Switching on length first keeps each name to at most four comparisons: "NAME" is checked
    // against CALL, BAND, FREQ and MODE only, and a length such as 5 returns nothing at once.
    switch (name.size()) {
        case 3:
            return is("STX")   ? Field::SentSerial
                   : is("SRX") ? Field::ReceivedSerial
                               : std::optional<Field>();
        case 4:
            return is("CALL")   ? Field::Call
                   : is("BAND") ? Field::Band
                   : is("FREQ") ? Field::Frequency
                   : is("MODE") ? Field::Mode
                                : std::optional<Field>();
        case 7:
            return is("TIME_ON")   ? Field::Time
                   : is("SUBMODE") ? Field::SubMode
                                   : std::optional<Field>();
        case 8:
            return is("QSO_DATE")   ? Field::Date
                   : is("RST_SENT") ? Field::SentReport
                   : is("RST_RCVD") ? Field::ReceivedReport
                                    : std::optional<Field>();
        case 10:
            return is("GRIDSQUARE")   ? Field::OtherLocator
                   : is("STX_STRING") ? Field::SentExchange
                   : is("SRX_STRING") ? Field::ReceivedExchange
                                      : std::optional<Field>();
        case 13:
            return is("MY_GRIDSQUARE") ? Field::OwnLocator : std::optional<Field>();
        default:
            return std::nullopt;
    }
}

constexpr std::size_t HZ_DIGITS_AFTER_MHZ = 6;

}  // namespace

// Builds the value as the whole digits followed by exactly six fraction digits: "1296" gives
// 1296000000, ".5" gives 500000, and "7.0741239" gives 7074123, with the seventh digit dropped,
// not rounded.
std::optional<std::int64_t> frequencyHz(std::string_view megahertz) {
    const std::size_t point = megahertz.find('.');
    const std::string_view whole = megahertz.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : megahertz.substr(point + 1);
    // Up to 100 GHz in whole Hz: far beyond any band, well inside 64 bits.
    constexpr std::size_t MOST_WHOLE_DIGITS = 6;
    // Rejected are more than six whole digits, a lone "." or empty text, and any part
    // logtext::allDigits refuses, such as one with a sign; the largest accepted, 999999.999999, is
    // 999999999999 Hz.
    if (whole.size() > MOST_WHOLE_DIGITS || (whole.empty() && fraction.empty()) ||
        (!whole.empty() && !logtext::allDigits(whole)) ||
        (!fraction.empty() && !logtext::allDigits(fraction))) {
        return std::nullopt;
    }
    std::int64_t hz = 0;
    for (const char c : whole) {
        hz = hz * 10 + (c - '0');
    }
    for (std::size_t i = 0; i < HZ_DIGITS_AFTER_MHZ; ++i) {
        hz = hz * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    }
    if (hz == 0) {
        return std::nullopt;
    }
    return hz;
}

AdifContactReader::AdifContactReader(Source source, std::string alreadyRead, Positions positions,
                                     std::size_t largestUnit, std::size_t mostFields)
    : reader_(std::move(source), std::move(alreadyRead), largestUnit, mostFields),
      positions_(positions) {}

const adif::Piece* AdifContactReader::next() {
    const adif::Piece* piece = reader_.next();
    // Cleared first, so contact() gives nullptr for headers, text, later pass-through parts and
    // the end of input.
    hasContact_ = false;
    if (piece == nullptr) {
        return nullptr;
    }
    if (piece->kind == adif::Piece::Kind::Record) {
        readContact(*piece);
    } else if (piece->kind == adif::Piece::Kind::Oversized && !piece->header) {
        contact_.clear();
        // Counted like any record so those after it keep their numbers.
        contact_.number = ++records_;
        contact_.offset = piece->offset;
        contact_.addProblem(
            piece->tooManyFields
                ? Problem{Problem::Kind::TooManyFields, Field::Call, {}, adif::MAX_UNIT_FIELDS}
                : Problem{Problem::Kind::TooLong, Field::Call, {}, adif::MAX_UNIT_BYTES});
        hasContact_ = true;
    }
    return piece;
}

void AdifContactReader::readContact(const adif::Piece& piece) {
    const adif::Unit& unit = piece.unit;
    contact_.clear();
    hasContact_ = true;
    contact_.number = ++records_;
    contact_.offset = piece.offset;
    contact_.setRecordBytes(piece.bytes);
    for (const adif::Field& field : unit.fields) {
        // The first field of a name counts, as adif::fieldData reads it.
        if (const auto known = contactField(field.name); known && !contact_.has(*known)) {
            contact_.set(*known, field.data);
        }
    }
    // Only a record cut off by the end of input lacks <EOR>; its fields are still used.
    if (!unit.endTag) {
        contact_.addProblem({Problem::Kind::NotEnded, Field::Call, {}});
    }
    const std::string_view date = contact_.value(Field::Date);
    const std::string_view time = contact_.value(Field::Time);
    // ADIF writes QSO_DATE with its century: six digits are no ADIF date.
    contact_.moment = readDateTime(date, time).moment;
    // Checked one part at a time so the problem names which is bad, possibly both; a record with
    // no QSO_DATE gets no date problem at all.
    if (!contact_.moment && contact_.has(Field::Date)) {
        if (!readDate(date)) {
            contact_.addProblem({Problem::Kind::BadDate, Field::Date, date});
        }
        if (!readTimeOfDay(time)) {
            contact_.addProblem({Problem::Kind::BadTime, Field::Time, time});
        }
    }
    if (contact_.has(Field::Frequency)) {
        contact_.frequencyHz = frequencyHz(contact_.value(Field::Frequency));
    }
    if (positions_ == Positions::Skip) {
        return;
    }
    // No home is passed here, so each position rests on the record alone.
    adif::Contact positions = adif::readContact(unit, std::nullopt);
    contact_.own = positions.own;
    contact_.other = positions.other;
    if (!positions.own) {
        // Moved into members because the Problem views this text, which must outlive the call; the
        // next record lacking that position overwrites it.
        ownProblem_ = std::move(positions.ownProblem);
        contact_.addProblem({Problem::Kind::NoOwnPosition, Field::OwnLocator, ownProblem_});
    }
    if (!positions.other) {
        otherProblem_ = std::move(positions.otherProblem);
        contact_.addProblem({Problem::Kind::NoOtherPosition, Field::OtherLocator, otherProblem_});
    }
}

}  // namespace velmoro::logs
