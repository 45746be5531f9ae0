// Writes a generated VHF contest for the benchmarks: one EDI log per station, every station
// working every other at most once (a round-robin schedule over 24 hours), both sides logging
// each contact, with the faults real logs have sprinkled in at fixed rates: a side that did not
// log it, a busted call, a wrong locator or number, a clock off by a quarter of an hour or more,
// a /P left off, a duplicate, and contacts with stations that sent no log. The same arguments
// always write the same files.
//
//   contest_generator DIR [LOGS [CONTACTS]]     (defaults: 1000 logs of 500 contacts)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t DEFAULT_LOGS = 1000;
constexpr std::size_t DEFAULT_CONTACTS = 500;
constexpr std::size_t OUTSIDER_CONTACTS = 10;  // per log, with stations that sent no log
constexpr std::size_t OUTSIDERS = 3000;        // so that some outsiders are worked only once
constexpr long CONTEST_MINUTES = 24 * 60;
constexpr long START_MINUTE = 14 * 60;  // 14:00 UTC on the first day
constexpr unsigned SEED = 20260704;     // fixed: every run writes the same contest
// Faults per thousand contacts, each on one side of the contact.
constexpr int NOT_LOGGED = 20;
constexpr int BUSTED_CALL = 10;
constexpr int WRONG_LOCATOR = 10;
constexpr int WRONG_NUMBER = 10;
constexpr int CLOCK_OFF = 5;
constexpr int SUFFIX_LEFT_OFF = 100;  // of the contacts with a /P station
constexpr int DUPLICATE = 3;

const char* const PREFIXES[] = {"OK1", "OK2", "DL1", "DL2", "DF3", "DK5", "SP9", "OE3",
                                "S51", "HA5", "9A2", "OM3", "YU1", "I4",  "F6",  "ON4"};
constexpr std::size_t PREFIX_COUNT = sizeof(PREFIXES) / sizeof(PREFIXES[0]);

std::string callOf(std::size_t index, bool portable) {
    std::size_t rest = index / PREFIX_COUNT;
    std::string call = PREFIXES[index % PREFIX_COUNT];
    for (int letter = 0; letter < 3; ++letter) {
        call += static_cast<char>('A' + rest % 26);
        rest /= 26;
    }
    return portable ? call + "/P" : call;
}

struct Station {
    std::string call;
    std::string locator;
    std::string section;
};

/// One side's line of a contact, before the serial numbers are known.
struct Record {
    long minute;
    std::string call;
    std::string wwl;
    std::size_t event;  // index into the contacts, or -1 for an outsider
    int side;           // 0 or 1: which of the contact's two stations logged it
    bool duplicate = false;
    bool wrongNumber = false;
    std::size_t serial = 0;
};

struct Contact {
    std::size_t stations[2];
    std::size_t serials[2] = {0, 0};
};

std::string dateTime(long minute) {
    const long day = 4 + minute / (24 * 60);
    const long clock = minute % (24 * 60);
    char text[32];  // room for any two longs the format could be given
    std::snprintf(text, sizeof text, "2607%02ld;%02ld%02ld", day, clock / 60, clock % 60);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: contest_generator DIR [LOGS [CONTACTS]]\n");
        return 2;
    }
    const std::string directory = argv[1];
    std::size_t logs = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : DEFAULT_LOGS;
    const std::size_t contacts = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : DEFAULT_CONTACTS;
    logs += logs % 2;  // the round-robin schedule pairs every station in every round
    const std::size_t rounds = std::min(contacts - std::min(contacts, OUTSIDER_CONTACTS), logs - 1);

    std::mt19937 random(SEED);
    const auto chance = [&](int perThousand) {
        return std::uniform_int_distribution<int>(0, 999)(random) < perThousand;
    };
    const auto pick = [&](char first, char last) {
        return static_cast<char>(std::uniform_int_distribution<int>(first, last)(random));
    };

    std::vector<Station> stations;
    for (std::size_t i = 0; i < logs; ++i) {
        stations.push_back({callOf(i, i % 10 == 0),
                            std::string{pick('I', 'K'), pick('N', 'O'), pick('0', '9'),
                                        pick('0', '9'), pick('A', 'X'), pick('A', 'X')},
                            i % 3 == 0 ? "MULTI" : "SINGLE"});
    }
    std::vector<std::size_t> seat(logs);
    for (std::size_t i = 0; i < logs; ++i) {
        seat[i] = i;
    }
    std::shuffle(seat.begin(), seat.end(), random);

    std::vector<Contact> schedule;
    std::vector<std::vector<Record>> records(logs);
    const auto logSide = [&](std::size_t event, int side, long minute) {
        const Contact& contact = schedule[event];
        const Station& other = stations[contact.stations[1 - side]];
        Record record{minute, other.call, other.locator, event, side};
        if (chance(BUSTED_CALL)) {
            record.call.back() =
                record.call.back() == 'Z' ? 'Y' : static_cast<char>(record.call.back() + 1);
        } else if (record.call.ends_with("/P") && chance(SUFFIX_LEFT_OFF)) {
            record.call.resize(record.call.size() - 2);
        }
        if (chance(WRONG_LOCATOR)) {
            record.wwl.back() =
                record.wwl.back() == 'X' ? 'W' : static_cast<char>(record.wwl.back() + 1);
        }
        record.wrongNumber = chance(WRONG_NUMBER);
        if (chance(CLOCK_OFF)) {
            record.minute += std::uniform_int_distribution<long>(15, 60)(random);
        }
        records[contact.stations[side]].push_back(record);
        if (chance(DUPLICATE)) {
            Record again = record;
            again.minute += 3;
            again.duplicate = true;
            records[contact.stations[side]].push_back(again);
        }
    };

    // Round r of the circle method: the last seat meets seat r, and seats r+k and r-k meet.
    const std::size_t circle = logs - 1;
    for (std::size_t round = 0; round < rounds; ++round) {
        const long minute =
            START_MINUTE + static_cast<long>(round) * CONTEST_MINUTES / static_cast<long>(rounds);
        std::vector<std::pair<std::size_t, std::size_t>> pairs{{seat[circle], seat[round]}};
        for (std::size_t k = 1; k < logs / 2; ++k) {
            pairs.emplace_back(seat[(round + k) % circle], seat[(round + circle - k) % circle]);
        }
        for (const auto& [a, b] : pairs) {
            const std::size_t event = schedule.size();
            schedule.push_back({{a, b}});
            const long at = minute + std::uniform_int_distribution<long>(0, 2)(random);
            const int missing =
                chance(NOT_LOGGED) ? std::uniform_int_distribution<int>(0, 1)(random) : -1;
            for (int side = 0; side < 2; ++side) {
                if (side != missing) {
                    logSide(event, side, at + std::uniform_int_distribution<long>(0, 1)(random));
                }
            }
        }
    }
    for (std::size_t s = 0; s < logs; ++s) {
        for (std::size_t i = 0; i < OUTSIDER_CONTACTS; ++i) {
            const std::size_t outsider =
                logs + std::uniform_int_distribution<std::size_t>(0, OUTSIDERS - 1)(random);
            records[s].push_back(
                {START_MINUTE + std::uniform_int_distribution<long>(0, CONTEST_MINUTES - 1)(random),
                 callOf(outsider, false),
                 std::string{pick('I', 'K'), pick('N', 'O'), pick('0', '9'), pick('0', '9'),
                             pick('A', 'X'), pick('A', 'X')},
                 static_cast<std::size_t>(-1), 0});
        }
    }

    // Serial numbers in the order each station logged its contacts.
    for (std::size_t s = 0; s < logs; ++s) {
        std::stable_sort(records[s].begin(), records[s].end(),
                         [](const Record& a, const Record& b) { return a.minute < b.minute; });
        for (std::size_t i = 0; i < records[s].size(); ++i) {
            Record& record = records[s][i];
            record.serial = i + 1;
            if (record.event != static_cast<std::size_t>(-1) && !record.duplicate) {
                schedule[record.event].serials[record.side] = record.serial;
            }
        }
    }

    for (std::size_t s = 0; s < logs; ++s) {
        const Station& station = stations[s];
        std::string file = directory + "/" + callOf(s, false) + ".edi";
        std::FILE* out = std::fopen(file.c_str(), "wb");
        if (out == nullptr) {
            std::perror(file.c_str());
            return 1;
        }
        std::fprintf(out,
                     "[REG1TEST;1]\r\nTName=Generated contest\r\nTDate=20260704;20260705\r\n"
                     "PCall=%s\r\nPWWLo=%s\r\nPSect=%s\r\nPBand=144 MHz\r\nCQSOP=0\r\n"
                     "[Remarks]\r\n[QSORecords;%zu]\r\n",
                     station.call.c_str(), station.locator.c_str(), station.section.c_str(),
                     records[s].size());
        for (const Record& record : records[s]) {
            std::size_t received = std::uniform_int_distribution<std::size_t>(1, 600)(random);
            if (record.event != static_cast<std::size_t>(-1)) {
                const std::size_t sent = schedule[record.event].serials[1 - record.side];
                received = sent == 0 ? received : sent + (record.wrongNumber ? 1 : 0);
            }
            std::fprintf(out, "%s;%s;1;59;%03zu;59;%03zu;;%s;0;;;;%s\r\n",
                         dateTime(record.minute).c_str(), record.call.c_str(), record.serial,
                         received, record.wwl.c_str(), record.duplicate ? "D" : "");
        }
        std::fprintf(out, "[END;%s]\r\n", station.call.c_str());
        if (std::fclose(out) != 0) {
            std::perror(file.c_str());
            return 1;
        }
    }
    return 0;
}
