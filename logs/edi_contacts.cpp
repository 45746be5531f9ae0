/*
 * Turns a log's lines into contacts: each line comes from a streaming LineReader or from Lines
 * over text held whole, goes through one edi::Reader, and for a contact line fills one reused
 * Contact. Header lines are remembered as they pass (the last PBand, the first PWWLo), so only
 * contacts read after them carry a band and an own locator. The log must therefore be read in
 * order through next, and a Contact is only valid until the next call.
 */
#include "logs/edi_contacts.h"

#include <algorithm>
#include <utility>

#include "logs/log_text.h"

namespace velmoro::logs {

namespace {

constexpr std::string_view BAND_KEY = "PBand";
constexpr std::string_view OWN_LOCATOR_KEY = "PWWLo";
// Pairs a time with a day that is surely valid, so that a failed moment can be blamed on the time
// alone; SOME_TIME does the same for the date.
constexpr std::string_view SOME_DAY = "20000101";  // to judge a time alone
constexpr std::string_view SOME_TIME = "0000";     // to judge a date alone

}  // namespace

// Only stream_ is set, so next reads from the source.
EdiContactReader::EdiContactReader(Source source, std::string alreadyRead, std::size_t longestLine,
                                   edi::Reader::Scoring scoring)
    : stream_(std::in_place, std::move(source), std::move(alreadyRead), longestLine),
      reader_(scoring) {}

// Only held_ is set and scoring is the default, so the text is split in place without copying it.
EdiContactReader::EdiContactReader(std::string_view text) : held_(std::in_place, text) {}

bool EdiContactReader::next() {
    if (!(stream_ ? stream_->next(line_) : held_->next(line_))) {
        return false;
    }
    // A line too long to hold still goes through the reader, so its line count stays in step with
    // the log's.
    read_ = line_.tooLong ? reader_.readTooLong() : reader_.read(line_.text);
    if (read_.kind == edi::Line::Kind::Header) {
        if (logtext::sameText(read_.key, BAND_KEY)) {
            band_ = read_.value;
        } else if (logtext::sameText(read_.key, OWN_LOCATOR_KEY) && !ownLocatorSeen_) {
            ownLocatorSeen_ = true;
            ownLocator_ = read_.value;
        }
    } else if (read_.kind == edi::Line::Kind::Contact) {
        readContact();
    }
    return true;
}

void EdiContactReader::readContact() {
    using edi::Column;
    contact_.clear();
    contact_.number = line_.number;
    // The contact starts at its text, past any byte-order mark before the first line.
    contact_.offset = line_.offset + line_.lead.size();
    contact_.setRecordBytes(line_.text);
    const auto& fields = read_.fields;
    contact_.set(Field::Date, fields[Column::Date]);
    contact_.set(Field::Time, fields[Column::Time]);
    contact_.set(Field::Call, fields[Column::Call]);
    contact_.set(Field::Mode, fields[Column::Mode]);
    contact_.set(Field::SentReport, fields[Column::SentRst]);
    contact_.set(Field::SentSerial, fields[Column::SentNumber]);
    contact_.set(Field::ReceivedReport, fields[Column::ReceivedRst]);
    contact_.set(Field::ReceivedSerial, fields[Column::ReceivedNumber]);
    contact_.set(Field::ReceivedExchange, fields[Column::ReceivedExchange]);
    contact_.set(Field::OtherLocator, fields[Column::ReceivedWwl]);
    contact_.set(Field::Points, fields[Column::Points]);
    contact_.set(Field::Duplicate, fields[Column::Duplicate]);
    if (!band_.empty()) {
        contact_.set(Field::Band, band_);
    }
    if (ownLocatorSeen_) {
        contact_.set(Field::OwnLocator, ownLocator_);
    }

    const std::string_view date = contact_.value(Field::Date);
    const std::string_view time = contact_.value(Field::Time);
    // When the whole moment fails, each half is tried with a sure partner, so a bad date with a
    // good time adds only BadDate, and a bad date and a bad time add both.
    contact_.moment = readMoment(date, time);
    if (!contact_.moment) {
        if (!readMoment(date, SOME_TIME)) {
            contact_.addProblem({Problem::Kind::BadDate, Field::Date, date});
        }
        if (!readMoment(SOME_DAY, time)) {
            contact_.addProblem({Problem::Kind::BadTime, Field::Time, time});
        }
    }
    // Reflects the log so far: none while no valid PWWLo has been read, or once the PWWLo lines
    // disagree.
    contact_.own = reader_.own();
    const std::string_view wwl = contact_.value(Field::OtherLocator);
    // Taken from the reader's reading, not parsed again; none means the WWL is no six-character
    // locator.
    contact_.other = read_.other;
    if (!contact_.other) {
        contact_.addProblem({Problem::Kind::NotSixCharacters, Field::OtherLocator, wwl});
    }
    // A whole number in range adds no problem.
    if (read_.claimed == edi::Line::Claimed::NotAWholeNumber) {
        contact_.addProblem(
            {Problem::Kind::PointsNotANumber, Field::Points, contact_.value(Field::Points)});
    } else if (read_.claimed == edi::Line::Claimed::TooLarge) {
        contact_.addProblem(
            {Problem::Kind::PointsTooLarge, Field::Points, contact_.value(Field::Points)});
    }
}

// The lambda holds its own copy of the view and shrinks it by what it hands out; once the view is
// empty, every later call returns 0, which ends the input.
EdiContactReader::Source textSource(std::string_view text) {
    return [text](char* buffer, std::size_t size) mutable {
        const std::size_t count = std::min(size, text.size());
        std::copy_n(text.data(), count, buffer);
        text.remove_prefix(count);
        return count;
    };
}

}  // namespace velmoro::logs
