// The contact readers: logs as real programs write them give the same contacts, whatever the
// format, and each field can be found again in the bytes by its span.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "logs/adif_contacts.h"
#include "logs/edi_contacts.h"

namespace velmoro::logs {
namespace {

std::string contents(const std::string& path) {
    // Binary mode keeps CR bytes as they are, which the carriage_returns fixtures and the span
    // checks rely on.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

/// What a test compares of a contact.
struct Seen {
    // `positions` is true only when both the own and the other position could be worked out.
    std::string call;
    std::string otherLocator;
    std::string ownLocator;
    std::optional<UtcSeconds> moment;
    bool positions = false;

    // The defaulted comparison covers every member, so whole vectors of contacts can be compared
    // in one EXPECT_EQ.
    bool operator==(const Seen&) const = default;
};

// Lets gtest print a Seen readably when a comparison fails.
void PrintTo(const Seen& seen, std::ostream* out) {
    *out << seen.call << " " << seen.otherLocator << " from " << seen.ownLocator << " at "
         << (seen.moment ? std::to_string(*seen.moment) : "-")
         << (seen.positions ? " placed" : " unplaced");
}

/// Every byte of a contact's fields stands where its span says in the input.
void expectSpansInInput(const Contact& contact, std::string_view input) {
    // Walks every Field by index and skips those with no span. A span is relative to the contact's
    // offset in the input, and the bytes there must equal written(), the text as it stood, not the
    // cleaned value().
    for (std::size_t i = 0; i < FIELD_COUNT; ++i) {
        const Field field = static_cast<Field>(i);
        if (const auto span = contact.span(field)) {
            EXPECT_EQ(input.substr(contact.offset + span->start, span->length),
                      contact.written(field))
                << fieldName(field) << " of contact " << contact.number;
        }
    }
}

Seen seenOf(const Contact& contact) {
    return {std::string(contact.value(Field::Call)),
            std::string(contact.value(Field::OtherLocator)),
            std::string(contact.value(Field::OwnLocator)), contact.moment,
            contact.own.has_value() && contact.other.has_value()};
}

/// What a reader of either format hands out of `input`, each contact's spans checked on the way.
template <typename Reader>
std::vector<Seen> contactsOf(const std::string& input) {
    Reader reader(textSource(input));
    std::vector<Seen> seen;
    // next() advances through the input, and contact() is null for items that are not contacts;
    // those are skipped.
    while (reader.next()) {
        if (const Contact* contact = reader.contact()) {
            expectSpansInInput(*contact, input);
            seen.push_back(seenOf(*contact));
        }
    }
    return seen;
}

std::vector<Seen> adifContacts(const std::string& input) {
    return contactsOf<AdifContactReader>(input);
}

std::vector<Seen> ediContacts(const std::string& input) {
    return contactsOf<EdiContactReader>(input);
}

struct VariantCase {
    const char* fixture;
};

class AdifVariant : public ::testing::TestWithParam<VariantCase> {};
class EdiVariant : public ::testing::TestWithParam<VariantCase> {};

// gtest test names allow only letters, digits and underscores, so the dots of file names become
// '_'.
std::string variantName(const ::testing::TestParamInfo<VariantCase>& info) {
    std::string name = info.param.fixture;
    for (char& c : name) {
        c = c == '.' ? '_' : c;
    }
    return name;
}

TEST_P(AdifVariant, GivesTheSameContacts) {
    const std::string input = contents(std::string(LOG_DATA) + "/variants/" + GetParam().fixture);
    // These ADIF fixtures give no moment, yet both contacts are placed, the second from a
    // four-character locator.
    const std::vector<Seen> expected = {{"G4XX", "IO91WM", "JN61FV", std::nullopt, true},
                                        {"F5XYZ", "JN18", "JN61FV", std::nullopt, true}};
    EXPECT_EQ(adifContacts(input), expected);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, AdifVariant,
                         ::testing::Values(VariantCase{"byte_order_mark_header.adi"},
                                           VariantCase{"byte_order_mark_no_header.adi"},
                                           VariantCase{"blank_lines_no_header.adi"},
                                           VariantCase{"header_without_end.adi"},
                                           VariantCase{"header_starting_with_a_field.adi"},
                                           VariantCase{"bare_end_of_header.adi"},
                                           VariantCase{"empty_fields.adi"},
                                           VariantCase{"blanks_around_values.adi"},
                                           VariantCase{"carriage_returns.adi"}),
                         variantName);

// 2026-01-01 14:00 and 14:05 UTC, counted by hand: 20454 days after 1970-01-01.
constexpr UtcSeconds NEW_YEAR_2026 = 20454LL * 86400;

TEST_P(EdiVariant, GivesTheSameContacts) {
    const std::string input = contents(std::string(LOG_DATA) + "/variants/" + GetParam().fixture);
    // The two contacts fall at 14:00 and 14:05, 14 × 3600 and 14 × 3600 + 5 × 60 seconds after
    // midnight.
    const std::vector<Seen> expected = {
        {"DL0XX", "JO65FR", "JO55WW", NEW_YEAR_2026 + 14 * 3600, true},
        {"OK2BB", "JO55WW", "JO55WW", NEW_YEAR_2026 + 14 * 3600 + 5 * 60, true}};
    EXPECT_EQ(ediContacts(input), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, EdiVariant,
    ::testing::Values(VariantCase{"byte_order_mark.edi"}, VariantCase{"sixteen_fields.edi"},
                      VariantCase{"fourteen_fields.edi"}, VariantCase{"blanks_around_values.edi"},
                      VariantCase{"carriage_returns.edi"}, VariantCase{"logger_block_before.edi"},
                      VariantCase{"mail_headers.edi"}, VariantCase{"misspelt_first_section.edi"},
                      VariantCase{"capital_keys.edi"}),
    variantName);

/// The fields of one contact that both formats carry.
struct Carried {
    std::string call, sentReport, sentSerial, receivedReport, receivedSerial, receivedExchange,
        otherLocator, ownLocator;
    std::optional<UtcSeconds> moment;

    bool operator==(const Carried&) const = default;
};

Carried carriedOf(const Contact& contact) {
    const auto text = [&](Field field) { return std::string(contact.value(field)); };
    return {text(Field::Call),           text(Field::SentReport),     text(Field::SentSerial),
            text(Field::ReceivedReport), text(Field::ReceivedSerial), text(Field::ReceivedExchange),
            text(Field::OtherLocator),   text(Field::OwnLocator),     contact.moment};
}

TEST(ContactReaders, OneContestInBothFormatsGivesTheSameFields) {
    // 2026-05-02, 20575 days after 1970-01-01.
    constexpr UtcSeconds MAY_2 = 20575LL * 86400;
    // The received serial "17" is carried unpadded and "011" as written, so neither reader pads.
    // The second contact is at 23:59.
    const std::vector<Carried> expected = {
        {"OZ1CC", "59", "001", "59", "011", "", "JO65FR", "JO60LK", MAY_2 + 14 * 3600 + 5 * 60},
        {"DL2BB", "599", "002", "579", "17", "B12", "JO50MA", "JO60LK",
         MAY_2 + 23 * 3600 + 59 * 60}};

    const std::string adif = contents(std::string(LOG_DATA) + "/pair/contest.adi");
    AdifContactReader adifReader(textSource(adif));
    std::vector<Carried> fromAdif;
    std::vector<std::optional<std::int64_t>> frequencies;
    while (adifReader.next()) {
        if (const Contact* contact = adifReader.contact()) {
            fromAdif.push_back(carriedOf(*contact));
            frequencies.push_back(contact->frequencyHz);
        }
    }
    EXPECT_EQ(fromAdif, expected);
    // FREQ 0 is what loggers write without rig control: no frequency.
    EXPECT_EQ(frequencies, (std::vector<std::optional<std::int64_t>>{144'300'000, std::nullopt}));

    const std::string edi = contents(std::string(LOG_DATA) + "/pair/contest.edi");
    EdiContactReader ediReader(textSource(edi));
    std::vector<Carried> fromEdi;
    while (ediReader.next()) {
        if (const Contact* contact = ediReader.contact()) {
            fromEdi.push_back(carriedOf(*contact));
            EXPECT_EQ(contact->value(Field::Band), "144 MHz");
        }
    }
    EXPECT_EQ(fromEdi, expected);
}

TEST(ContactReaders, ProblemsAreFacts) {
    // The date 260231 names no real day, 2460 is no time, JO65 has four characters and "x" is no
    // number.
    const std::string edi =
        "[REG1TEST;1]\nPWWLo=JO60LK\n[QSORecords;1]\n260231;2460;OZ1CC;1;59;001;59;011;;JO65;x;;N;;"
        "\n";
    EdiContactReader reader(textSource(edi));
    std::vector<Problem::Kind> kinds;
    std::vector<std::string> texts;
    while (reader.next()) {
        if (const Contact* contact = reader.contact()) {
            for (std::size_t i = 0; i < contact->problemCount(); ++i) {
                kinds.push_back(contact->problem(i).kind);
                texts.emplace_back(contact->problem(i).text);
            }
        }
    }
    // Problems are reported in field order, and each one's text holds the raw field as written.
    EXPECT_EQ(kinds, (std::vector<Problem::Kind>{Problem::Kind::BadDate, Problem::Kind::BadTime,
                                                 Problem::Kind::NotSixCharacters,
                                                 Problem::Kind::PointsNotANumber}));
    EXPECT_EQ(texts, (std::vector<std::string>{"260231", "2460", "JO65", "x"}));
    EXPECT_EQ(describe({Problem::Kind::NotSixCharacters, Field::OtherLocator, "JO65"}),
              "WWL 'JO65': no valid six-character locator");
}

TEST(ContactReaders, AdifDateHasFourDigitsOfYear) {
    // A six-digit QSO_DATE, which readMoment itself accepts, is a BadDate in ADIF and leaves the
    // contact with no moment.
    const std::string adif = "<QSO_DATE:6>260502<TIME_ON:4>1405<CALL:4>G4XX<EOR>\n";
    AdifContactReader reader(textSource(adif));
    std::vector<Problem::Kind> kinds;
    bool placed = false;
    while (reader.next()) {
        if (const Contact* contact = reader.contact()) {
            placed = contact->moment.has_value();
            for (std::size_t i = 0; i < contact->problemCount(); ++i) {
                kinds.push_back(contact->problem(i).kind);
            }
        }
    }
    EXPECT_FALSE(placed);
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), Problem::Kind::BadDate), kinds.end());
}

struct MomentCase {
    const char* date;
    const char* time;
    std::optional<UtcSeconds> moment;
};

TEST(ReadMoment, TakesTheFormsLogsWrite) {
    // Worked by hand: 2000-01-01 is day 10957; 2024-02-29 is day 19782.
    const MomentCase cases[] = {
        {"20000101", "0000", 10957LL * 86400},
        {"000101", "0000", 10957LL * 86400},
        {"20240229", "235959", 19782LL * 86400 + 86399},
        {"20230229", "0000", std::nullopt},  // no leap day in 2023
        {"20240230", "0000", std::nullopt},
        {"20240101", "2400", std::nullopt},
        {"20240101", "1260", std::nullopt},
        {"2024011", "1200", std::nullopt},
        {"20240101", "12", std::nullopt},
        {"2024-1-1", "1200", std::nullopt},
    };
    for (const MomentCase& c : cases) {
        EXPECT_EQ(readMoment(c.date, c.time), c.moment) << c.date << " " << c.time;
    }
}

}  // namespace
}  // namespace velmoro::logs
