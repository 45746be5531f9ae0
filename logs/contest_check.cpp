#include "logs/contest_check.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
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
    if (a == b) {
        return true;  // as most are: no number to read
    }
    const auto numberA = wholeNumber(a);
    const auto numberB = wholeNumber(b);
    if (numberA && numberB) {
        return *numberA == *numberB;
    }
    return upperCase(a) == upperCase(b);
}

/// Whether two serial numbers tell that two lines are one contact: the same, and written. Numbers
/// that neither wrote agree on nothing.
bool numbersAgree(std::string_view a, std::string_view b) {
    return !a.empty() && !b.empty() && sameNumber(a, b);
}

/// A contact's YYMMDD (or YYYYMMDD, from 2000 into the year 6082) and HHMM as minutes since
/// 2000-01-01, when both are valid.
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
    const std::int64_t minutes = (*day + *clock - START_OF_2000) / SECONDS_PER_MINUTE;
    // A date thousands of years ahead is a slip of the keyboard, not a contest's: so every time
    // that can be read fits the 32 bits the band's index keeps it in.
    if (minutes > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<long>(minutes);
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
// Logs cut times to the minute: one contact across a minute's turn is 1410 in one, 1411 in the
// other.
constexpr long ONE_CONTACT_MINUTES_APART = 1;
constexpr std::int32_t NO_MINUTE = std::numeric_limits<std::int32_t>::min();  // no time: first
constexpr std::int32_t LAST_MINUTE = std::numeric_limits<std::int32_t>::max();

/// One band as the check walks it: calls upper-cased once and numbered by their text without
/// suffix, each station's contacts ordered by that number, and all the band's contacts ordered
/// by number and time, so that finding who logged whom when is a binary search.
struct BandIndex {
    // In 16 bytes, since a band holds one for each of its contacts twice: minutes since 2000 of
    // a two-digit year's date fit 32 bits.
    struct ContactRef {
        std::uint32_t call;
        std::int32_t minute;  // NO_MINUTE when the time cannot be read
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
    std::vector<std::size_t> firstStationOf;  // by number: the station with that call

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
                refs.push_back(
                    {ids.back(), minutes ? static_cast<std::int32_t>(*minutes) : NO_MINUTE, s, c});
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
    }

    std::uint32_t number(std::string_view suffixFree) {
        return numbers.try_emplace(suffixFree, static_cast<std::uint32_t>(numbers.size()))
            .first->second;
    }

    static std::span<const ContactRef> withCall(const std::vector<ContactRef>& refs,
                                                std::uint32_t id, long from, long to) {
        const auto minute = [](long minutes) {
            return static_cast<std::int32_t>(std::clamp<long>(minutes, NO_MINUTE, LAST_MINUTE));
        };
        const auto first =
            std::lower_bound(refs.begin(), refs.end(), ContactRef{id, minute(from), 0, 0});
        const auto last =
            std::upper_bound(first, refs.end(), ContactRef{id, minute(to), NO_CALL, NO_CALL});
        return {first, last};
    }

    /// The contacts of `station` with the call numbered `id`, suffixes aside.
    std::span<const ContactRef> contactsWith(std::size_t station, std::uint32_t id) const {
        return withCall(byCall[station], id, NO_MINUTE, LAST_MINUTE);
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

/// True for a well-formed six-character locator, letters in either case.
bool isLocator(std::string_view text) {
    const auto within = [](char c, char first, char last) {
        const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        return upper >= first && upper <= last;
    };
    return text.size() == 6 && within(text[0], 'A', 'R') && within(text[1], 'A', 'R') &&
           logtext::isDigit(text[2]) && logtext::isDigit(text[3]) && within(text[4], 'A', 'X') &&
           within(text[5], 'A', 'X');
}

/// A log's PWWLo can judge a copy only when it is one valid locator: a missing, bad or doubled
/// one is the log's own fault and must not cost the station that copied it.
bool locatorUsable(const ContestLog& log) {
    return log.secondLocator.empty() && isLocator(log.locator);
}

/// This side's outcome from what it copied of the other station: the locator (the other log's
/// PWWLo) and the serial number the other side sent; confirmed when both are right.
void judgeCopy(ContactCheck& check, const LoggedContact& contact, const ContestLog& otherLog,
               const LoggedContact& theirs) {
    check.locatorUnchecked = !locatorUsable(otherLog);
    check.locatorWrong =
        !check.locatorUnchecked && !sameText(contact.receivedWwl(), otherLog.locator);
    check.numberWrong = !sameNumber(contact.receivedNumber(), theirs.sentNumber());
    check.outcome = check.locatorWrong  ? Outcome::WrongLocator
                    : check.numberWrong ? Outcome::WrongNumber
                                        : Outcome::Confirmed;
}

/// What a contact line is before any other log is read.
enum class Role : std::uint8_t {
    Counted,  ///< the first contact with its call in the period: judged against the other log
    Repeat,   ///< a later contact with the same call on the band
    Outside,  ///< made outside the contest's period
    Problem,  ///< no call, this station's own call, or a time that cannot be read
};

bool inPeriods(const std::vector<Period>& periods, long minute) {
    return periods.empty() ||
           std::any_of(periods.begin(), periods.end(),
                       [&](const Period& period) { return period.holds(minute); });
}

/// One band's contacts on their way to a verdict. Lines of two logs are linked when one stands
/// for the other: a link is made once, both ways, so no line confirms two contacts.
struct BandWork {
    const BandIndex& band;
    const ContestRules& rules;
    const CallCounts& holders;  // calls without suffix: how many checked stations hold each
    const CallSet& callsWithLogs;
    std::vector<std::vector<Role>> roles;
    std::vector<std::vector<ContactCheck>> checks;
    std::vector<std::vector<bool>> linked;

    const LoggedContact& contactAt(std::size_t station, std::size_t contact) const {
        return band.stations[station].log.contacts[contact];
    }

    /// The station whose log a contact's call names, suffixes aside, or NO_STATION.
    std::size_t workedStation(std::size_t station, std::size_t contact) const {
        return band.firstStationOf[band.callIds[station][contact]];
    }

    void link(std::size_t s, std::uint32_t c, std::size_t o, std::uint32_t d) {
        for (const auto& [from, fromContact, to, toContact] :
             {std::tuple{s, c, o, d}, std::tuple{o, d, s, c}}) {
            ContactCheck& check = checks[from][fromContact];
            check.otherStation = to;
            check.otherContact = toContact;
            check.otherLine = contactAt(to, toContact).line;
            check.minutesApart =
                minutesApart(contactAt(from, fromContact), contactAt(to, toContact));
            linked[from][fromContact] = true;
        }
    }
};

void assignRoles(BandWork& work) {
    const BandIndex& band = work.band;
    for (std::size_t s = 0; s < band.stations.size(); ++s) {
        const auto& contacts = band.stations[s].log.contacts;
        std::vector<Role>& roles = work.roles.emplace_back(contacts.size(), Role::Counted);
        std::vector<ContactCheck>& checks = work.checks.emplace_back(contacts.size());
        work.linked.emplace_back(contacts.size(), false);
        for (std::size_t c = 0; c < contacts.size(); ++c) {
            const bool noCall = band.calls[s][c].empty();
            const bool ownCall = !noCall && band.callIds[s][c] == band.stationCallIds[s];
            checks[c].ownCall = ownCall;
            if (noCall || ownCall || !contacts[c].minutes) {
                roles[c] = Role::Problem;
            } else if (!inPeriods(work.rules.periods, *contacts[c].minutes)) {
                roles[c] = Role::Outside;
            }
        }
        // The index orders by call, then time, then line: the first of each call counts.
        std::uint32_t lastCall = NO_CALL;
        std::uint32_t firstLine = 0;  // lines past 2^32 are beyond any file the check reads
        for (const BandIndex::ContactRef& ref : band.byCall[s]) {
            if (roles[ref.contact] != Role::Counted) {
                continue;
            }
            if (ref.call == lastCall) {
                roles[ref.contact] = Role::Repeat;
                checks[ref.contact].repeatOf = firstLine;
            } else {
                lastCall = ref.call;
                firstLine = static_cast<std::uint32_t>(contacts[ref.contact].line);
            }
        }
    }
}

/// Links each pair of lines two stations logged of each other within the window, the nearest
/// first; lines that count before repeats and lines outside the period, so that a repeat never
/// takes the partner of the contact it repeats.
void linkInWindow(BandWork& work) {
    const BandIndex& band = work.band;
    const long window = work.rules.windowMinutes;
    std::vector<std::tuple<int, long, std::uint32_t, std::uint32_t>> pairs;
    for (std::size_t s = 0; s < band.stations.size(); ++s) {
        const std::vector<BandIndex::ContactRef>& refs = band.byCall[s];
        for (std::size_t first = 0; first < refs.size();) {
            std::size_t end = first;
            while (end < refs.size() && refs[end].call == refs[first].call) {
                ++end;
            }
            const std::span<const BandIndex::ContactRef> mine(refs.data() + first, end - first);
            first = end;
            const std::size_t other = band.firstStationOf[mine.front().call];
            if (other == NO_STATION || other <= s) {
                continue;  // no log, this station's own call, or linked from the other side
            }
            pairs.clear();
            for (const BandIndex::ContactRef& a : mine) {
                for (const BandIndex::ContactRef& b :
                     band.contactsWith(other, band.stationCallIds[s])) {
                    if (a.minute == NO_MINUTE || b.minute == NO_MINUTE ||
                        std::abs(a.minute - b.minute) > window) {
                        continue;
                    }
                    const int notCounted = (work.roles[s][a.contact] != Role::Counted ? 1 : 0) +
                                           (work.roles[other][b.contact] != Role::Counted ? 1 : 0);
                    pairs.emplace_back(notCounted, std::abs(a.minute - b.minute), a.contact,
                                       b.contact);
                }
            }
            std::sort(pairs.begin(), pairs.end());
            for (const auto& [notCounted, apart, a, b] : pairs) {
                if (!work.linked[s][a] && !work.linked[other][b]) {
                    work.link(s, a, other, b);
                }
            }
        }
    }
}

/// A contact no line in the window confirms may stand in the other log on a problem line: one
/// whose time cannot be read names the call, and a serial number or both agreeing tell it is
/// this contact; one with no call is this contact when it was made in the window with both
/// serial numbers agreeing. The other side's problem line never costs this side.
void linkProblemLines(BandWork& work) {
    const BandIndex& band = work.band;
    const auto noCall = band.numbers.find(std::string_view());
    const long window = work.rules.windowMinutes;
    for (std::size_t s = 0; s < band.stations.size(); ++s) {
        for (std::uint32_t c = 0; c < work.checks[s].size(); ++c) {
            const std::size_t other = work.workedStation(s, c);
            if (work.roles[s][c] != Role::Counted || work.linked[s][c] || other == NO_STATION) {
                continue;
            }
            const LoggedContact& mine = work.contactAt(s, c);
            // The line whose serial numbers agree most, of lines with one agreeing at least: a
            // line with neither may be another contact altogether.
            std::optional<std::uint32_t> best;
            int bestAgreeing = 0;
            // Lines without a time come first among a call's contacts.
            for (const BandIndex::ContactRef& ref :
                 band.contactsWith(other, band.stationCallIds[s])) {
                if (ref.minute != NO_MINUTE) {
                    break;
                }
                if (work.linked[other][ref.contact]) {
                    continue;
                }
                const LoggedContact& theirs = work.contactAt(other, ref.contact);
                const int agreeing =
                    (numbersAgree(mine.receivedNumber(), theirs.sentNumber()) ? 1 : 0) +
                    (numbersAgree(theirs.receivedNumber(), mine.sentNumber()) ? 1 : 0);
                if (agreeing > bestAgreeing) {
                    best = ref.contact;
                    bestAgreeing = agreeing;
                }
            }
            if (best) {
                work.link(s, c, other, *best);
                work.checks[s][c].otherTimeUnreadable = true;
                continue;
            }
            if (noCall == band.numbers.end()) {
                continue;
            }
            std::optional<std::pair<long, std::uint32_t>> nearest;
            for (const BandIndex::ContactRef& ref :
                 BandIndex::withCall(band.byCall[other], noCall->second, *mine.minutes - window,
                                     *mine.minutes + window)) {
                const LoggedContact& theirs = work.contactAt(other, ref.contact);
                const std::pair key{std::abs(*mine.minutes - ref.minute), ref.contact};
                if (!work.linked[other][ref.contact] &&
                    numbersAgree(mine.receivedNumber(), theirs.sentNumber()) &&
                    numbersAgree(theirs.receivedNumber(), mine.sentNumber()) &&
                    (!nearest || key < *nearest)) {
                    nearest = key;
                }
            }
            if (nearest) {
                work.link(s, c, other, nearest->second);
                work.checks[s][c].otherCallMissing = true;
            }
        }
    }
}

/// Busted calls: a counted contact with a call no other checked station holds, that another
/// station a character or two off logged at this time, from the locator and with the number
/// this side received, on a line no other contact has taken. The nearest call, then time wins.
/// A call that sent no log but other logs hold too may be a station on the air: it is taken for
/// a busted call only when the other line was logged within a minute with both serial numbers
/// agreeing, each side's received number the other's sent one, so that the station that logged
/// this one right keeps its contact.
void linkBustedCalls(BandWork& work) {
    const BandIndex& band = work.band;
    const long window = work.rules.windowMinutes;
    struct Candidate {
        std::size_t distance;
        long apart;
        std::string_view call;
        std::size_t line;
        std::size_t station;  // the busted line
        std::uint32_t contact;
        std::size_t otherStation;  // the line that stands for it
        std::uint32_t otherContact;
        bool heldElsewhere;  // other logs hold the busted call too
    };
    std::vector<Candidate> candidates;
    for (std::size_t s = 0; s < band.stations.size(); ++s) {
        for (std::uint32_t c = 0; c < work.checks[s].size(); ++c) {
            if (work.roles[s][c] != Role::Counted || work.linked[s][c] ||
                work.workedStation(s, c) != NO_STATION) {
                continue;
            }
            const std::string_view worked = withoutSuffix(band.calls[s][c]);
            const std::string suffixFree(worked);
            if (work.callsWithLogs.contains(suffixFree)) {
                continue;  // a log on another band, set aside or unreadable: it is on the air
            }
            const auto holders = work.holders.find(suffixFree);
            const bool heldElsewhere = holders != work.holders.end() && holders->second > 1;
            const LoggedContact& mine = work.contactAt(s, c);
            for (const BandIndex::ContactRef& ref : band.everyContactWith(
                     band.stationCallIds[s], *mine.minutes - window, *mine.minutes + window)) {
                if (ref.station == s || work.linked[ref.station][ref.contact]) {
                    continue;
                }
                const ContestLog& otherLog = band.stations[ref.station].log;
                const LoggedContact& theirs = otherLog.contacts[ref.contact];
                const bool standsFor =
                    heldElsewhere
                        ? std::abs(*mine.minutes - ref.minute) <= ONE_CONTACT_MINUTES_APART &&
                              numbersAgree(theirs.receivedNumber(), mine.sentNumber())
                        : sameText(mine.receivedWwl(), otherLog.locator);
                if (!standsFor || !numbersAgree(mine.receivedNumber(), theirs.sentNumber())) {
                    continue;
                }
                const std::size_t distance =
                    editDistance(withoutSuffix(band.stationCalls[ref.station]), worked);
                if (distance == 0 || distance > BUSTED_CHARACTERS) {
                    continue;
                }
                candidates.push_back({distance, std::abs(*mine.minutes - ref.minute),
                                      band.stationCalls[ref.station], theirs.line, s, c,
                                      ref.station, ref.contact, heldElsewhere});
            }
        }
    }
    const auto key = [](const Candidate& x) {
        return std::tuple(x.distance, x.apart, x.call, x.line, x.station, x.contact);
    };
    std::sort(candidates.begin(), candidates.end(),
              [&](const Candidate& a, const Candidate& b) { return key(a) < key(b); });
    for (const Candidate& x : candidates) {
        if (work.linked[x.station][x.contact] || work.linked[x.otherStation][x.otherContact]) {
            continue;
        }
        work.link(x.station, x.contact, x.otherStation, x.otherContact);
        ContactCheck& busted = work.checks[x.station][x.contact];
        busted.outcome = Outcome::BustedCall;
        busted.charactersOff = static_cast<std::uint8_t>(x.distance);
        busted.heldElsewhere = x.heldElsewhere;
        ContactCheck& there = work.checks[x.otherStation][x.otherContact];
        there.bustedThere = true;
        there.charactersOff = static_cast<std::uint8_t>(x.distance);
    }
}

/// The points of a contact by the contest's rule, before its outcome. A line the log marks 'D'
/// claims none, and gets none even when the check finds no contact it repeats. Under every rule,
/// fixed points included, a contact scores only with two valid locators, this log's PWWLo and
/// the WWL received, as the EDI reader scores it: the locator is part of the exchange, and a
/// contact without one is not complete, nor could it give a large square to multiply by.
long rulePoints(const ContestRules& rules, const ContestLog& log, const LoggedContact& contact) {
    return contact.scorable && !contact.duplicate
               ? contactPoints(rules.points, contact.hundredthsKm, log.locator,
                               contact.receivedWwl())
               : 0;
}

/// A not-in-log whose call the other log names on a line with a time that cannot be read, left
/// unlinked since neither serial number agrees: that line is named, so the station sees why it
/// does not count.
void nameUnmatchedProblemLine(const BandWork& work, ContactCheck& check, std::size_t station,
                              std::size_t other) {
    for (const BandIndex::ContactRef& ref :
         work.band.contactsWith(other, work.band.stationCallIds[station])) {
        if (ref.minute != NO_MINUTE) {
            return;  // lines without a time come first among a call's contacts
        }
        if (!work.linked[other][ref.contact]) {
            check.otherStation = other;
            check.otherContact = ref.contact;
            check.otherLine = work.contactAt(other, ref.contact).line;
            check.otherTimeUnreadable = true;
            return;
        }
    }
}

/// The outcome of every contact of station `s`, once the lines are linked. Only the station's
/// own checks are written, so that stations may be judged side by side.
void judgeContacts(BandWork& work, std::size_t s) {
    const BandIndex& band = work.band;
    const ContestLog& log = band.stations[s].log;
    for (std::uint32_t c = 0; c < work.checks[s].size(); ++c) {
        ContactCheck& check = work.checks[s][c];
        const LoggedContact& contact = log.contacts[c];
        const std::size_t other = work.workedStation(s, c);
        if (other != NO_STATION && other != s) {
            check.workedStation = other;
            check.suffixesAside = band.stationCalls[other] != band.calls[s][c];
        }
        switch (work.roles[s][c]) {
            case Role::Problem:
                check.outcome = Outcome::ProblemLine;
                break;
            case Role::Outside:
                check.outcome = Outcome::OutsideContest;
                break;
            case Role::Repeat:
                check.outcome = Outcome::Duplicate;
                break;
            case Role::Counted:
                if (check.outcome == Outcome::BustedCall) {
                    break;
                }
                if (work.linked[s][c]) {
                    const ContestLog& otherLog = band.stations[check.otherStation].log;
                    const LoggedContact& theirs = otherLog.contacts[check.otherContact];
                    judgeCopy(check, contact, otherLog, theirs);
                    check.loggedOtherwise =
                        check.bustedThere ||
                        band.calls[check.otherStation][check.otherContact] != band.stationCalls[s];
                    check.theirNumberWrong =
                        !sameNumber(theirs.receivedNumber(), contact.sentNumber());
                    check.theirLocatorWrong =
                        locatorUsable(log) && !sameText(theirs.receivedWwl(), log.locator);
                } else if (other != NO_STATION) {
                    // Not in the window: the nearest line no other contact has taken.
                    std::optional<std::pair<long, std::uint32_t>> nearest;
                    for (const BandIndex::ContactRef& ref :
                         band.contactsWith(other, band.stationCallIds[s])) {
                        if (ref.minute == NO_MINUTE || work.linked[other][ref.contact]) {
                            continue;
                        }
                        const std::pair key{std::abs(*contact.minutes - ref.minute), ref.contact};
                        if (!nearest || key < *nearest) {
                            nearest = key;
                        }
                    }
                    if (nearest) {
                        check.outcome = Outcome::TimeMismatch;
                        check.otherStation = other;
                        check.otherContact = nearest->second;
                        const LoggedContact& theirs = work.contactAt(other, nearest->second);
                        check.otherLine = theirs.line;
                        check.minutesApart = minutesApart(contact, theirs);
                    } else {
                        check.outcome = Outcome::NotInLog;
                        nameUnmatchedProblemLine(work, check, s, other);
                    }
                } else {
                    const std::string suffixFree(withoutSuffix(band.calls[s][c]));
                    const auto holders = work.holders.find(suffixFree);
                    const bool unique = !work.callsWithLogs.contains(suffixFree) &&
                                        holders != work.holders.end() && holders->second == 1;
                    check.outcome = unique ? Outcome::Unique : Outcome::Unchecked;
                }
                break;
        }
        check.points =
            pointsFor(check.outcome, rulePoints(work.rules, log, contact), work.rules.costs);
    }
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
    contact.scorable = line.score.scored;
    contact.hundredthsKm = line.score.scored ? line.score.hundredthsKm : 0;
    contact.iaruPoints = line.score.points;
    return contact;
}

/// The one walk over the EDI text: fills the log's header values, contacts and unreadable lines,
/// and gives the claimed total, CQSOP when it is a whole number, else the claimed points summed.
/// A PWWLo given twice keeps its first value, as the other readers take it; a second one that
/// disagrees is kept too, since the check cannot tell which one is right.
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
                if (log.locator.empty()) {
                    log.locator = value;
                } else if (log.secondLocator.empty() && !value.empty() &&
                           !sameText(value, log.locator)) {
                    log.secondLocator = value;
                }
            } else if (sameText(line.key, "CToSc")) {
                log.claimedScore = wholeNumber(value);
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

void total(StationCheck& station, const ContestRules& rules, long bandMultiplier) {
    std::vector<std::string> squares;  // large squares worked, from contacts that score
    for (std::size_t i = 0; i < station.contacts.size(); ++i) {
        const ContactCheck& check = station.contacts[i];
        const LoggedContact& contact = station.log.contacts[i];
        station.checkedPoints += check.points;
        ++station.outcomeCounts[static_cast<std::size_t>(check.outcome)];
        if (check.points > 0 && contact.hundredthsKm > station.bestDx.hundredthsKm) {
            station.bestDx = {std::string(contact.call()), std::string(contact.receivedWwl()),
                              contact.hundredthsKm, contact.line};
        }
        if (check.points > 0 && rules.multipliers.largeSquares) {
            squares.push_back(upperCase(contact.receivedWwl().substr(0, 4)));
        }
    }
    std::sort(squares.begin(), squares.end());
    squares.erase(std::unique(squares.begin(), squares.end()), squares.end());
    station.checkedMultipliers =
        (rules.multipliers.largeSquares ? static_cast<long>(squares.size()) : 1) *
        (rules.multipliers.bandWeight ? bandMultiplier : 1);
    // Penalties beyond the points earned leave a total below 0, as it is: multiplied, it would
    // vanish with no multiplier and grow worse with every multiplier worked.
    station.checkedTotal =
        station.checkedPoints > 0
            ? static_cast<std::int64_t>(station.checkedPoints) * station.checkedMultipliers
            : station.checkedPoints;
    station.category = std::string(categoryOf(rules, station.log.section));
    station.categoryOrder = static_cast<std::size_t>(
        std::find_if(rules.categories.begin(), rules.categories.end(),
                     [&](const Category& category) { return category.name == station.category; }) -
        rules.categories.begin());
}

/// The period the logs show when the rules name none: the contacts' times fall into runs split
/// by gaps of more than 12 hours (no contest pauses that long, while its own lulls are shorter),
/// and the run holding the most contacts is the contest; a log of another date falls into
/// another run. The period is widened to whole hours, which no contact of another run can
/// reach. Nothing when no contact has a time that can be read.
std::optional<Period> periodOfContacts(const std::vector<ContestLog>& logs) {
    constexpr long LONGEST_PAUSE = 12 * 60;
    constexpr long MINUTES_PER_HOUR = 60;
    std::vector<long> minutes;
    for (const ContestLog& log : logs) {
        for (const LoggedContact& contact : log.contacts) {
            if (contact.minutes) {
                minutes.push_back(*contact.minutes);
            }
        }
    }
    if (minutes.empty()) {
        return std::nullopt;
    }
    std::sort(minutes.begin(), minutes.end());
    std::size_t bestStart = 0;
    std::size_t bestEnd = 0;
    for (std::size_t start = 0; start < minutes.size();) {
        std::size_t end = start + 1;
        while (end < minutes.size() && minutes[end] - minutes[end - 1] <= LONGEST_PAUSE) {
            ++end;
        }
        if (end - start > bestEnd - bestStart) {  // of two as large, the earlier
            bestStart = start;
            bestEnd = end;
        }
        start = end;
    }
    const long first = minutes[bestStart];
    const long last = minutes[bestEnd - 1];
    return Period{first - first % MINUTES_PER_HOUR,
                  last - last % MINUTES_PER_HOUR + MINUTES_PER_HOUR};
}

/// A log with contacts, none of them in the period: a log of another contest.
bool outsideThePeriod(const ContestLog& log, const std::vector<Period>& periods) {
    bool anyTime = false;
    for (const LoggedContact& contact : log.contacts) {
        if (contact.minutes) {
            if (inPeriods(periods, *contact.minutes)) {
                return false;
            }
            anyTime = true;
        }
    }
    return anyTime;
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

long pointsFor(Outcome outcome, long points, const OutcomeCosts& costs) {
    switch (outcome) {
        case Outcome::Confirmed:
        case Outcome::Unchecked:
            return points;
        case Outcome::Unique:
            return costs.uniquesCount ? points : 0;
        case Outcome::NotInLog:
            return -costs.notInLogPenalty * points;
        case Outcome::BustedCall:
            return -costs.bustedCallPenalty * points;
        case Outcome::WrongLocator:
        case Outcome::WrongNumber:
        case Outcome::TimeMismatch:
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
    finding.date = logged.date();
    finding.time = logged.time();
    finding.minutes = logged.minutes;
    finding.periods = band.periods;
    finding.ownCall = check.ownCall;
    finding.repeatOf = check.repeatOf;
    finding.otherTimeUnreadable = check.otherTimeUnreadable;
    finding.otherCallMissing = check.otherCallMissing;
    finding.heldElsewhere = check.heldElsewhere;
    if (check.otherStation == NO_STATION) {
        return finding;
    }
    // The other contact is read only for the facts that name it: most contacts need none of it,
    // and it lies anywhere in memory.
    const ContestLog& otherLog = band.stations[check.otherStation].log;
    const LoggedContact& theirs = otherLog.contacts[check.otherContact];
    finding.otherLog = factsOf(check.otherStation);
    finding.otherLine = check.otherLine;
    if (check.outcome == Outcome::TimeMismatch || check.outcome == Outcome::BustedCall ||
        check.otherTimeUnreadable) {
        finding.otherDate = theirs.date();
        finding.otherTime = theirs.time();
        finding.otherSent = theirs.sentNumber();
    }
    if (check.loggedOtherwise) {
        finding.loggedAs = theirs.call();
    }
    finding.bustedThere = check.bustedThere;
    finding.locatorUnchecked = check.locatorUnchecked;
    if (check.locatorUnchecked) {
        finding.otherLocator = otherLog.locator;
        finding.otherSecondLocator = otherLog.secondLocator;
    }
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

std::variant<ContestLog, RefusedLog> readContestLog(std::string fileName, std::string_view text) {
    ContestLog log;
    log.fileName = std::move(fileName);
    const std::optional<std::int64_t> claimedTotal = readLogLines(text, log);
    if (log.call.empty()) {
        return RefusedLog{std::move(log.fileName), "", "names no station (PCall)"};
    }
    if (log.band.empty()) {
        return RefusedLog{std::move(log.fileName), std::move(log.call), "names no band (PBand)"};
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

ContestCheck checkContest(std::vector<ContestLog> logs, const ContestRules& rules,
                          std::span<const RefusedLog> unreadable,
                          const ForEachIndex& forEachStation) {
    ContestCheck result;
    result.rules = rules;
    // The rules' bands: a log of another band cannot be checked by them.
    std::vector<long> bandMultipliers;
    if (!rules.bands.empty()) {
        std::vector<ContestLog> ofTheContest;
        for (ContestLog& log : logs) {
            if (const RulesBand* band = bandOf(rules, log.band)) {
                // One edge for every log of the rules' band, whatever its PBand spelling says,
                // so that the band's logs sort together and are checked as one band.
                const convert::ContestBand* known = convert::findBand(band->key);
                log.bandKey = band->key;
                log.bandHz = known != nullptr ? known->lowerHz : 0;
                bandMultipliers.push_back(band->multiplier);
                ofTheContest.push_back(std::move(log));
            } else {
                result.refused.push_back({log.fileName, log.call,
                                          "PBand " + log.band + " is none of the contest's bands"});
            }
        }
        logs = std::move(ofTheContest);
    } else {
        bandMultipliers.assign(logs.size(), 1);
    }
    if (result.rules.periods.empty()) {
        if (const std::optional<Period> period = periodOfContacts(logs)) {
            result.rules.periods.push_back(*period);
            result.periodFromLogs = true;
        }
    }
    const std::vector<Period>& periods = result.rules.periods;
    if (rules.multipliers.largeSquares || rules.multipliers.bandWeight) {
        for (ContestLog& log : logs) {
            if (log.claimedScore) {
                log.claimedTotal = log.claimedScore;
            }
        }
    }

    // Band, station and file name decide the order, never the order the logs came in. A station
    // is its call without suffix: OK1AAA and OK1AAA/P send one log per band.
    std::vector<std::string> calls;
    std::vector<std::string> stations;
    for (const ContestLog& log : logs) {
        calls.push_back(upperCase(log.call));
        stations.emplace_back(withoutSuffix(calls.back()));
    }
    std::vector<std::size_t> order(logs.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Known bands from the lowest, then the others by their text.
    const auto bandOrder = [&](std::size_t i) {
        return std::tuple<bool, std::int64_t, const std::string&, const std::string&,
                          const std::string&>(logs[i].bandHz == 0, logs[i].bandHz, logs[i].bandKey,
                                              stations[i], logs[i].fileName);
    };
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return bandOrder(a) < bandOrder(b); });

    std::vector<std::vector<std::size_t>> bandLogs;  // per band, the logs checked
    for (std::size_t first = 0; first < order.size();) {
        const ContestLog& firstLog = logs[order[first]];
        std::size_t end = first;
        while (end < order.size() && logs[order[end]].bandKey == firstLog.bandKey &&
               stations[order[end]] == stations[order[first]]) {
            ++end;
        }
        // The station's logs for the band: those with no contact in the period set aside, of
        // the others the last by file name used.
        std::optional<std::size_t> used;
        for (std::size_t position = first; position < end; ++position) {
            const ContestLog& log = logs[order[position]];
            if (outsideThePeriod(log, periods)) {
                result.setAside.push_back({log.fileName, log.call, log.bandKey});
            } else {
                used = order[position];
            }
        }
        for (std::size_t position = first; position < end; ++position) {
            const ContestLog& log = logs[order[position]];
            if (used && order[position] != *used && !outsideThePeriod(log, periods)) {
                result.leftOut.push_back(
                    {log.fileName, log.call, log.bandKey, logs[*used].fileName});
            }
        }
        first = end;
        if (!used) {
            continue;
        }
        if (result.bands.empty() || result.bands.back().bandKey != logs[*used].bandKey) {
            result.bands.push_back(
                {logs[*used].bandKey, {}, rules.windowMinutes, bandMultipliers[*used], periods});
            bandLogs.emplace_back();
        }
        bandLogs.back().push_back(*used);
    }

    // Which calls exist: those that sent a log, and how many checked stations hold each. A log set
    // aside, refused for its band or unreadable still shows the station is there: a contact with
    // it is unchecked, never unique or busted.
    CallSet callsWithLogs;
    for (const SetAsideLog& log : result.setAside) {
        callsWithLogs.emplace(withoutSuffix(upperCase(log.call)));
    }
    for (const std::span<const RefusedLog> refused :
         {std::span<const RefusedLog>(result.refused), unreadable}) {
        for (const RefusedLog& log : refused) {
            if (!log.call.empty()) {
                callsWithLogs.emplace(withoutSuffix(upperCase(log.call)));
            }
        }
    }
    // A station counts once however many bands its logs hold a call on: its own logs of other
    // bands are no other station that heard the call.
    std::vector<std::size_t> byStation;
    for (const std::vector<std::size_t>& band : bandLogs) {
        for (const std::size_t i : band) {
            callsWithLogs.insert(stations[i]);
            byStation.push_back(i);
        }
    }
    std::sort(byStation.begin(), byStation.end(),
              [&](std::size_t x, std::size_t y) { return stations[x] < stations[y]; });
    CallCounts holders;
    for (std::size_t first = 0; first < byStation.size();) {
        std::vector<std::string> held;
        std::size_t end = first;
        for (; end < byStation.size() && stations[byStation[end]] == stations[byStation[first]];
             ++end) {
            for (const LoggedContact& contact : logs[byStation[end]].contacts) {
                held.emplace_back(withoutSuffix(upperCase(contact.call())));
            }
        }
        first = end;
        std::sort(held.begin(), held.end());
        held.erase(std::unique(held.begin(), held.end()), held.end());
        for (std::string& call : held) {
            ++holders[std::move(call)];
        }
    }

    for (std::size_t b = 0; b < result.bands.size(); ++b) {
        BandCheck& band = result.bands[b];
        // The band's stations by call as written, as the index looks them up.
        std::sort(bandLogs[b].begin(), bandLogs[b].end(), [&](std::size_t x, std::size_t y) {
            return std::tie(calls[x], logs[x].fileName) < std::tie(calls[y], logs[y].fileName);
        });
        for (const std::size_t i : bandLogs[b]) {
            StationCheck station;
            station.log = std::move(logs[i]);
            band.stations.push_back(std::move(station));
        }
        const BandIndex index(band.stations);
        BandWork work{index, result.rules, holders, callsWithLogs, {}, {}, {}};
        assignRoles(work);
        linkInWindow(work);
        linkProblemLines(work);
        linkBustedCalls(work);
        const std::function<void(std::size_t)> judge = [&work](std::size_t s) {
            judgeContacts(work, s);
        };
        if (forEachStation) {
            forEachStation(band.stations.size(), judge);
        } else {
            for (std::size_t s = 0; s < band.stations.size(); ++s) {
                judge(s);
            }
        }
        for (std::size_t s = 0; s < band.stations.size(); ++s) {
            band.stations[s].contacts = std::move(work.checks[s]);
            total(band.stations[s], result.rules, band.multiplier);
        }
    }
    return result;
}

}  // namespace velmoro::check
