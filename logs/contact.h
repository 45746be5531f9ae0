// One contact as every log format hands it out: the ADIF reader and the EDI reader both give this
// record, so that a program or a conversion reads the meaning of a contact in one place and never
// a format's text. Its text fields view the bytes of the record or line it came from, as written,
// and each can be found again in those bytes by its span, for edits in place.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "geo/grid.h"
#include "logs/log_time.h"

namespace velmoro::logs {

/// What a contact says, whatever the format writes it as.
enum class Field : std::uint8_t {
    Call,              ///< the station worked: ADIF CALL, EDI field 3
    Date,              ///< ADIF QSO_DATE (YYYYMMDD), EDI field 1 (YYMMDD)
    Time,              ///< ADIF TIME_ON (HHMM or HHMMSS), EDI field 2 (HHMM)
    Band,              ///< ADIF BAND; EDI PBand of the header
    Frequency,         ///< ADIF FREQ in MHz; EDI has none per contact
    Mode,              ///< ADIF MODE; EDI field 4, a mode code
    SubMode,           ///< ADIF SUBMODE; EDI has none
    SentReport,        ///< ADIF RST_SENT, EDI field 5
    SentSerial,        ///< ADIF STX, EDI field 6
    SentExchange,      ///< ADIF STX_STRING; EDI has none
    ReceivedReport,    ///< ADIF RST_RCVD, EDI field 7
    ReceivedSerial,    ///< ADIF SRX, EDI field 8
    ReceivedExchange,  ///< ADIF SRX_STRING, EDI field 9
    OwnLocator,        ///< ADIF MY_GRIDSQUARE; EDI PWWLo of the header
    OtherLocator,      ///< ADIF GRIDSQUARE, EDI field 10
    Points,            ///< EDI field 11, the points claimed; ADIF has none
    Duplicate,         ///< EDI field 15, "D" for a duplicate; ADIF has none
};
inline constexpr std::size_t FIELD_COUNT = 17;  ///< the members of Field

/// The name of a field in words, such as "received serial".
std::string_view fieldName(Field field);

/// Where a field's bytes stand, counted from the first byte of the record (ADIF) or line (EDI).
struct Span {
    std::size_t start = 0;
    std::size_t length = 0;
};

/// Something wrong with one contact, as data: what, in which field, and the text it is about
/// (a view of the record's bytes, valid as long as the contact's fields are).
struct Problem {
    enum class Kind : std::uint8_t {
        NotEnded,          ///< an ADIF record that the input ends inside, without <EOR>
        TooLong,           ///< a record or line too long to hold; `count` is the limit in bytes
        TooManyFields,     ///< an ADIF record of more fields than are held; `count` is the limit
        FieldsMissing,     ///< an EDI contact line without its 15 fields separated by ';'
        BadDate,           ///< `text` is no date that exists, in the form of the format
        BadTime,           ///< `text` is no time of day
        NoOwnPosition,     ///< no position of the own station; `text` says why
        NoOtherPosition,   ///< no position of the station worked; `text` says why
        NotSixCharacters,  ///< `text`, an EDI WWL, is no six-character locator, as contests take
        PointsNotANumber,  ///< the claimed points are no whole number
        PointsTooLarge,    ///< the claimed points are a whole number too large to hold
    };
    Kind kind = Kind::NotEnded;
    Field field = Field::Call;
    std::string_view text;
    std::uint64_t count = 0;
};

/// A problem in words, such as "date '20261301' is no date"; the text quoted as it is, for the
/// caller to escape for a terminal.
std::string describe(const Problem& problem);

/// One contact of a log. Its views are valid until the reader that gave it reads on.
class Contact {
public:
    /// The record's number in the log, from 1 (ADIF), or the line's (EDI).
    std::uint64_t number = 0;
    /// The input's byte offset of the record's or line's first byte: spans count from it.
    std::uint64_t offset = 0;

    /// The date and time as a moment, when both are valid.
    std::optional<UtcSeconds> moment;
    /// The frequency in Hz, when one is given as a number above 0 (0 is what loggers write when
    /// they know none).
    std::optional<std::int64_t> frequencyHz;
    /// The positions of the two stations, at the centre of the locator's cell or, in ADIF, from
    /// latitude and longitude where given.
    std::optional<GridPosition> own;
    std::optional<GridPosition> other;

    /// The field as written, blanks and all; empty when the record has none.
    std::string_view written(Field field) const { return fields_[index(field)]; }
    /// The same without the blanks and tabs around it, as loggers pad values.
    std::string_view value(Field field) const {
        std::string_view text = fields_[index(field)];
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
            text.remove_prefix(1);
        }
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
            text.remove_suffix(1);
        }
        return text;
    }
    /// Whether the record gives the field at all (an empty EDI field is given).
    bool has(Field field) const { return fields_[index(field)].data() != nullptr; }
    /// Where the field stands in the record's bytes, for a field given in the record itself
    /// (not for a header's, such as EDI's PBand and PWWLo).
    std::optional<Span> span(Field field) const;

    /// The problems found, in the order found; at most MOST_PROBLEMS are kept.
    static constexpr std::size_t MOST_PROBLEMS = 8;
    std::size_t problemCount() const { return problemCount_; }
    const Problem& problem(std::size_t i) const { return problems_[i]; }

    /// For the readers: a field and the record's bytes the spans count in.
    void setRecordBytes(std::string_view bytes) { record_ = bytes; }
    void set(Field field, std::string_view text) { fields_[index(field)] = text; }
    void addProblem(const Problem& problem);
    /// Forgets every field, problem and figure, for the next record.
    void clear();

private:
    static constexpr std::size_t index(Field field) { return static_cast<std::size_t>(field); }

    std::array<std::string_view, FIELD_COUNT> fields_{};
    std::string_view record_;
    std::array<Problem, MOST_PROBLEMS> problems_{};
    std::size_t problemCount_ = 0;
};

/// A contact's date and time as a moment: YYYYMMDD, or YYMMDD of the years 2000 to 2099, and HHMM
/// or HHMMSS, digits only; nothing when either is no such text or the day does not exist.
std::optional<UtcSeconds> readMoment(std::string_view date, std::string_view time);

}  // namespace velmoro::logs
