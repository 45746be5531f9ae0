#include "logs/contact.h"

#include <chrono>

#include "logs/log_text.h"

namespace velmoro::logs {

namespace {

constexpr std::int64_t SECONDS_PER_MINUTE = 60;
constexpr std::int64_t SECONDS_PER_HOUR = 60 * SECONDS_PER_MINUTE;
constexpr std::int64_t SECONDS_PER_DAY = 24 * SECONDS_PER_HOUR;
constexpr int CENTURY_OF_SHORT_DATES = 2000;  // EDI's YYMMDD: contests held since 2000

/// The value of two or four digits at `at`.
int digitsAt(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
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
    return "field";
}

std::string describe(const Problem& problem) {
    using Kind = Problem::Kind;
    switch (problem.kind) {
        case Kind::NotEnded:
            return "not ended by <EOR>";
        case Kind::TooLong:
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
    return "a problem";
}

std::optional<Span> Contact::span(Field field) const {
    const std::string_view text = fields_[index(field)];
    if (text.data() == nullptr || text.data() < record_.data() ||
        text.data() + text.size() > record_.data() + record_.size()) {
        return std::nullopt;
    }
    return Span{static_cast<std::size_t>(text.data() - record_.data()), text.size()};
}

void Contact::addProblem(const Problem& problem) {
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
    fields_ = {};
    record_ = {};
    problemCount_ = 0;
}

std::optional<UtcSeconds> readMoment(std::string_view date, std::string_view time) {
    if ((date.size() != 6 && date.size() != 8) || (time.size() != 4 && time.size() != 6) ||
        !logtext::allDigits(date) || !logtext::allDigits(time)) {
        return std::nullopt;
    }
    const bool shortDate = date.size() == 6;
    const int year =
        shortDate ? CENTURY_OF_SHORT_DATES + digitsAt(date, 0, 2) : digitsAt(date, 0, 4);
    const std::size_t monthAt = shortDate ? 2 : 4;
    const std::chrono::year_month_day day{
        std::chrono::year{year},
        std::chrono::month{static_cast<unsigned>(digitsAt(date, monthAt, 2))},
        std::chrono::day{static_cast<unsigned>(digitsAt(date, monthAt + 2, 2))}};
    const int hours = digitsAt(time, 0, 2);
    const int minutes = digitsAt(time, 2, 2);
    const int seconds = time.size() == 6 ? digitsAt(time, 4, 2) : 0;
    if (!day.ok() || hours >= 24 || minutes >= 60 || seconds >= 60) {
        return std::nullopt;
    }
    return std::chrono::sys_days{day}.time_since_epoch().count() * SECONDS_PER_DAY +
           hours * SECONDS_PER_HOUR + minutes * SECONDS_PER_MINUTE + seconds;
}

}  // namespace velmoro::logs
