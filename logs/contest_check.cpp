#include "logs/contest_check.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/figures.h"
#include "logs/contest_band.h"
#include "logs/edi.h"
#include "logs/edi_contacts.h"
#include "logs/log_text.h"
#include "logs/log_time.h"

namespace velmoro::check {

namespace {

constexpr std::string_view PORTABLE_SUFFIXES[] = {"/P", "/M", "/A"};  // compared away second
constexpr std::size_t LONGEST_SIMILAR_CALL = 32;  // longer texts are no calls worth comparing
constexpr std::size_t BUSTED_CHARACTERS = 2;      // a busted call is this many edits off at most

/// Calls without suffix, as the check counts them across all bands.
using CallCounts = std::unordered_map<std::string, std::size_t>;
using CallSet = std::unordered_set<std::string>;

using logs::readDate;
using logs::readTimeOfDay;
using logs::UtcSeconds;
using logtext::sameText;
using logtext::trimmed;
using logtext::upperCase;

/// A call without one trailing /P, /M or /A (already upper-cased).
std::string_view withoutSuffix(std::string_view call) {
    for (const std::string_view suffix : PORTABLE_SUFFIXES) {
        if (call.size() > suffix.size() && call.ends_with(suffix)) {
            return call.substr(0, call.size() - suffix.size());
        }
    }
    return call;
}

std::optional<std::int64_t> wholeNumber(std::string_view text) {
    return readWholeNumber(text).value;
}

/// Serial numbers agree as numbers ("012" is 12), anything else as text, case aside.
bool sameNumber(std::string_view a, std::string_view b) {
    const auto numberA = wholeNumber(a);
    const auto numberB = wholeNumber(b);
    if (numberA && numberB) {
        return *numberA == *numberB;
    }
    return upperCase(a) == upperCase(b);
}

/// A contact's YYMMDD (or YYYYMMDD, from 2000 on) and HHMM as minutes since 2000-01-01, when both
/// are valid.
std::optional<long> minutesOf(std::string_view date, std::string_view time) {
    constexpr UtcSeconds START_OF_2000 = 946'684'800;  // 2000-01-01T00:00Z
    constexpr std::int64_t SECONDS_PER_MINUTE = 60;
    if ((date.size() != 6 && date.size() != 8) || time.size() != 4) {
        return std::nullopt;
    }
    char written[8] = {'2', '0'};
    std::copy(date.begin(), date.end(), written + sizeof written - date.size());
    const auto day = readDate(std::string_view(written, sizeof written));
    const auto clock = readTimeOfDay(time);
    if (!day || !clock || *day < START_OF_2000) {
        return std::nullopt;
    }
    return static_cast<long>((*day + *clock - START_OF_2000) / SECONDS_PER_MINUTE);
}

/// Levenshtein distance between two short texts, or BUSTED_CHARACTERS + 1 when it is larger.
std::size_t editDistance(std::string_view a, std::string_view b) {
    constexpr std::size_t TOO_FAR = BUSTED_CHARACTERS + 1;
    if (a.size() > LONGEST_SIMILAR_CALL || b.size() > LONGEST_SIMILAR_CALL ||
        std::max(a.size(), b.size()) - std::min(a.size(), b.size()) > BUSTED_CHARACTERS) {
        return TOO_FAR;
    }
    std::array<std::size_t, LONGEST_SIMILAR_CALL + 1> previous{};
    std::array<std::size_t, LONGEST_SIMILAR_CALL + 1> current{};
    for (std::size_t j = 0; j <= b.size(); ++j) {
        previous[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t substitution = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
        }
        std::swap(previous, current);
    }
    return std::min(previous[b.size()], TOO_FAR);
}

constexpr std::uint32_t NO_CALL = static_cast<std::uint32_t>(-1);  // a call nobody in the band has

/// One band as the check walks it: calls upper-cased once and numbered by their text without
/// suffix, each station's contacts ordered by that number, and all the band's contacts ordered
/// by number and time, so that finding who logged whom when is a binary search.
struct BandIndex {
    struct ContactRef {
        std::uint32_t call;
        long minute;  // LONG_MIN when the time cannot be read
        std::uint32_t station;
        std::uint32_t contact;

        auto operator<=>(const ContactRef&) const = default;
    };
    const std::vector<StationCheck>& stations;
    std::vector<std::string> stationCalls;        // upper-cased PCall, in station order
    std::vector<std::uint32_t> stationCallIds;    // the number of each PCall without suffix
    std::vector<std::vector<std::string>> calls;  // upper-cased, per contact
    std::vector<std::vector<std::uint32_t>> callIds;
    std::vector<std::vector<ContactRef>> byCall;  // per station
    std::vector<ContactRef> everyContact;
    std::unordered_map<std::string_view, std::uint32_t> numbers;  // views into the calls above
    std::vector<std::size_t> firstStationOf;  // by number: the first station with that call
    // Per station, by time: its contacts with calls that sent no log, where a busted call hides.
    std::vector<std::vector<ContactRef>> withoutLog;

    explicit BandIndex(const std::vector<StationCheck>& band) : stations(band) {
        for (const StationCheck& station : stations) {
            stationCalls.push_back(upperCase(station.log.call));
            std::vector<std::string> stationContactCalls;
            for (const LoggedContact& contact : station.log.contacts) {
                stationContactCalls.push_back(upperCase(contact.call()));
            }
            calls.push_back(std::move(stationContactCalls));
        }
        // Numbered only now: the strings no longer move.
        for (const std::string& call : stationCalls) {
            stationCallIds.push_back(number(withoutSuffix(call)));
        }
        for (std::uint32_t s = 0; s < stations.size(); ++s) {
            std::vector<std::uint32_t> ids;
            std::vector<ContactRef> refs;
            for (std::uint32_t c = 0; c < calls[s].size(); ++c) {
                ids.push_back(number(withoutSuffix(calls[s][c])));
                const auto& minutes = stations[s].log.contacts[c].minutes;
                refs.push_back({ids.back(), minutes.value_or(LONG_MIN), s, c});
            }
            std::sort(refs.begin(), refs.end());
            everyContact.insert(everyContact.end(), refs.begin(), refs.end());
            callIds.push_back(std::move(ids));
            byCall.push_back(std::move(refs));
        }
        std::sort(everyContact.begin(), everyContact.end());
        firstStationOf.assign(numbers.size(), NO_STATION);
        for (std::size_t s = stations.size(); s-- > 0;) {
            firstStationOf[stationCallIds[s]] = s;
        }
        for (const std::vector<ContactRef>& refs : byCall) {
            std::vector<ContactRef> unlogged;
            for (const ContactRef& ref : refs) {
                if (firstStationOf[ref.call] == NO_STATION) {
                    unlogged.push_back({0, ref.minute, ref.station, ref.contact});
                }
            }
            std::sort(unlogged.begin(), unlogged.end());
            withoutLog.push_back(std::move(unlogged));
        }
    }

    std::uint32_t number(std::string_view suffixFree) {
        return numbers.try_emplace(suffixFree, static_cast<std::uint32_t>(numbers.size()))
            .first->second;
    }

    /// The number of a call without suffix, or NO_CALL when the band does not hold it.
    std::uint32_t numberOf(std::string_view call) const {
        const auto found = numbers.find(withoutSuffix(call));
        return found == numbers.end() ? NO_CALL : found->second;
    }

    /// The station whose PCall is `call` as written, else the first whose PCall without suffix
    /// is `call` without suffix; NO_STATION when none sent a log.
    std::size_t stationOf(std::string_view call) const {
        const auto exact = std::lower_bound(stationCalls.begin(), stationCalls.end(), call);
        if (exact != stationCalls.end() && *exact == call) {
            return static_cast<std::size_t>(exact - stationCalls.begin());
        }
        const std::uint32_t id = numberOf(call);
        return id == NO_CALL ? NO_STATION : firstStationOf[id];
    }

    static std::span<const ContactRef> withCall(const std::vector<ContactRef>& refs,
                                                std::uint32_t id, long from, long to) {
        const auto first = std::lower_bound(refs.begin(), refs.end(), ContactRef{id, from, 0, 0});
        const auto last = std::upper_bound(first, refs.end(), ContactRef{id, to, NO_CALL, NO_CALL});
        return {first, last};
    }

    /// The contacts of `station` with the call numbered `id`, suffixes aside.
    std::span<const ContactRef> contactsWith(std::size_t station, std::uint32_t id) const {
        return withCall(byCall[station], id, LONG_MIN, LONG_MAX);
    }

    /// The contacts of `station` with calls that sent no log, between two times, both included.
    std::span<const ContactRef> withoutLogWithin(std::size_t station, long from, long to) const {
        return withCall(withoutLog[station], 0, from, to);
    }

    /// Every contact of the band with the call numbered `id` between two times, both included.
    std::span<const ContactRef> everyContactWith(std::uint32_t id, long from, long to) const {
        return withCall(everyContact, id, from, to);
    }
};

/// How far apart two contacts' times are, or nothing when either cannot be read.
std::optional<long> minutesApart(const LoggedContact& a, const LoggedContact& b) {
    if (!a.minutes || !b.minutes) {
        return std::nullopt;
    }
    return *a.minutes > *b.minutes ? *a.minutes - *b.minutes : *b.minutes - *a.minutes;
}

/// This side's outcome from what it copied of the other station: the locator (the other log's
/// PWWLo) and the serial number the other side sent; confirmed when both are right.
void judgeCopy(ContactCheck& check, const LoggedContact& contact, const ContestLog& otherLog,
               const LoggedContact& theirs) {
    check.locatorUnchecked = otherLog.locator.empty();
    check.locatorWrong =
        !check.locatorUnchecked && !sameText(contact.receivedWwl(), otherLog.locator);
    check.numberWrong = !sameNumber(contact.receivedNumber(), theirs.sentNumber());
    check.outcome = check.locatorWrong  ? Outcome::WrongLocator
                    : check.numberWrong ? Outcome::WrongNumber
                                        : Outcome::Confirmed;
}

/// A contact of another log that holds ours under a busted call.
struct BustedMatch {
    std::uint32_t contact;
    std::size_t charactersOff;  ///< how far the call it holds is from ours
};

/// The contact of `other`'s log within the window that is ours with our call busted: a call a
/// character or two off ours that sent no log, with the serial number this contact received.

std::optional<BustedMatch> bustedByOther(const BandIndex& band, std::size_t other,
                                         const LoggedContact& contact, const std::string& ownCall,
                                         long windowMinutes) {
    if (!contact.minutes) {
        return std::nullopt;
    }
    std::optional<BustedMatch> found;
    std::tuple<std::size_t, long, std::size_t> foundKey{};
    const std::string_view ownWithoutSuffix = withoutSuffix(ownCall);
    for (const BandIndex::ContactRef& ref : band.withoutLogWithin(
             other, *contact.minutes - windowMinutes, *contact.minutes + windowMinutes)) {
        const std::uint32_t c = ref.contact;
        const LoggedContact& theirs = band.stations[other].log.contacts[c];
        const long apart = *minutesApart(contact, theirs);
        if (!sameNumber(contact.receivedNumber(), theirs.sentNumber())) {
            continue;
        }
        const std::string& logged = band.calls[other][c];
        const std::size_t distance = editDistance(withoutSuffix(logged), ownWithoutSuffix);
        if (distance == 0 || distance > BUSTED_CHARACTERS) {
            continue;
        }
        const std::tuple key{distance, apart, theirs.line};
        if (!found || key < foundKey) {
            found = BustedMatch{c, distance};
            foundKey = key;
        }
    }
    return found;
}

/// Checks one contact of `station` against the band.
ContactCheck checkContact(const BandIndex& band, std::size_t station, std::size_t index,
                          long windowMinutes, const CallCounts& counts,
                          const CallSet& callsWithLogs) {
    const ContestLog& log = band.stations[station].log;
    const LoggedContact& contact = log.contacts[index];
    const std::string& ownCall = band.stationCalls[station];
    const std::uint32_t ownId = band.stationCallIds[station];
    const std::string& workedCall = band.calls[station][index];
    ContactCheck check;

    // The other station's log, and its contact with us nearest in time.
    const std::size_t other = band.stationOf(workedCall);
    check.workedStation = other;
    std::optional<std::uint32_t> nearest;
    std::tuple<bool, long, bool, std::size_t> nearestKey{};
    if (other != NO_STATION) {
        check.suffixesAside = band.stationCalls[other] != workedCall;
        // Read from the index alone: a contest's contacts are too many to visit each.
        for (const BandIndex::ContactRef& ref : band.contactsWith(other, ownId)) {
            std::optional<long> apart;
            if (contact.minutes && ref.minute != LONG_MIN) {
                apart = std::abs(*contact.minutes - ref.minute);
            }
            // Contacts stand in line order, so the index also orders by line.
            const std::tuple key{!apart || *apart > windowMinutes, apart.value_or(0),
                                 band.calls[other][ref.contact] != ownCall, ref.contact};
            if (!nearest || key < nearestKey) {
                nearest = ref.contact;
                nearestKey = key;
            }
        }
    }
    const bool inWindow = nearest && !std::get<0>(nearestKey);
    // The other station may have busted our call: its contact then still confirms ours.
    const std::optional<BustedMatch> bustedThere =
        !inWindow && other != NO_STATION
            ? bustedByOther(band, other, contact, ownCall, windowMinutes)
            : std::nullopt;
    const auto matchWith = [&](std::size_t otherStation,
                               std::uint32_t otherContact) -> const LoggedContact& {
        const LoggedContact& theirs = band.stations[otherStation].log.contacts[otherContact];
        check.otherStation = otherStation;
        check.otherContact = otherContact;
        check.otherLine = theirs.line;
        check.minutesApart = minutesApart(contact, theirs);
        return theirs;
    };

    if (inWindow || bustedThere) {
        const ContestLog& otherLog = band.stations[other].log;
        const LoggedContact& theirs = matchWith(other, inWindow ? *nearest : bustedThere->contact);
        judgeCopy(check, contact, otherLog, theirs);
        check.bustedThere = bustedThere.has_value();
        check.loggedOtherwise = bustedThere || std::get<2>(nearestKey);
        if (bustedThere) {
            check.charactersOff = bustedThere->charactersOff;
        }
        // The other side's copy of a duplicate belongs to the first contact, not to this one.
        if (!contact.duplicate) {
            check.theirNumberWrong = !sameNumber(theirs.receivedNumber(), contact.sentNumber());
            check.theirLocatorWrong =
                !otherLog.locator.empty() && !sameText(theirs.receivedWwl(), log.locator);
        }
    } else {
        // A station a character or two off that logged us at this time and sent what we copied.
        std::optional<BandIndex::ContactRef> busted;
        std::tuple<std::size_t, long, std::string_view, std::size_t> bustedKey{};
        const std::string_view workedWithoutSuffix = withoutSuffix(workedCall);
        if (contact.minutes) {
            for (const BandIndex::ContactRef& ref : band.everyContactWith(
                     ownId, *contact.minutes - windowMinutes, *contact.minutes + windowMinutes)) {
                if (ref.station == station || ref.station == other) {
                    continue;
                }
                const LoggedContact& theirs = band.stations[ref.station].log.contacts[ref.contact];
                if (!sameNumber(contact.receivedNumber(), theirs.sentNumber())) {
                    continue;
                }
                const std::size_t distance = editDistance(
                    withoutSuffix(band.stationCalls[ref.station]), workedWithoutSuffix);
                if (distance == 0 || distance > BUSTED_CHARACTERS) {
                    continue;
                }
                const std::tuple key{distance, *minutesApart(contact, theirs),
                                     std::string_view(band.stationCalls[ref.station]), theirs.line};
                if (!busted || key < bustedKey) {
                    busted = ref;
                    bustedKey = key;
                }
            }
        }
        if (busted) {
            check.outcome = Outcome::BustedCall;
            matchWith(busted->station, busted->contact);
            check.charactersOff = std::get<0>(bustedKey);
        } else if (nearest) {
            check.outcome = Outcome::TimeMismatch;
            matchWith(other, *nearest);
        } else if (other != NO_STATION) {
            check.outcome = Outcome::NotInLog;
        } else {
            const std::string suffixFree(workedWithoutSuffix);
            const auto count = counts.find(suffixFree);
            const bool unique =
                !callsWithLogs.contains(suffixFree) && count != counts.end() && count->second == 1;
            check.outcome = unique ? Outcome::Unique : Outcome::Unchecked;
        }
    }
    check.points = pointsFor(check.outcome, contact.iaruPoints);
    return check;
}

/// A contact line of the log as the check keeps it.
LoggedContact loggedContact(const edi::Line& line, std::size_t number) {
    LoggedContact contact;
    contact.line = number;
    contact.setFields(
        {trimmed(line.fields[edi::Date]), trimmed(line.fields[edi::Time]),
         trimmed(line.fields[edi::Call]), trimmed(line.fields[edi::SentRst]),
         trimmed(line.fields[edi::SentNumber]), trimmed(line.fields[edi::ReceivedRst]),
         trimmed(line.fields[edi::ReceivedNumber]), trimmed(line.fields[edi::ReceivedWwl])});
    contact.minutes = minutesOf(contact.date(), contact.time());
    contact.claimedPoints = line.claimedPoints;
    contact.duplicate = sameText(trimmed(line.fields[edi::Duplicate]), "D");
    contact.hundredthsKm = line.score.scored ? line.score.hundredthsKm : 0;
    contact.iaruPoints = line.score.points;
    return contact;
}

/// The one walk over the EDI text: fills the log's header values, contacts and unreadable lines,
/// and gives the claimed total, CQSOP when it is a whole number, else the claimed points summed.
std::optional<std::int64_t> readLogLines(std::string_view text, ContestLog& log) {
    logs::EdiContactReader reader(text);
    std::optional<std::int64_t> claimedTotal;
    while (reader.next()) {
        const edi::Line& line = reader.read();
        const std::size_t number = reader.line().number;
        if (line.kind == edi::Line::Kind::Malformed) {
            log.problems.push_back({number, line.problem});
        }
        if (line.kind == edi::Line::Kind::Header ||
            (line.kind == edi::Line::Kind::Malformed && !line.key.empty())) {
            const std::string value(trimmed(line.value));
            if (sameText(line.key, "PCall")) {
                log.call = value;
            } else if (sameText(line.key, "PWWLo")) {
                log.locator = value;
            } else if (sameText(line.key, "TName")) {
                log.contestName = value;
            } else if (sameText(line.key, "PSect")) {
                log.section = value;
            } else if (sameText(line.key, "PBand")) {
                log.band = value;
            } else if (sameText(line.key, "CQSOP")) {
                claimedTotal = wholeNumber(value);
            }
        } else if (reader.contact() != nullptr) {
            log.contacts.push_back(loggedContact(line, number));
        }
    }
    return claimedTotal ? claimedTotal : reader.log().claimedSum();
}

void total(StationCheck& station) {
    for (std::size_t i = 0; i < station.contacts.size(); ++i) {
        const ContactCheck& check = station.contacts[i];
        const LoggedContact& contact = station.log.contacts[i];
        station.checkedPoints += check.points;
        ++station.outcomeCounts[static_cast<std::size_t>(check.outcome)];
        if (check.points > 0 && contact.hundredthsKm > station.bestDx.hundredthsKm) {
            station.bestDx = {std::string(contact.call()), std::string(contact.receivedWwl()),
                              contact.hundredthsKm, contact.line};
        }
    }
}

}  // namespace

void LoggedContact::setFields(const std::array<std::string_view, FIELD_COUNT>& fields) {
    // Offsets of 32 bits: beyond 4 GiB in one contact line, the fields are cut at that length.
    constexpr std::size_t LONGEST = UINT32_MAX;
    text_.clear();
    for (std::size_t i = 0; i < FIELD_COUNT; ++i) {
        text_ += fields[i].substr(0, LONGEST - text_.size());
        ends_[i] = static_cast<std::uint32_t>(text_.size());
    }
}

std::string_view LoggedContact::field(Field which) const {
    const std::size_t start = which == 0 ? 0 : ends_[which - 1];
    return std::string_view(text_).substr(start, ends_[which] - start);
}

std::string_view outcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Confirmed:
            return "confirmed";
        case Outcome::NotInLog:
            return "not in log";
        case Outcome::BustedCall:
            return "busted call";
        case Outcome::WrongLocator:
            return "wrong locator";
        case Outcome::WrongNumber:
            return "wrong number";
        case Outcome::TimeMismatch:
            return "time mismatch";
        case Outcome::Unchecked:
            return "unchecked";
        case Outcome::Unique:
            return "unique";
        case Outcome::Duplicate:
            return "duplicate";
        case Outcome::OutsideContest:
            return "outside the contest";
        case Outcome::ProblemLine:
            return "problem line";
    }
    return "unknown";
}

long pointsFor(Outcome outcome, long iaruPoints) {
    switch (outcome) {
        case Outcome::Confirmed:
        case Outcome::Unchecked:
            return iaruPoints;
        case Outcome::NotInLog:
        case Outcome::BustedCall:
        case Outcome::WrongLocator:
        case Outcome::WrongNumber:
        case Outcome::TimeMismatch:
        case Outcome::Unique:
        case Outcome::Duplicate:
        case Outcome::OutsideContest:
        case Outcome::ProblemLine:
            return 0;
    }
    return 0;
}

Finding findingOf(const BandCheck& band, std::size_t station, std::size_t contact) {
    const ContestLog& log = band.stations[station].log;
    const LoggedContact& logged = log.contacts[contact];
    const ContactCheck& check = band.stations[station].contacts[contact];
    const auto factsOf = [&](std::size_t index) {
        const ContestLog& other = band.stations[index].log;
        return LogFacts{other.call, other.fileName, other.problems.size()};
    };
    Finding finding;
    finding.outcome = check.outcome;
    finding.station = log.call;
    finding.workedCall = logged.call();
    if (check.workedStation != NO_STATION) {
        finding.workedLog = factsOf(check.workedStation);
        finding.suffixesAside = check.suffixesAside;
    }
    finding.minutesApart = check.minutesApart;
    finding.windowMinutes = band.windowMinutes;
    finding.charactersOff = check.charactersOff;
    finding.duplicate = logged.duplicate;
    if (check.otherStation == NO_STATION) {
        return finding;
    }
    // The other contact is read only for the facts that name it: most contacts need none of it,
    // and it lies anywhere in memory.
    const ContestLog& otherLog = band.stations[check.otherStation].log;
    const LoggedContact& theirs = otherLog.contacts[check.otherContact];
    finding.otherLog = factsOf(check.otherStation);
    finding.otherLine = check.otherLine;
    if (check.outcome == Outcome::TimeMismatch || check.outcome == Outcome::BustedCall) {
        finding.otherDate = theirs.date();
        finding.otherTime = theirs.time();
        finding.otherSent = theirs.sentNumber();
    }
    if (check.loggedOtherwise) {
        finding.loggedAs = theirs.call();
    }
    finding.bustedThere = check.bustedThere;
    finding.locatorUnchecked = check.locatorUnchecked;
    if (check.locatorWrong) {
        finding.locator = Copy{logged.receivedWwl(), otherLog.locator};
    }
    if (check.numberWrong) {
        finding.number = Copy{logged.receivedNumber(), theirs.sentNumber()};
    }
    if (check.theirNumberWrong) {
        finding.theirNumber = Copy{theirs.receivedNumber(), logged.sentNumber()};
    }
    if (check.theirLocatorWrong) {
        finding.theirLocator = Copy{theirs.receivedWwl(), log.locator};
    }
    return finding;
}

std::variant<ContestLog, std::string> readContestLog(std::string fileName, std::string_view text) {
    ContestLog log;
    log.fileName = std::move(fileName);
    const std::optional<std::int64_t> claimedTotal = readLogLines(text, log);
    if (log.call.empty()) {
        return std::string("names no station (PCall)");
    }
    if (log.band.empty()) {
        return std::string("names no band (PBand)");
    }
    if (const convert::ContestBand* band = convert::findBand(log.band)) {
        log.bandKey = band->pband;
        log.bandHz = band->lowerHz;
    } else {
        log.bandKey = upperCase(log.band);
    }
    log.claimedTotal = claimedTotal;
    return log;
}

ContestCheck checkContest(std::vector<ContestLog> logs, const ContestRules& rules) {
    ContestCheck result;
    result.rules = rules;
    const long windowMinutes = rules.windowMinutes;
    // Band, call and file name decide the order, never the order the logs came in.
    std::vector<std::string> calls;
    for (const ContestLog& log : logs) {
        calls.push_back(upperCase(log.call));
    }
    std::vector<std::size_t> order(logs.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Known bands from the lowest, then the others by their text.
    const auto bandOrder = [&](std::size_t i) {
        return std::tuple<bool, std::int64_t, const std::string&, const std::string&,
                          const std::string&>(logs[i].bandHz == 0, logs[i].bandHz, logs[i].bandKey,
                                              calls[i], logs[i].fileName);
    };
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return bandOrder(a) < bandOrder(b); });

    CallCounts contactCounts;
    CallSet callsWithLogs;
    for (std::size_t position = 0; position < order.size(); ++position) {
        const std::size_t i = order[position];
        const bool later = position + 1 < order.size() &&
                           logs[order[position + 1]].bandKey == logs[i].bandKey &&
                           calls[order[position + 1]] == calls[i];
        if (later) {
            // The last of the run with this band and call is the one used.
            std::size_t used = position + 1;
            while (used + 1 < order.size() && logs[order[used + 1]].bandKey == logs[i].bandKey &&
                   calls[order[used + 1]] == calls[i]) {
                ++used;
            }
            result.leftOut.push_back(
                {logs[i].fileName, logs[i].call, logs[i].bandKey, logs[order[used]].fileName});
            continue;
        }
        if (result.bands.empty() || result.bands.back().bandKey != logs[i].bandKey) {
            result.bands.push_back({logs[i].bandKey, {}, windowMinutes});
        }
        callsWithLogs.insert(std::string(withoutSuffix(calls[i])));
        for (const LoggedContact& contact : logs[i].contacts) {
            const std::string call = upperCase(contact.call());
            ++contactCounts[std::string(withoutSuffix(call))];
        }
        StationCheck station;
        station.log = std::move(logs[i]);
        result.bands.back().stations.push_back(std::move(station));
    }

    for (BandCheck& band : result.bands) {
        const BandIndex index(band.stations);
        std::vector<std::vector<ContactCheck>> checks(band.stations.size());
        for (std::size_t s = 0; s < band.stations.size(); ++s) {
            for (std::size_t c = 0; c < band.stations[s].log.contacts.size(); ++c) {
                checks[s].push_back(
                    checkContact(index, s, c, windowMinutes, contactCounts, callsWithLogs));
            }
        }
        for (std::size_t s = 0; s < band.stations.size(); ++s) {
            band.stations[s].contacts = std::move(checks[s]);
            total(band.stations[s]);
        }
    }
    return result;
}

}  // namespace velmoro::check
