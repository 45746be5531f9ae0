/*
 * Gives a contact's fields and problems their words, finds where a field stands in the record's
 * bytes, keeps a bounded list of problems, and reads a date and time into a moment. Readers fill a
 * Contact with set, setRecordBytes and addProblem for one record and call clear before the next,
 * so the views and problems of one record never mix with another's.
 */
#include "logs/contact.h"

#include <algorithm>
#include <cstdint>

#include "logs/log_text.h"
#include "logs/log_time.h"

namespace velmoro::logs {

namespace {

// Wraps the text in single quotes without escaping, so a quote inside it stays as it is: abc gives
// 'abc'.
std::string quoted(std::string_view text) {
    std::string quote(1, '\'');
    quote += text;
    quote += '\'';
    return quote;
}

}  // namespace

std::string_view fieldName(Field field) {
    switch (field) {
        case Field::Call:
            return "call";
        case Field::Date:
            return "date";
        case Field::Time:
            return "time";
        case Field::Band:
            return "band";
        case Field::Frequency:
            return "frequency";
        case Field::Mode:
            return "mode";
        case Field::SubMode:
            return "submode";
        case Field::SentReport:
            return "sent report";
        case Field::SentSerial:
            return "sent serial";
        case Field::SentExchange:
            return "sent exchange";
        case Field::ReceivedReport:
            return "received report";
        case Field::ReceivedSerial:
            return "received serial";
        case Field::ReceivedExchange:
            return "received exchange";
        case Field::OwnLocator:
            return "own locator";
        case Field::OtherLocator:
            return "locator";
        case Field::Points:
            return "points";
        case Field::Duplicate:
            return "duplicate flag";
    }
    // Reached only by a value cast from outside Field's members.
    return "field";
}

std::string describe(const Problem& problem) {
    using Kind = Problem::Kind;
    switch (problem.kind) {
        case Kind::NotEnded:
            return "not ended by <EOR>";
        case Kind::TooLong:
            // With a count of 4096 this reads "longer than 4096 bytes".
            return "longer than " + std::to_string(problem.count) + " bytes";
        case Kind::TooManyFields:
            return "more than " + std::to_string(problem.count) + " fields";
        case Kind::FieldsMissing:
            return "a contact line without its 15 fields separated by ';'";
        case Kind::BadDate:
            return "date " + quoted(problem.text) + " is no date";
        case Kind::BadTime:
            return "time " + quoted(problem.text) + " is no time of day";
        case Kind::NoOwnPosition:
            return "own position: " + std::string(problem.text);
        case Kind::NoOtherPosition:
            return "contacted station: " + std::string(problem.text);
        case Kind::NotSixCharacters:
            return "WWL " + quoted(problem.text) + ": no valid six-character locator";
        case Kind::PointsNotANumber:
            return "claimed points not a whole number";
        case Kind::PointsTooLarge:
            return "claimed points too large to hold";
    }
    // Reached only by a Kind value outside the listed members.
    return "a problem";
}

std::optional<Span> Contact::span(Field field) const {
    const std::string_view text = fields_[index(field)];
    // A header's field stands in other bytes than the record's: compared as addresses, since
    // pointers into different arrays have no order of their own.
    const auto start = reinterpret_cast<std::uintptr_t>(text.data());
    const auto recordStart = reinterpret_cast<std::uintptr_t>(record_.data());
    // A field never set holds a null view and has no span, and so does one whose bytes lie outside
    // the record, as a header's do. For a record at address 1000 of 50 bytes, a field at 1010 of 5
    // bytes gives start 10, length 5.
    if (text.data() == nullptr || start < recordStart ||
        start + text.size() > recordStart + record_.size()) {
        return std::nullopt;
    }
    return Span{static_cast<std::size_t>(start - recordStart), text.size()};
}

void Contact::addProblem(const Problem& problem) {
    // Problems past MOST_PROBLEMS are dropped, and the count stays at that limit.
    if (problemCount_ < MOST_PROBLEMS) {
        problems_[problemCount_++] = problem;
    }
}

void Contact::clear() {
    number = 0;
    offset = 0;
    moment.reset();
    frequencyHz.reset();
    own.reset();
    other.reset();
    // Empty views with null data, so has() is false for every field again.
    fields_ = {};
    record_ = {};
    problemCount_ = 0;
}

std::optional<UtcSeconds> readMoment(std::string_view date, std::string_view time) {
    // EDI's YYMMDD: contests held since 2000. Put together on the stack: a reader calls this for
    // every contact.
    constexpr std::size_t SHORT_DATE = 6;
    // A six-digit YYMMDD gets "20" in front in an eight-byte buffer, so 20YYMMDD reaches
    // readDateTime; every other length goes to it as given.
    if (date.size() == SHORT_DATE) {
        char written[SHORT_DATE + 2] = {'2', '0'};
        std::copy(date.begin(), date.end(), written + 2);
        return readDateTime(std::string_view(written, sizeof written), time).moment;
    }
    return readDateTime(date, time).moment;
}

}  // namespace velmoro::logs
