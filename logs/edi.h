// VHF/UHF contest logs in the REG1TEST (EDI) form: "[REG1TEST;1]", header lines KEY=VALUE,
// "[Remarks]", "[QSORecords;N]" with one contact a line in 15 fields separated by ';', and
// "[END;...]". Lines are read one at a time, without their line ending, and keep their bytes.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "geo/contest.h"

namespace velmoro::edi {

inline constexpr std::size_t CONTACT_FIELDS = 15;

/// The fields of a contact line, in order.
enum Column : std::size_t {
    Date, Time, Call, Mode, SentRst, SentNumber, ReceivedRst, ReceivedNumber, ReceivedExchange,
    ReceivedWwl, Points, NewExchange, NewWwl, NewDxcc, Duplicate
};

/// A contact's score by the IARU Region 1 rule.
struct Score {
    bool scored = false;   ///< false: no valid own or received locator
    long hundredthsKm = 0; ///< the distance, cut to hundredths of a kilometre
    long points = 0;       ///< whole km + 1; 0 for a duplicate or a contact that cannot be scored
    std::string note;      ///< why the points are 0, or empty
};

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
    long hundredthsKm = -1;  ///< -1: none yet
};

/// What one line of a log is.
struct Line {
    enum class Kind {
        Section,    ///< a "[NAME;...]" line: `key` holds NAME, `value` what follows the ';'
        Header,     ///< KEY=VALUE in the header
        Contact,    ///< a contact line, scored
        Text,       ///< anything else that belongs where it stands (remarks, blank lines)
        Malformed,  ///< a line that cannot be read where it stands: `problem` says why
    };
    Kind kind = Kind::Text;
    std::string_view key;
    std::string_view value;
    std::array<std::string_view, CONTACT_FIELDS> fields{};
    std::optional<long> claimedPoints;  ///< a contact's points as the log gives them
    Score score;
    std::string problem;
};

/// Reads a log line by line and keeps its totals.
class Reader {
public:
    /// The next line, without its line ending.
    Line read(std::string_view line);

    std::size_t contacts() const { return contacts_; }
    long claimedSum() const { return claimedSum_; }
    long computedSum() const { return computedSum_; }
    /// CQSOP and CODXC as the header claims them, and CToSc.
    std::optional<std::string> claimedTotal() const { return claimedTotal_; }
    std::optional<std::string> claimedBestDx() const { return claimedBestDx_; }
    std::optional<std::string> claimedTotalScore() const { return claimedTotalScore_; }
    const BestDx& bestDx() const { return bestDx_; }

private:
    enum class Section { Start, Header, Remarks, Contacts, End, Other };

    Section section_ = Section::Start;
    std::optional<GridPosition> own_;
    std::size_t contacts_ = 0;
    long claimedSum_ = 0;
    long computedSum_ = 0;
    std::optional<std::string> claimedTotal_;
    std::optional<std::string> claimedBestDx_;
    std::optional<std::string> claimedTotalScore_;
    BestDx bestDx_;
};

/// CODXC's value for a best contact: CALL;WWL;KM with whole kilometres.
std::string bestDxText(const BestDx& best);

/// A line of the log with the computed figures written in (for writing a corrected log): a
/// contact's points, CQSOP, CODXC, CToSc where it equalled CQSOP, and the [QSORecords;N] count;
/// every other byte as it was. `reader` has read the whole log.
std::string fixedLine(std::string_view line, const Line& read, const Reader& reader);

}  // namespace velmoro::edi
