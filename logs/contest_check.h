// Checking a whole VHF/UHF contest: every received EDI log against every other of its band. A
// contact counts when the other station logged it too, about the same time, with the calls,
// numbers and locator each side copied; every contact gets one outcome and the facts behind it,
// as data (the report layer puts them into words).
// Pure: no clock, no files, and the same logs in any order give the same result.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "logs/contest_rules.h"

namespace velmoro::check {

/// A contact as the check needs it. Its texts are the log's fields without blanks around them,
/// kept together in one string, since a contest holds hundreds of thousands of contacts.
class LoggedContact {
public:
    enum Field : std::size_t {
        Date,  ///< YYMMDD as written
        Time,  ///< HHMM as written
        Call,
        SentRst,
        SentNumber,
        ReceivedRst,
        ReceivedNumber,
        ReceivedWwl,
    };
    static constexpr std::size_t FIELD_COUNT = 8;  ///< the members of Field

    std::size_t line = 0;         ///< line number in the file, from 1
    std::optional<long> minutes;  ///< date and time in minutes since 2000-01-01 00:00 UTC
    std::optional<std::int64_t> claimedPoints;
    bool duplicate = false;  ///< marked 'D' by the log
    bool scorable = false;   ///< both locators valid: the contact has a contest distance
    long hundredthsKm = 0;   ///< the contest distance, 0 when it cannot be scored
    long iaruPoints = 0;     ///< edi::scoreContact's points: 0 for a duplicate

    /// Keeps the texts of the fields, in the order of Field.
    void setFields(const std::array<std::string_view, FIELD_COUNT>& fields);
    std::string_view field(Field which) const {
        const std::size_t start = which == 0 ? 0 : ends_[which - 1];
        return std::string_view(text_).substr(start, ends_[which] - start);
    }

    std::string_view date() const { return field(Date); }
    std::string_view time() const { return field(Time); }
    std::string_view call() const { return field(Call); }
    std::string_view sentRst() const { return field(SentRst); }
    std::string_view sentNumber() const { return field(SentNumber); }
    std::string_view receivedRst() const { return field(ReceivedRst); }
    std::string_view receivedNumber() const { return field(ReceivedNumber); }
    std::string_view receivedWwl() const { return field(ReceivedWwl); }

private:
    std::string text_;
    std::array<std::uint32_t, FIELD_COUNT> ends_{};  ///< where each field ends in text_
};

/// A line of a log that the check could not use, and why.
struct LineProblem {
    std::size_t line = 0;
    std::string problem;
};

/// A received log as the check needs it.
struct ContestLog {
    std::string fileName;       ///< as the caller names it; orders two logs of one station and band
    std::string contestName;    ///< TName
    std::string call;           ///< PCall
    std::string locator;        ///< PWWLo, the first one the header gives
    std::string secondLocator;  ///< a later PWWLo that disagrees with the first, else empty
    std::string section;        ///< PSect
    std::string band;           ///< PBand as written
    std::string bandKey;      ///< the band PBand names ("144 MHz"), or PBand upper-cased if unknown
    std::int64_t bandHz = 0;  ///< the lower edge of that band; 0 when PBand names none
    /// CQSOP when it is a whole number, else the sum of the contacts' claimed points; nothing
    /// when neither can be told.
    std::optional<std::int64_t> claimedTotal;
    std::optional<std::int64_t> claimedScore;  ///< CToSc: points times multipliers, as claimed
    std::vector<LoggedContact> contacts;
    std::vector<LineProblem> problems;  ///< lines that could not be read, in order
};

/// A log that cannot be checked, and why: unreadable, or its band is none of the contest's.
struct RefusedLog {
    std::string fileName;
    std::string call;  ///< empty when the log could not be read
    std::string reason;
};

/// Builds a log from the text of an EDI file, split into lines at LF, CR LF or a CR alone, and
/// read with edi::Reader, so contacts score exactly as `velmoro-log edi` scores them. PBand is
/// read by convert::findBand ("144 MHz", "145 MHz", "144", "2m" and "2 m" are one band).
/// Unreadable lines are kept as problems; a text with no PCall or no PBand cannot be checked and
/// gives the reason instead, with the call when it names one.
std::variant<ContestLog, RefusedLog> readContestLog(std::string fileName, std::string_view text);

/// What the check found for one contact.
/// A side is judged by what it copied: a contact the other log holds is confirmed for the side
/// that copied call, number and locator right, whatever the other side copied; the side that
/// copied wrong loses it (busted call, wrong number, wrong locator), and its report names the
/// other side's mistakes in the reason only. A line of one log confirms at most one contact of
/// another, and a line one side could not write right (a problem line) never costs the other.
enum class Outcome : std::uint8_t {
    Confirmed,       ///< both logs hold it, and this side copied call, number and locator
    NotInLog,        ///< the other station's log has no such contact
    BustedCall,      ///< no log from the call; a station a character or two off logged it
    WrongLocator,    ///< the received WWL is not the other log's PWWLo
    WrongNumber,     ///< the received serial is not the number the other side sent
    TimeMismatch,    ///< the other log holds it only outside the time window
    Unchecked,       ///< the other station sent no log
    Unique,          ///< no log from that call, and no other station logged it on any band
    Duplicate,       ///< a repeat of a contact with that call on the band, marked or not
    OutsideContest,  ///< made outside the contest's period
    ProblemLine,     ///< no call, this station's own call, or a date or time that cannot be read
};

inline constexpr std::size_t OUTCOME_COUNT = 11;  ///< the members of Outcome

/// The outcomes in report order (the reports' columns: new outcomes are added at the end).
inline constexpr std::array<Outcome, OUTCOME_COUNT> ALL_OUTCOMES{
    Outcome::Confirmed,   Outcome::NotInLog,       Outcome::BustedCall, Outcome::WrongLocator,
    Outcome::WrongNumber, Outcome::TimeMismatch,   Outcome::Unchecked,  Outcome::Unique,
    Outcome::Duplicate,   Outcome::OutsideContest, Outcome::ProblemLine};

/// The outcome's name as reports print it: "confirmed", "not in log", ...
std::string_view outcomeName(Outcome outcome);

/// The points a contact scores after the check, from the points the contest's rule gives it
/// and what the outcome costs: a penalty takes the points once more, a unique keeps them only
/// when the rules count uniques.
long pointsFor(Outcome outcome, long points, const OutcomeCosts& costs = {});

inline constexpr std::size_t NO_STATION = static_cast<std::size_t>(-1);  ///< no matching log

/// One contact's outcome and what the check saw on the way: which logs and contact it rests on,
/// and which copies were wrong. findingOf reads the texts those facts name from the logs.
struct ContactCheck {
    Outcome outcome = Outcome::Unchecked;
    // Beside the outcome, where they take no room of their own: a contest holds many contacts.
    /// Matched on call and numbers: its time cannot be read; for a not-in-log, such a line with
    /// the call whose numbers are neither of this contact's.
    bool otherTimeUnreadable = false;
    bool otherCallMissing = false;           ///< matched on time and numbers: the line has no call
    bool ownCall = false;                    ///< a problem line: the call is this station's own
    std::uint32_t repeatOf = 0;              ///< a duplicate: the line of the contact it repeats
    std::size_t otherStation = NO_STATION;   ///< index in the band's stations of the matching log
    std::size_t otherContact = 0;            ///< index of the matching contact in that log
    std::size_t otherLine = 0;               ///< the matching contact's line there, 0 for none
    std::size_t workedStation = NO_STATION;  ///< the log of the call worked, suffixes aside
    long points = 0;                         ///< pointsFor(outcome, the rule's points, costs)
    std::optional<long> minutesApart;  ///< from the matching contact, when both times can be read
    bool numberWrong = false;          ///< this side copied another serial than the other sent
    bool locatorWrong = false;         ///< this side copied another WWL than the other's PWWLo
    bool locatorUnchecked = false;     ///< the matching log's PWWLo: none, no locator or two
    bool theirNumberWrong = false;     ///< the other side copied another serial than this sent
    bool theirLocatorWrong = false;    ///< the other side copied another WWL than this PWWLo
    bool loggedOtherwise = false;    ///< the other log holds this station's call written otherwise
    bool bustedThere = false;        ///< ... a call a character or two off: a busted call there
    bool suffixesAside = false;      ///< the worked call's log has its PCall with another suffix
    bool heldElsewhere = false;      ///< a busted call other logs hold: same minute, both serials
    std::uint8_t charactersOff = 0;  ///< how far a busted call is from the right one: 1 or 2

    bool operator==(const ContactCheck&) const = default;
};

/// What one side copied, against what the other side sent.
struct Copy {
    std::string_view copied;
    std::string_view sent;

    bool operator==(const Copy&) const = default;
};

/// A log named in a finding.
struct LogFacts {
    std::string_view call;  ///< PCall
    std::string_view file;
    std::size_t unreadableLines = 0;

    bool operator==(const LogFacts&) const = default;
};

/// One contact's outcome with every fact its reason names, as texts of the band's logs (views
/// that live as long as the BandCheck). Facts that do not apply are empty.
struct Finding {
    Outcome outcome = Outcome::Unchecked;
    std::string_view station;           ///< this log's PCall
    std::string_view workedCall;        ///< the call as this contact holds it
    std::optional<LogFacts> workedLog;  ///< the log the worked call sent, suffixes aside
    bool suffixesAside = false;         ///< its PCall is written with another suffix
    /// The contact the outcome rests on, in another log: the worked station's, or for a busted
    /// call the station a character or two off that logged this contact.
    std::optional<LogFacts> otherLog;
    std::size_t otherLine = 0;   ///< 0: no contact there
    std::string_view otherDate;  ///< for a time mismatch or a busted call: when it was logged
    std::string_view otherTime;
    std::string_view otherSent;  ///< for a time mismatch or a busted call: the serial sent there
    std::string_view loggedAs;   ///< this station's call as the other log holds it, when otherwise
    bool bustedThere = false;    ///< loggedAs is a busted call
    std::size_t charactersOff = 0;
    std::optional<long> minutesApart;
    long windowMinutes = 0;
    std::optional<Copy> locator;       ///< this side's wrong WWL against the other's PWWLo
    std::optional<Copy> number;        ///< this side's wrong serial against the one sent
    std::optional<Copy> theirNumber;   ///< the other side's wrong serial against this one sent
    std::optional<Copy> theirLocator;  ///< the other side's wrong WWL against this PWWLo
    bool locatorUnchecked = false;     ///< the other log's PWWLo: none, no locator or two
    std::string_view otherLocator;     ///< ... the other log's PWWLo then, and a second one
    std::string_view otherSecondLocator;
    bool duplicate = false;  ///< marked 'D' by this log
    // This contact's own facts, for a problem line, a repeat or a contact outside the contest.
    std::string_view date;
    std::string_view time;
    std::optional<long> minutes;       ///< when it was made, as the check counts time
    std::span<const Period> periods;   ///< the contest's period, for a contact outside it
    bool ownCall = false;              ///< the call worked is this station's own
    std::size_t repeatOf = 0;          ///< the line of the contact this one repeats
    bool otherTimeUnreadable = false;  ///< the other log's line has a time that cannot be read
    bool otherCallMissing = false;     ///< the other log's line has no call
    bool heldElsewhere = false;        ///< a busted call other logs hold too
};

/// The longest contact that still scores after the check.
struct CheckedBestDx {
    std::string call;
    std::string wwl;
    long hundredthsKm = -1;  ///< -1: no contact scores
    std::size_t line = 0;
};

/// One station's log of a band and what the check made of it.
struct StationCheck {
    ContestLog log;
    std::vector<ContactCheck> contacts;  ///< one per log.contacts entry, same order
    std::string category;                ///< categoryOf(rules, PSect)
    std::size_t categoryOrder = 0;       ///< its place among the rules' categories, the other last
    long checkedPoints = 0;
    long checkedMultipliers = 1;    ///< what the rules multiply by, from the contacts that score
    std::int64_t checkedTotal = 0;  ///< checkedPoints x checkedMultipliers; below 0 as it is
    std::array<std::size_t, OUTCOME_COUNT> outcomeCounts{};  ///< indexed by Outcome
    CheckedBestDx bestDx;
};

/// One band: its stations ordered by call.
struct BandCheck {
    std::string bandKey;
    std::vector<StationCheck> stations;
    long windowMinutes = 0;       ///< how far apart the two logs' times could be
    long multiplier = 1;          ///< the band's weight, from the rules
    std::vector<Period> periods;  ///< the contest's period as applied
};

/// The facts of one contact's check: `station` and `contact` index the band's stations and
/// that station's contacts.
Finding findingOf(const BandCheck& band, std::size_t station, std::size_t contact);

/// A log left out because the same station (suffixes aside) sent another for the band: of its
/// logs with contacts in the period, the later by file name is used.
struct LeftOutLog {
    std::string fileName;
    std::string call;
    std::string bandKey;
    std::string usedFileName;
};

/// A log with no contact in the contest's period: from another contest, not checked.
struct SetAsideLog {
    std::string fileName;
    std::string call;
    std::string bandKey;
};

struct ContestCheck {
    std::vector<BandCheck> bands;  ///< lowest band first, unknown bands last by key
    std::vector<LeftOutLog> leftOut;
    std::vector<SetAsideLog> setAside;
    std::vector<RefusedLog> refused;
    bool periodFromLogs = false;  ///< the rules named no period: the logs' contacts gave it
    ContestRules rules;  ///< as applied: the period the logs show when the rules named none
};

/// Runs work(i) for every i below count.
using ForEachIndex =
    std::function<void(std::size_t count, const std::function<void(std::size_t)>& work)>;

/// Checks every log against every other of its band by the rules. Logs are grouped by band key
/// (the rules' band when the rules list bands; a log of another band is refused), bands from the
/// lowest. A log with contacts but none in the period is set aside; of two logs of one station
/// (PCall suffixes and case aside) for one band, the later by file name is checked and the other
/// listed as left out.
/// `unreadable` names the logs that could not be read: a station among them did send a log, so a
/// contact with it is unchecked, never unique nor a busted call.
/// `forEachStation`, when given, runs the judging of a band's stations: work(i) for every i below
/// the count, in any order and side by side if it likes, since each touches its own station's
/// results only. The check is the same whichever order it takes.
ContestCheck checkContest(std::vector<ContestLog> logs, const ContestRules& rules,
                          std::span<const RefusedLog> unreadable = {},
                          const ForEachIndex& forEachStation = {});

}  // namespace velmoro::check
