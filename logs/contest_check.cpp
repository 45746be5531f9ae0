#include "logs/contest_check.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "logs/edi.h"

namespace velmoro::check {

namespace {

constexpr std::string_view PORTABLE_SUFFIXES[] = {"/P", "/M", "/A"};  // compared away second
constexpr std::size_t LONGEST_SIMILAR_CALL = 32;  // longer texts are no calls worth comparing
constexpr std::size_t BUSTED_CHARACTERS = 2;      // a busted call is this many edits off at most
constexpr long MINUTES_PER_DAY = 24 * 60;

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upperCased(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), upper);
    return result;
}

/// A call without one trailing /P, /M or /A (already upper-cased).
std::string_view withoutSuffix(std::string_view call) {
    for (const std::string_view suffix : PORTABLE_SUFFIXES) {
        if (call.size() > suffix.size() && call.ends_with(suffix)) {
            return call.substr(0, call.size() - suffix.size());
        }
    }
    return call;
}

std::optional<long> wholeNumber(std::string_view text) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

/// Serial numbers agree as numbers ("012" is 12), anything else as text, case aside.
bool sameNumber(std::string_view a, std::string_view b) {
    const auto numberA = wholeNumber(a);
    const auto numberB = wholeNumber(b);
    if (numberA && numberB) {
        return *numberA == *numberB;
    }
    return upperCased(a) == upperCased(b);
}

/// Days from 2000-01-01 to a date of the Gregorian calendar (year 2000 or later).
long daysSince2000(long year, long month, long day) {
    // Counted from 1 March so that the leap day falls at the end of a counted year.
    const long y = month <= 2 ? year - 1 : year;
    const long era = y / 400;
    const long yearOfEra = y - era * 400;
    const long dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    constexpr long DAYS_TO_2000 = 730425;  // 0000-03-01 to 2000-01-01
    return era * 146097 + dayOfEra - DAYS_TO_2000;
}

/// A contact's YYMMDD (or YYYYMMDD) and HHMM as minutes since 2000-01-01, when both are valid.
std::optional<long> minutesOf(std::string_view date, std::string_view time) {
    constexpr int DAYS_IN_MONTH[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if ((date.size() != 6 && date.size() != 8) || time.size() != 4) {
        return std::nullopt;
    }
    const auto digits = wholeNumber(date);
    const auto clock = wholeNumber(time);
    if (!digits || !clock || date.find_first_not_of("0123456789") != std::string_view::npos ||
        time.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    const long year = date.size() == 6 ? 2000 + *digits / 10000 : *digits / 10000;
    const long month = *digits / 100 % 100;
    const long day = *digits % 100;
    const long hour = *clock / 100;
    const long minute = *clock % 100;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (year < 2000 || month < 1 || month > 12 || day < 1 ||
        day > DAYS_IN_MONTH[month - 1] || (month == 2 && day == 29 && !leap) || hour > 23 ||
        minute > 59) {
        return std::nullopt;
    }
    return daysSince2000(year, month, day) * MINUTES_PER_DAY + hour * 60 + minute;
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

    explicit BandIndex(const std::vector<StationCheck>& band) : stations(band) {
        for (const StationCheck& station : stations) {
            stationCalls.push_back(upperCased(station.log.call));
            std::vector<std::string> stationContactCalls;
            for (const LoggedContact& contact : station.log.contacts) {
                stationContactCalls.push_back(upperCased(contact.call()));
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
        const auto last =
            std::upper_bound(first, refs.end(), ContactRef{id, to, NO_CALL, NO_CALL});
        return {first, last};
    }

    /// The contacts of `station` with the call numbered `id`, suffixes aside.
    std::span<const ContactRef> contactsWith(std::size_t station, std::uint32_t id) const {
        return withCall(byCall[station], id, LONG_MIN, LONG_MAX);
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

std::string joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) {
        text += part;
    }
    return text;
}

std::string clockOf(const LoggedContact& contact) {
    return joined({contact.date(), " ", contact.time()});
}

void addNote(std::string& reason, std::string_view note) {
    if (!note.empty()) {
        reason += "; ";
        reason += note;
    }
}

bool sameLocator(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

/// Checks one contact of `station` against the band.
ContactCheck checkContact(const BandIndex& band, std::size_t station, std::size_t index,
                          long windowMinutes, const std::map<std::string, std::size_t>& counts,
                          const std::set<std::string, std::less<>>& callsWithLogs) {
    const ContestLog& log = band.stations[station].log;
    const LoggedContact& contact = log.contacts[index];
    const std::string& ownCall = band.stationCalls[station];
    const std::uint32_t ownId = band.stationCallIds[station];
    const std::string& workedCall = band.calls[station][index];
    ContactCheck check;
    std::string notes;

    // The other station's log, and its contact with us nearest in time.
    const std::size_t other = band.stationOf(workedCall);
    std::optional<std::uint32_t> nearest;
    std::tuple<bool, long, bool, std::size_t> nearestKey{};
    if (other != NO_STATION) {
        if (band.stationCalls[other] != workedCall) {
            addNote(notes, joined({"calls compared without /P, /M, /A: the log is ",
                                   band.stations[other].log.call, "'s"}));
        }
        for (const BandIndex::ContactRef& ref : band.contactsWith(other, ownId)) {
            const LoggedContact& theirs = band.stations[other].log.contacts[ref.contact];
            const auto apart = minutesApart(contact, theirs);
            const std::tuple key{!apart || *apart > windowMinutes, apart.value_or(0),
                                 band.calls[other][ref.contact] != ownCall, theirs.line};
            if (!nearest || key < nearestKey) {
                nearest = ref.contact;
                nearestKey = key;
            }
        }
    }
    const bool inWindow = nearest && !std::get<0>(nearestKey);

    if (inWindow) {
        const ContestLog& otherLog = band.stations[other].log;
        const LoggedContact& theirs = otherLog.contacts[*nearest];
        check.otherStation = other;
        check.otherLine = theirs.line;
        if (std::get<2>(nearestKey)) {
            addNote(notes, joined({otherLog.call, " logged this station as ", theirs.call()}));
        }
        const bool locatorRight =
            otherLog.locator.empty() || sameLocator(contact.receivedWwl(), otherLog.locator);
        const bool numberRight = sameNumber(contact.receivedNumber(), theirs.sentNumber());
        const std::string wrongNumber = joined({"received ", contact.receivedNumber(), ", ",
                                                otherLog.call, " sent ", theirs.sentNumber()});
        if (otherLog.locator.empty()) {
            addNote(notes, otherLog.call + "'s log names no PWWLo: locator not checked");
        }
        if (!sameNumber(theirs.receivedNumber(), contact.sentNumber())) {
            addNote(notes, joined({otherLog.call, " copied ", theirs.receivedNumber(), " for ",
                                   contact.sentNumber()}));
        }
        if (!otherLog.locator.empty() && !sameLocator(theirs.receivedWwl(), log.locator)) {
            addNote(notes,
                    joined({otherLog.call, " copied ", theirs.receivedWwl(), " for ", log.locator}));
        }
        if (!locatorRight) {
            check.outcome = Outcome::WrongLocator;
            check.reason = joined({"received ", contact.receivedWwl(), ", ", otherLog.call,
                                   "'s PWWLo is ", otherLog.locator});
            if (!numberRight) {
                addNote(check.reason, wrongNumber);
            }
        } else if (!numberRight) {
            check.outcome = Outcome::WrongNumber;
            check.reason = wrongNumber;
        } else {
            check.outcome = Outcome::Confirmed;
            check.reason = "both logs agree";
        }
    } else {
        // A station a character or two off that logged us at this time and sent what we copied.
        std::optional<BandIndex::ContactRef> busted;
        std::tuple<std::size_t, long, std::string_view, std::size_t> bustedKey{};
        const std::string_view workedWithoutSuffix = withoutSuffix(workedCall);
        if (contact.minutes) {
            for (const BandIndex::ContactRef& ref :
                 band.everyContactWith(ownId, *contact.minutes - windowMinutes,
                                       *contact.minutes + windowMinutes)) {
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
            const ContestLog& bustedLog = band.stations[busted->station].log;
            const LoggedContact& theirs = bustedLog.contacts[busted->contact];
            check.outcome = Outcome::BustedCall;
            check.otherStation = busted->station;
            check.otherLine = theirs.line;
            const std::size_t distance = std::get<0>(bustedKey);
            check.reason =
                other == NO_STATION
                    ? joined({"no log from ", contact.call()})
                    : joined({contact.call(), "'s log holds no contact with ", log.call,
                              " at this time"});
            check.reason += joined({"; ", bustedLog.call, " (", std::to_string(distance),
                                    distance == 1 ? " character" : " characters",
                                    " off) logged it at ", theirs.time(), " and sent ",
                                    theirs.sentNumber()});
        } else if (nearest) {
            const LoggedContact& theirs = band.stations[other].log.contacts[*nearest];
            check.outcome = Outcome::TimeMismatch;
            check.otherStation = other;
            check.otherLine = theirs.line;
            const auto apart = minutesApart(contact, theirs);
            check.reason = joined({band.stations[other].log.call, " logged it at ", clockOf(theirs)});
            check.reason += apart ? joined({", ", std::to_string(*apart), " minutes away (window ",
                                            std::to_string(windowMinutes), ")"})
                                  : std::string(", and the time of one of the two cannot be read");
        } else if (other != NO_STATION) {
            const ContestLog& otherLog = band.stations[other].log;
            check.outcome = Outcome::NotInLog;
            check.reason = otherLog.call + "'s log holds no contact with " + log.call;
            if (!otherLog.problems.empty()) {
                addNote(check.reason, otherLog.fileName + " has " +
                                          std::to_string(otherLog.problems.size()) +
                                          " unreadable lines");
            }
        } else {
            const std::string suffixFree(workedWithoutSuffix);
            const auto count = counts.find(suffixFree);
            const bool unique = !callsWithLogs.contains(suffixFree) && count != counts.end() &&
                                count->second == 1;
            check.outcome = unique ? Outcome::Unique : Outcome::Unchecked;
            check.reason = joined({"no log from ", contact.call(),
                                   unique ? ", and no other contact with it" : ""});
        }
    }
    check.reason += notes;
    if (contact.duplicate) {
        addNote(check.reason, "a duplicate: 0 points");
    }
    check.points = pointsFor(check.outcome, contact.iaruPoints);
    return check;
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
            return 0;
    }
    return 0;
}

std::optional<std::string_view> recognisedBand(std::string_view pband) {
    struct Range {
        std::string_view name;
        double lowMhz;
        double highMhz;
    };
    // The contest bands of IARU Region 1, wide enough to take the names loggers give them.
    constexpr Range RANGES[] = {
        {"50 MHz", 50, 54},          {"70 MHz", 70, 71},          {"144 MHz", 144, 148},
        {"432 MHz", 430, 440},       {"1.3 GHz", 1200, 1300},     {"2.3 GHz", 2300, 2450},
        {"3.4 GHz", 3300, 3500},     {"5.7 GHz", 5600, 5925},     {"10 GHz", 10000, 10500},
        {"24 GHz", 24000, 24250},    {"47 GHz", 47000, 47200},    {"76 GHz", 75500, 81000},
        {"122 GHz", 122000, 123000}, {"134 GHz", 134000, 141000}, {"241 GHz", 241000, 250000},
    };
    struct Wavelength {
        std::string_view text;
        std::string_view name;
    };
    constexpr Wavelength WAVELENGTHS[] = {
        {"6m", "50 MHz"},    {"4m", "70 MHz"},      {"2m", "144 MHz"},    {"70cm", "432 MHz"},
        {"23cm", "1.3 GHz"}, {"13cm", "2.3 GHz"},   {"9cm", "3.4 GHz"},   {"6cm", "5.7 GHz"},
        {"3cm", "10 GHz"},   {"1.2cm", "24 GHz"},   {"12mm", "24 GHz"},   {"6mm", "47 GHz"},
        {"4mm", "76 GHz"},   {"2.5mm", "122 GHz"},  {"2mm", "134 GHz"},   {"1.2mm", "241 GHz"},
    };
    std::string text;
    for (const char c : pband) {
        if (c == ',') {
            text += '.';
        } else if (c != ' ' && c != '\t') {
            text += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
    }
    for (const Wavelength& wavelength : WAVELENGTHS) {
        if (text == wavelength.text) {
            return wavelength.name;
        }
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value,
                                              std::chars_format::fixed);
    if (error != std::errc() || text.empty() || text[0] == '-') {
        return std::nullopt;
    }
    const std::string_view unit(end, static_cast<std::size_t>(text.data() + text.size() - end));
    std::vector<double> megahertz;
    if (unit == "mhz") {
        megahertz = {value};
    } else if (unit == "ghz") {
        megahertz = {value * 1000};
    } else if (unit.empty()) {
        megahertz = {value, value * 1000};
    }
    for (const double mhz : megahertz) {
        for (const Range& range : RANGES) {
            if (mhz >= range.lowMhz && mhz <= range.highMhz) {
                return range.name;
            }
        }
    }
    return std::nullopt;
}

std::variant<ContestLog, std::string> readContestLog(std::string fileName,
                                                     std::span<const std::string_view> lines) {
    ContestLog log;
    log.fileName = std::move(fileName);
    edi::Reader reader;
    bool namesCall = false;
    bool namesBand = false;
    std::optional<long> claimedTotal;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const edi::Line line = reader.read(lines[i]);
        if (line.kind == edi::Line::Kind::Malformed) {
            log.problems.push_back({i + 1, line.problem});
        }
        if (line.kind == edi::Line::Kind::Header ||
            (line.kind == edi::Line::Kind::Malformed && !line.key.empty())) {
            const std::string value(trimmed(line.value));
            if (line.key == "PCall") {
                log.call = value;
                namesCall = !value.empty();
            } else if (line.key == "PWWLo") {
                log.locator = value;
            } else if (line.key == "PSect") {
                log.section = value;
            } else if (line.key == "PBand") {
                log.band = value;
                namesBand = !value.empty();
            } else if (line.key == "CQSOP") {
                claimedTotal = wholeNumber(value);
            }
        } else if (line.kind == edi::Line::Kind::Contact) {
            LoggedContact contact;
            contact.line = i + 1;
            contact.setFields({trimmed(line.fields[edi::Date]), trimmed(line.fields[edi::Time]),
                               trimmed(line.fields[edi::Call]),
                               trimmed(line.fields[edi::SentRst]),
                               trimmed(line.fields[edi::SentNumber]),
                               trimmed(line.fields[edi::ReceivedRst]),
                               trimmed(line.fields[edi::ReceivedNumber]),
                               trimmed(line.fields[edi::ReceivedWwl])});
            contact.minutes = minutesOf(contact.date(), contact.time());
            contact.claimedPoints = line.claimedPoints;
            contact.duplicate = upperCased(trimmed(line.fields[edi::Duplicate])) == "D";
            contact.hundredthsKm = line.score.scored ? line.score.hundredthsKm : 0;
            contact.iaruPoints = line.score.points;
            log.contacts.push_back(std::move(contact));
        }
    }
    if (!namesCall) {
        return std::string("names no station (PCall)");
    }
    if (!namesBand) {
        return std::string("names no band (PBand)");
    }
    const auto band = recognisedBand(log.band);
    log.bandKey = band ? std::string(*band) : upperCased(log.band);
    log.claimedTotal = claimedTotal.value_or(reader.claimedSum());
    return log;
}

ContestCheck checkContest(std::vector<ContestLog> logs, long windowMinutes) {
    ContestCheck result;
    // Band, call and file name decide the order, never the order the logs came in.
    std::vector<std::string> calls;
    for (const ContestLog& log : logs) {
        calls.push_back(upperCased(log.call));
    }
    std::vector<std::size_t> order(logs.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::tie(logs[a].bandKey, calls[a], logs[a].fileName) <
               std::tie(logs[b].bandKey, calls[b], logs[b].fileName);
    });

    std::map<std::string, std::size_t> contactCounts;
    std::set<std::string, std::less<>> callsWithLogs;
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
            result.bands.push_back({logs[i].bandKey, {}});
        }
        callsWithLogs.insert(std::string(withoutSuffix(calls[i])));
        for (const LoggedContact& contact : logs[i].contacts) {
            ++contactCounts[std::string(withoutSuffix(upperCased(contact.call())))];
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
