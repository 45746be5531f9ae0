// VHF/UHF contest logs in the REG1TEST (EDI) form: "[REG1TEST;1]", header lines KEY=VALUE,
// "[Remarks]", "[QSORecords;N]" with one contact a line in 15 fields separated by ';', and
// "[END;...]". Lines are read one at a time, without their line ending, and keep their bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geo/contest.h"

namespace velmoro::edi {

inline constexpr std::size_t CONTACT_FIELDS = 15;

/// A line longer than this is not held but named, and a log that has one is not corrected: far
/// beyond any line a contest log holds, it bounds the memory any input costs.
inline constexpr std::size_t MAX_LINE_BYTES = 1 << 20;

/// The fields of a contact line, in order.
enum Column : std::size_t {
    Date,
    Time,
    Call,
    Mode,
    SentRst,
    SentNumber,
    ReceivedRst,
    ReceivedNumber,
    ReceivedExchange,
    ReceivedWwl,
    Points,
    NewExchange,
    NewWwl,
    NewDxcc,
    Duplicate
};

/// One line of a log as it stands in the bytes.
struct LogLine {
    std::size_t number = 0;    ///< from 1
    std::uint64_t offset = 0;  ///< of its first byte (of `lead`) in the log
    std::string_view lead;     ///< a UTF-8 byte-order mark before the first line, else empty
    std::string_view text;     ///< the line without its ending
    std::string_view ending;   ///< LF, CR LF, CR alone, or empty at the end of the log
    bool tooLong = false;      ///< longer than MAX_LINE_BYTES: not held, `text` is empty
};

/// Splits a log into lines: each ends at LF, CR LF or a CR alone, as the programs that write logs
/// end them; a byte-order mark before the first line is set apart. Every byte is in exactly one
/// of the parts.
class Lines {
public:
    explicit Lines(std::string_view log) : rest_(log) {}
    /// The next line; false at the end of the log.
    bool next(LogLine& line);

private:
    std::string_view rest_;
    std::size_t number_ = 0;
    std::uint64_t offset_ = 0;
};

/// Reads a log's lines from a source of bytes, split as Lines splits them, holding one line at a
/// time: a line longer than `longestLine` is handed out as tooLong, without its text.
class LineReader {
public:
    /// Fills the buffer with up to `size` bytes and returns how many; 0 at the end of input.
    using Source = std::function<std::size_t(char* buffer, std::size_t size)>;

    /// `alreadyRead` are bytes taken from the source before; a smaller `longestLine` only for
    /// tests.
    explicit LineReader(Source source, std::string alreadyRead = {},
                        std::size_t longestLine = MAX_LINE_BYTES);

    /// The next line, its parts valid until the next call; false at the end of the log.
    bool next(LogLine& line);

private:
    /// Appends a block from the source to what is held; false at the end of input.
    bool readMore();

    Source source_;
    std::size_t longestLine_;
    std::unique_ptr<char[]> block_;
    std::string held_;     // the line being read and what follows it
    std::size_t pos_ = 0;  // where the next line starts in held_
    bool endOfInput_ = false;
    std::size_t number_ = 0;
    std::uint64_t offset_ = 0;  // of the next line in the log
};

/// Whether a log that starts with these bytes is an EDI log: a line "[REG1TEST" (in any case, or
/// a section name one character off it, such as "[REGITEST;1]"), after whatever text a logger or
/// a mail puts before it, but before any ADIF <EOH> or <EOR>.
bool isEdiLog(std::string_view firstBytes);

/// A locator as contests take it, read from log bytes: six characters in any case, at the centre
/// of its cell; nothing for any other text.
std::optional<GridPosition> contestLocator(std::string_view text);

/// A contact's score by the IARU Region 1 rule.
struct Score {
    bool scored = false;            ///< false: no valid own or received locator
    std::int64_t hundredthsKm = 0;  ///< the distance, cut to hundredths of a kilometre
    std::int64_t points = 0;        ///< whole km + 1; 0 for a duplicate or a contact not scored
    std::string note;               ///< why the points are 0, or empty
};

/// The note of a contact that cannot be scored because the log has no valid own locator.
inline constexpr std::string_view NO_OWN_LOCATOR = "no valid own locator (PWWLo)";

/// The score of a contact with the station at `own` (none when the log gives no valid PWWLo) that
/// gave `receivedWwl`: the contest distance between the centres of the two locators, a point
/// for every kilometre commenced; a duplicate scores 0; a WWL that is no six-character locator
/// scores 0 with a note.
Score scoreContact(const std::optional<GridPosition>& own, std::string_view receivedWwl,
                   bool duplicate);

/// The longest scored contact.
struct BestDx {
    std::string call;
    std::string wwl;
    std::int64_t hundredthsKm = -1;  ///< -1: none yet
    std::int64_t points = 0;
};

/// What one line of a log is.
struct Line {
    enum class Kind {
        Section,    ///< a "[NAME;...]" line: `key` holds NAME, `value` what follows the ';'
        Header,     ///< KEY=VALUE in the header, both without the blanks around them
        Contact,    ///< a contact line, scored
        Text,       ///< anything else that belongs where it stands (remarks, blank lines)
        Malformed,  ///< a line that cannot be read where it stands: `problem` says why
    };
    enum class Claimed { WholeNumber, NotAWholeNumber, TooLarge };
    Kind kind = Kind::Text;
    std::string_view key;
    std::string_view value;
    /// A contact's first 15 fields; what follows a 15th ';' is kept, not read. A line of 14
    /// fields has an empty duplicate flag.
    std::array<std::string_view, CONTACT_FIELDS> fields{};
    std::optional<std::int64_t> claimedPoints;  ///< a contact's points as the log gives them
    Claimed claimed = Claimed::WholeNumber;
    /// A contact's received WWL read as contests take it (contestLocator).
    std::optional<GridPosition> other;
    Score score;
    std::string problem;
};

/// Reads a log line by line and keeps its totals, in 64 bits.
class Reader {
public:
    /// Skip: contacts are read but not scored (an empty score, no points in the totals), for a
    /// program that only places them.
    enum class Scoring { Score, Skip };
    explicit Reader(Scoring scoring = Scoring::Score) : scoring_(scoring) {}

    /// The next line, without its line ending. Every line of the log is read in turn: they are
    /// numbered from 1 in that order.
    Line read(std::string_view line);
    /// In place of read, for a line too long to hold: malformed.
    Line readTooLong();

    /// Contact lines read as contacts, and all lines in the contacts section but blank ones.
    std::size_t contacts() const { return contacts_; }
    std::size_t contactLines() const { return contactLines_; }
    /// The sum of the claimed points; nothing when it is too large to hold.
    std::optional<std::int64_t> claimedSum() const { return claimedSum_; }
    std::int64_t computedSum() const { return computedSum_; }
    /// The own locator (PWWLo), when the log gives a valid one, and gives no other.
    const std::optional<GridPosition>& own() const { return own_; }
    /// Whether the header had a PWWLo line, valid or not.
    bool ownLocatorGiven() const { return ownLocatorGiven_; }
    /// Why the log has no own locator to score with, such as "the log names no own locator
    /// (PWWLo)"; empty when it has one.
    std::string ownLocatorProblem() const;
    /// Whether a [QSORecords] section line was read.
    bool contactsSectionSeen() const { return contactsSectionSeen_; }
    /// Whether the log's first section line ([REG1TEST;1], or a name one character off it) was
    /// read: without one, the text is no EDI log at all.
    bool firstSectionSeen() const { return firstSectionSeen_; }
    /// Why a corrected log written from what was read could be wrong, so that none is written:
    /// a line too long to hold, no contacts section, or contact lines that could not be read. Empty
    /// when nothing stands in the way but the own locator (see ownLocatorProblem).
    std::string fixRefusal() const;
    /// CQSOP and CODXC as the header claims them, and CToSc.
    std::optional<std::string> claimedTotal() const { return claimedTotal_; }
    std::optional<std::string> claimedBestDx() const { return claimedBestDx_; }
    std::optional<std::string> claimedTotalScore() const { return claimedTotalScore_; }
    const BestDx& bestDx() const { return bestDx_; }
    /// Whether a CODXC value names a contact of the best points (its call and WWL) with those
    /// points or its whole kilometres, the two ways logs write it; a ';' after them is allowed.
    bool namesBestDx(std::string_view claimed) const;

private:
    enum class Section { Start, Header, Remarks, Contacts, End, Other };

    Scoring scoring_;
    Section section_ = Section::Start;
    std::optional<GridPosition> own_;
    bool ownLocatorGiven_ = false;
    std::size_t lineNumber_ = 0;
    std::string firstOwnLocator_;
    std::size_t firstOwnLocatorLine_ = 0;
    bool ownLocatorsDisagree_ = false;
    std::size_t firstTooLongLine_ = 0;  // 0: none
    bool contactsSectionSeen_ = false;
    bool firstSectionSeen_ = false;
    std::size_t contacts_ = 0;
    std::size_t contactLines_ = 0;
    std::optional<std::int64_t> claimedSum_ = 0;
    std::int64_t computedSum_ = 0;
    std::optional<std::string> claimedTotal_;
    std::optional<std::string> claimedBestDx_;
    std::optional<std::string> claimedTotalScore_;
    BestDx bestDx_;
    std::int64_t tiedPoints_ = 0;
    std::vector<std::string> tiedForBest_;  // CALL;WWL of each contact of tiedPoints_
};

/// CODXC's value for a best contact: CALL;WWL;POINTS, the points being the kilometres commenced
/// as most contest programs write them.
std::string bestDxText(const BestDx& best);

/// A line of the log with the computed figures written in (for writing a corrected log): a
/// contact's points, CQSOP, CODXC unless it already names the best contact, CToSc where it
/// equalled CQSOP, and the [QSORecords;N] count of contact lines; every other byte as it was,
/// the blanks around a value too. `reader` has read the whole log.
std::string fixedLine(std::string_view line, const Line& read, const Reader& reader);

/// What a corrected log may change in a line, taken as the line is read, so that the line can be
/// written corrected once the whole log is read, without reading it again.
struct FixPlace {
    enum class What : std::uint8_t {
        Nothing,
        ContactCount,
        ClaimedTotal,
        ClaimedBestDx,
        ClaimedTotalScore,
        Points
    };
    What what = What::Nothing;
    std::size_t start = 0;  ///< of the value in the line, without the blanks around it
    std::size_t length = 0;
    std::int64_t points = 0;  ///< Points: the contact's computed points
};

/// Where `read`, the reading of the line `text`, may be corrected.
FixPlace fixPlace(std::string_view text, const Line& read);

/// fixedLine for a line whose place was taken by fixPlace.
std::string fixedLine(std::string_view line, const FixPlace& place, const Reader& reader);

}  // namespace velmoro::edi
