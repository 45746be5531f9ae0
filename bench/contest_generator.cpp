// Writes a generated VHF contest: one EDI log per station, every station working every other at
// most once (a round-robin schedule over 48 hours), both sides logging each contact, with the
// faults real logs have injected at given rates: a side that did not log it, a busted call, a
// wrong locator or number copied, a clock off by more than the check's window, a wrong date, an
// unmarked repeat, and contacts with stations that sent no log. A /P left off by the other side
// is no fault: the check compares calls without it.
//
// With --truth, it also writes what a careful contest manager gives every contact line of every
// log, and the fault behind it, so that the check's verdicts can be compared with the truth.
// Faults are placed so that the truth is never in doubt: at most one fault per contact, every
// station with a log at a locator of its own that no station without log shares, numbers from
// stations without log that no station with one sends, and busted calls no station uses and no
// other log holds. The same arguments always write the same files.
//
//   contest_generator [--faults none|NAME=PER_THOUSAND,...] [--truth FILE] DIR [LOGS [CONTACTS]]
//
// (defaults: 1000 logs of 500 contacts, the default rates below)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t DEFAULT_LOGS = 1000;
constexpr std::size_t DEFAULT_CONTACTS = 500;
// Stations without log per station with one: enough that some are worked only once.
constexpr std::size_t OUTSIDERS_PER_LOG = 3;
constexpr long CONTEST_MINUTES = 48 * 60;
constexpr long CHECK_WINDOW = 10;  // the check's default window, in minutes
// The schedule ends this much before the contest does, so that a clock off or a repeat later
// than its contact still falls inside the contest.
constexpr long LATE_ROOM = 150;
constexpr long FIRST_DAY = 4;        // 2026-07-04 00:00 UTC starts the contest
constexpr unsigned SEED = 20260704;  // fixed: every run writes the same contest
constexpr std::size_t NO_EVENT = static_cast<std::size_t>(-1);  // a contact with no logging partner
// Numbers from stations without log stay above every logging station's serials, so that no such
// number can ever be taken for one a logging station sent.
constexpr std::size_t OUTSIDER_SERIALS_ABOVE = 100;  // from the most contacts a log holds
constexpr std::size_t OUTSIDER_SERIAL_RANGE = 300;

/// A fault injected into one side of a contact.
enum class Fault {
    None,
    NotLogged,      // the other side did not log it
    BustedCall,     // this side copied the call one or two characters off
    WrongLocator,   // this side copied another locator
    WrongNumber,    // this side copied another number
    ClockOff,       // this side's clock was off by more than the window
    WrongDate,      // this side wrote the other day of the contest
    Repeat,         // this side logged a second contact with the same station
    SuffixLeftOff,  // this side copied a /P call without /P: no fault to the check
};

/// Rates per thousand contacts between two logging stations (SuffixLeftOff: of the contacts
/// with a /P station), and contacts per log with stations that sent no log.
struct Rates {
    int notLogged = 20;
    int bustedCall = 10;
    int wrongLocator = 10;
    int wrongNumber = 10;
    int clockOff = 5;
    int wrongDate = 3;
    int repeat = 3;
    int suffixLeftOff = 100;
    int outsiders = 10;
};

struct RateName {
    const char* name;
    int Rates::*rate;
};

constexpr RateName RATE_NAMES[] = {
    {"nil", &Rates::notLogged},        {"busted", &Rates::bustedCall},
    {"locator", &Rates::wrongLocator}, {"number", &Rates::wrongNumber},
    {"clock", &Rates::clockOff},       {"date", &Rates::wrongDate},
    {"repeat", &Rates::repeat},        {"suffix", &Rates::suffixLeftOff},
    {"nolog", &Rates::outsiders},
};

const char* const PREFIXES[] = {"OK1", "OK2", "DL1", "DL2", "DF3", "DK5", "SP9", "OE3",
                                "S51", "HA5", "9A2", "OM3", "YU1", "I4",  "F6",  "ON4"};
constexpr std::size_t PREFIX_COUNT = sizeof(PREFIXES) / sizeof(PREFIXES[0]);

std::string callOf(std::size_t index) {
    std::size_t rest = index / PREFIX_COUNT;
    std::string call = PREFIXES[index % PREFIX_COUNT];
    for (int letter = 0; letter < 3; ++letter) {
        call += static_cast<char>('A' + rest % 26);
        rest /= 26;
    }
    return call;
}

struct Station {
    std::string call;  // PCall, /P for one station in ten
    std::string locator;
    std::string section;
};

/// One line of a log, before the serial numbers are known.
struct Record {
    long minute;         // when it was made, which orders the log
    long writtenMinute;  // as written: the clock or date may be off
    std::string call;
    std::string wwl;
    std::size_t event;         // index into the contacts, or NO_EVENT for a station without log
    int side;                  // 0 or 1: which of the contact's two stations logged it
    std::size_t outsider = 0;  // for NO_EVENT: which station without log
    bool repeat = false;
    bool wrongNumber = false;
    std::size_t outsiderNumber = 0;  // the number a station without log sent, above every log's
    std::string outcome{};           // what the check should find
    std::string fault{};             // the fault behind it
    std::size_t serial = 0;
};

struct Contact {
    std::size_t stations[2];
    std::size_t serials[2] = {0, 0};
};

std::string dateTime(long minute) {
    const long day = FIRST_DAY + minute / (24 * 60);
    const long clock = minute % (24 * 60);
    char text[32];  // room for any two longs the format could be given
    std::snprintf(text, sizeof text, "2607%02ld;%02ld%02ld", day, clock / 60, clock % 60);
    return text;
}

std::string faultName(Fault fault, bool here) {
    const char* name = "";
    switch (fault) {
        case Fault::None:
            return "none";
        case Fault::NotLogged:
            return "not logged by the other side";
        case Fault::BustedCall:
            name = "busted call";
            break;
        case Fault::WrongLocator:
            name = "wrong locator copied";
            break;
        case Fault::WrongNumber:
            name = "wrong number copied";
            break;
        case Fault::ClockOff:
            name = "clock off";
            break;
        case Fault::WrongDate:
            name = "wrong date";
            break;
        case Fault::Repeat:
            name = "repeat";
            break;
        case Fault::SuffixLeftOff:
            name = "/P left off";
            break;
    }
    return std::string(name) + (here ? " here" : " by the other side");
}

bool readRates(std::string_view text, Rates& rates) {
    if (text == "none") {
        rates = Rates{0, 0, 0, 0, 0, 0, 0, 0, 0};
        return true;
    }
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        const std::size_t equals = item.find('=');
        const RateName* found = nullptr;
        for (const RateName& rate : RATE_NAMES) {
            if (item.substr(0, equals) == rate.name) {
                found = &rate;
            }
        }
        if (found == nullptr || equals == std::string_view::npos) {
            return false;
        }
        const std::string value(item.substr(equals + 1));
        char* end = nullptr;
        const long number = std::strtol(value.c_str(), &end, 10);
        if (value.empty() || *end != '\0' || number < 0 || number > 1000) {
            return false;
        }
        rates.*(found->rate) = static_cast<int>(number);
    }
    return true;
}

int usage() {
    std::fprintf(stderr,
                 "usage: contest_generator [--faults none|NAME=PER_THOUSAND,...] [--truth FILE] "
                 "DIR [LOGS [CONTACTS]]\n"
                 "  NAME: nil busted locator number clock date repeat suffix (per thousand "
                 "contacts), nolog (contacts per log)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Rates rates;
    std::string truthFile;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if ((argument == "--faults" || argument == "--truth") && i + 1 < argc) {
            if (argument == "--truth") {
                truthFile = argv[++i];
            } else if (!readRates(argv[++i], rates)) {
                return usage();
            }
        } else if (argument.starts_with("--")) {
            return usage();
        } else {
            positional.emplace_back(argument);
        }
    }
    if (positional.empty() || positional.size() > 3) {
        return usage();
    }
    const std::string directory = positional[0];
    std::size_t logs =
        positional.size() > 1 ? std::strtoul(positional[1].c_str(), nullptr, 10) : DEFAULT_LOGS;
    const std::size_t contacts =
        positional.size() > 2 ? std::strtoul(positional[2].c_str(), nullptr, 10) : DEFAULT_CONTACTS;
    if (logs < 2 || logs > 10000 || contacts < 1) {
        return usage();
    }
    logs += logs % 2;  // the round-robin schedule pairs every station in every round
    const std::size_t outsiderCount = OUTSIDERS_PER_LOG * logs;
    const std::size_t outsiderContacts =
        std::min(static_cast<std::size_t>(rates.outsiders), outsiderCount);
    const std::size_t rounds = std::min(contacts - std::min(contacts, outsiderContacts), logs - 1);

    std::mt19937 random(SEED);
    const auto below = [&](int limit) {
        return std::uniform_int_distribution<int>(0, limit - 1)(random);
    };
    const auto pick = [&](char first, char last) {
        return static_cast<char>(std::uniform_int_distribution<int>(first, last)(random));
    };
    const auto randomLocator = [&] {
        return std::string{pick('I', 'K'), pick('N', 'O'), pick('0', '9'),
                           pick('0', '9'), pick('A', 'X'), pick('A', 'X')};
    };

    // Every station at a locator of its own: a busted call is then told only by the station it
    // stands for, never by a neighbour in call that happens to have sent the same number.
    std::set<std::string> stationLocators;
    std::vector<Station> stations;
    std::set<std::string> takenCalls;
    for (std::size_t i = 0; i < logs; ++i) {
        std::string locator = randomLocator();
        while (!stationLocators.insert(locator).second) {
            locator = randomLocator();
        }
        const std::string call = callOf(i);
        takenCalls.insert(call);
        stations.push_back(
            {i % 10 == 0 ? call + "/P" : call, locator, i % 3 == 0 ? "MULTI" : "SINGLE"});
    }
    std::vector<Station> outsiders;
    for (std::size_t i = 0; i < outsiderCount; ++i) {
        std::string locator = randomLocator();
        while (stationLocators.contains(locator)) {
            locator = randomLocator();
        }
        outsiders.push_back({callOf(logs + i), locator, ""});
        takenCalls.insert(outsiders.back().call);
    }
    // A busted call is one or two characters of the call's letters copied as others, giving a
    // call no station uses; each is handed out once, so no other log holds it.
    const auto bustedCall = [&](const std::string& call) {
        const std::size_t slash = call.find('/');
        const std::string base = call.substr(0, slash);
        const std::string suffix = slash == std::string::npos ? "" : call.substr(slash);
        for (;;) {
            std::string busted = base;
            std::size_t positions[] = {0, 1, 2};  // the three letters after the prefix
            std::shuffle(std::begin(positions), std::end(positions), random);
            const int characters = 1 + below(2);
            for (int n = 0; n < characters; ++n) {
                char& letter = busted[base.size() - 3 + positions[n]];
                letter = static_cast<char>('A' + (letter - 'A' + 1 + below(25)) % 26);
            }
            if (takenCalls.insert(busted).second) {
                return busted + suffix;
            }
        }
    };

    std::vector<std::size_t> seat(logs);
    for (std::size_t i = 0; i < logs; ++i) {
        seat[i] = i;
    }
    std::shuffle(seat.begin(), seat.end(), random);

    std::vector<Contact> schedule;
    std::vector<std::vector<Record>> records(logs);
    const auto logSide = [&](std::size_t event, int side, long minute, Fault fault, bool here) {
        const Contact& contact = schedule[event];
        const Station& other = stations[contact.stations[1 - side]];
        Record record{minute, minute, other.call, other.locator, event, side};
        record.outcome = "confirmed";
        record.fault = faultName(fault, here);
        if (here) {
            switch (fault) {
                case Fault::BustedCall:
                    record.call = bustedCall(other.call);
                    record.outcome = "busted call";
                    break;
                case Fault::SuffixLeftOff:
                    record.call.resize(record.call.size() - 2);
                    break;
                case Fault::WrongLocator:
                    record.wwl.back() =
                        record.wwl.back() == 'X' ? 'W' : static_cast<char>(record.wwl.back() + 1);
                    record.outcome = "wrong locator";
                    break;
                case Fault::WrongNumber:
                    record.wrongNumber = true;
                    record.outcome = "wrong number";
                    break;
                case Fault::ClockOff:
                    record.minute += CHECK_WINDOW + 5 + below(60);
                    record.writtenMinute = record.minute;
                    break;
                case Fault::WrongDate:
                    record.writtenMinute += record.minute < 24 * 60 ? 24 * 60 : -24 * 60;
                    break;
                default:
                    break;
            }
        }
        if (fault == Fault::ClockOff || fault == Fault::WrongDate) {
            record.outcome = "time mismatch";
        }
        records[contact.stations[side]].push_back(record);
        if (here && fault == Fault::Repeat) {
            // Logged again later, sometimes inside the window: the other log's one line is
            // nearer the first (a minute apart at most), which is the contact, and this the repeat.
            records[contact.stations[side]].back().fault = "repeated later here";
            Record again = record;
            again.minute += 3 + below(130);
            again.writtenMinute = again.minute;
            again.repeat = true;
            again.outcome = "duplicate";
            records[contact.stations[side]].push_back(again);
        }
    };

    // Round r of the circle method: the last seat meets seat r, and seats r+k and r-k meet.
    const std::size_t circle = logs - 1;
    const int rateSum = rates.notLogged + rates.bustedCall + rates.wrongLocator +
                        rates.wrongNumber + rates.clockOff + rates.wrongDate + rates.repeat;
    if (rateSum > 1000) {
        std::fprintf(stderr, "contest_generator: the rates add up to more than 1000\n");
        return 2;
    }
    for (std::size_t round = 0; round < rounds; ++round) {
        const long minute =
            static_cast<long>(round) * (CONTEST_MINUTES - LATE_ROOM) / static_cast<long>(rounds);
        std::vector<std::pair<std::size_t, std::size_t>> pairs{{seat[circle], seat[round]}};
        for (std::size_t k = 1; k < logs / 2; ++k) {
            pairs.emplace_back(seat[(round + k) % circle], seat[(round + circle - k) % circle]);
        }
        for (const auto& [a, b] : pairs) {
            const std::size_t event = schedule.size();
            schedule.push_back({{a, b}});
            const long at = minute + below(3);
            // One fault at most per contact, on one side.
            int draw = below(1000);
            Fault fault = Fault::None;
            for (const auto& [rate, kind] : {std::pair{rates.notLogged, Fault::NotLogged},
                                             {rates.bustedCall, Fault::BustedCall},
                                             {rates.wrongLocator, Fault::WrongLocator},
                                             {rates.wrongNumber, Fault::WrongNumber},
                                             {rates.clockOff, Fault::ClockOff},
                                             {rates.wrongDate, Fault::WrongDate},
                                             {rates.repeat, Fault::Repeat}}) {
                if (fault == Fault::None && draw < rate) {
                    fault = kind;
                }
                draw -= rate;
            }
            const int faulty = below(2);
            if (fault == Fault::None && stations[b].call.ends_with("/P") &&
                below(1000) < rates.suffixLeftOff) {
                fault = Fault::SuffixLeftOff;  // a's side copies b's call without /P
            }
            const int faultySide = fault == Fault::SuffixLeftOff ? 0 : faulty;
            for (int side = 0; side < 2; ++side) {
                if (fault == Fault::NotLogged && side == faultySide) {
                    continue;
                }
                const bool here = side == faultySide && fault != Fault::NotLogged;
                logSide(event, side, at + below(2), fault, here);
                if (fault == Fault::NotLogged) {
                    records[schedule[event].stations[side]].back().outcome = "not in log";
                }
            }
        }
    }

    // Contacts with stations that sent no log: unchecked, or unique when worked only once.
    std::vector<std::size_t> timesWorked(outsiderCount, 0);
    for (std::size_t s = 0; s < logs; ++s) {
        std::set<std::size_t> worked;  // once each per log: a repeat would be a fault of its own
        for (std::size_t i = 0; i < outsiderContacts; ++i) {
            std::size_t outsider = static_cast<std::size_t>(below(static_cast<int>(outsiderCount)));
            while (!worked.insert(outsider).second) {
                outsider = static_cast<std::size_t>(below(static_cast<int>(outsiderCount)));
            }
            ++timesWorked[outsider];
            const long minute = below(static_cast<int>(CONTEST_MINUTES));
            Record record{
                minute, minute,  outsiders[outsider].call, outsiders[outsider].locator, NO_EVENT,
                0,      outsider};
            record.outsiderNumber =
                static_cast<std::size_t>(below(static_cast<int>(OUTSIDER_SERIAL_RANGE)));
            record.fault = "no log from the other side";
            records[s].push_back(record);
        }
    }
    for (std::vector<Record>& log : records) {
        for (Record& record : log) {
            if (record.event == NO_EVENT) {
                record.outcome = timesWorked[record.outsider] == 1 ? "unique" : "unchecked";
            }
        }
    }

    // Serial numbers in the order each station logged its contacts.
    for (std::size_t s = 0; s < logs; ++s) {
        std::stable_sort(records[s].begin(), records[s].end(),
                         [](const Record& a, const Record& b) { return a.minute < b.minute; });
        for (std::size_t i = 0; i < records[s].size(); ++i) {
            Record& record = records[s][i];
            record.serial = i + 1;
            if (record.event != NO_EVENT && !record.repeat) {
                schedule[record.event].serials[record.side] = record.serial;
            }
        }
    }

    std::size_t firstOutsiderSerial = OUTSIDER_SERIALS_ABOVE;
    for (const std::vector<Record>& log : records) {
        firstOutsiderSerial = std::max(firstOutsiderSerial, log.size() + OUTSIDER_SERIALS_ABOVE);
    }
    std::FILE* truth = nullptr;
    if (!truthFile.empty()) {
        truth = std::fopen(truthFile.c_str(), "wb");
        if (truth == nullptr || std::fputs("file\tline\tcall\toutcome\tfault\n", truth) < 0) {
            std::perror(truthFile.c_str());
            return 1;
        }
    }
    for (std::size_t s = 0; s < logs; ++s) {
        const Station& station = stations[s];
        const std::string name = callOf(s) + ".edi";
        const std::string file = directory + "/" + name;
        std::FILE* out = std::fopen(file.c_str(), "wb");
        if (out == nullptr) {
            std::perror(file.c_str());
            return 1;
        }
        constexpr std::size_t HEADER_LINES = 10;  // the lines before the first contact
        std::fprintf(out,
                     "[REG1TEST;1]\r\nTName=Generated contest\r\nTDate=20260704;20260705\r\n"
                     "PCall=%s\r\nPWWLo=%s\r\nPSect=%s\r\nPBand=144 MHz\r\nCQSOP=0\r\n"
                     "[Remarks]\r\n[QSORecords;%zu]\r\n",
                     station.call.c_str(), station.locator.c_str(), station.section.c_str(),
                     records[s].size());
        for (std::size_t i = 0; i < records[s].size(); ++i) {
            const Record& record = records[s][i];
            std::size_t received = firstOutsiderSerial + record.outsiderNumber;
            if (record.event != NO_EVENT) {
                const Contact& contact = schedule[record.event];
                received = contact.serials[1 - record.side] + (record.wrongNumber ? 1 : 0);
                if (received == 0) {
                    // The other side did not log it, and sent the number of its first line
                    // after the window: no line of its log near this time sent that number, so
                    // none can be taken for this contact with the call busted.
                    const std::vector<Record>& theirs = records[contact.stations[1 - record.side]];
                    received = 1 + static_cast<std::size_t>(
                                       std::upper_bound(theirs.begin(), theirs.end(),
                                                        record.minute + CHECK_WINDOW,
                                                        [](long minute, const Record& r) {
                                                            return minute < r.minute;
                                                        }) -
                                       theirs.begin());
                }
            }
            std::fprintf(out, "%s;%s;1;59;%03zu;59;%03zu;;%s;0;;;;\r\n",
                         dateTime(record.writtenMinute).c_str(), record.call.c_str(), record.serial,
                         received, record.wwl.c_str());
            if (truth != nullptr &&
                std::fprintf(truth, "%s\t%zu\t%s\t%s\t%s\n", name.c_str(), HEADER_LINES + i + 1,
                             record.call.c_str(), record.outcome.c_str(),
                             record.fault.c_str()) < 0) {
                std::perror(truthFile.c_str());
                return 1;
            }
        }
        std::fprintf(out, "[END;%s]\r\n", station.call.c_str());
        if (std::ferror(out) != 0 || std::fclose(out) != 0) {
            std::perror(file.c_str());
            return 1;
        }
    }
    if (truth != nullptr && std::fclose(truth) != 0) {
        std::perror(truthFile.c_str());
        return 1;
    }
    return 0;
}
