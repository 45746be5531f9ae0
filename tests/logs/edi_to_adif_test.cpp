/*
 * Tests turning an EDI contest log into ADIF records. The `convert` helper joins the log's lines
 * with CR LF and walks them with an `EdiContactReader`: each contact becomes one `AdifRecord`, and
 * every other line is handed to `readHeader`, so header fields read before `[QSORecords]` shape
 * the contacts after them. The tests check each record's text, error and notes and the notes on
 * the header, the choice of century, the Latin-1 reading of the exchange, the mode codes and the
 * ADIF header. Round trips through `EdiEntry` then write the records back as EDI lines, and ADIF
 * is sent through EDI and back again.
 */
#include "logs/edi_to_adif.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "logs/adif_to_edi.h"
#include "logs/edi_contacts.h"
#include "tests/support/case_name.h"

namespace velmoro::convert {
namespace {

using velmoro::test_support::PrintTo;

// A consistent 2 m log from JO65FR with an exchange in ISO 8859-1 ("J\xFCrgen").
const std::vector<std::string> EDI_LOG = {
    "[REG1TEST;1]",
    "TName=IARU R1 VHF",
    "TDate=20260502;20260503",
    "PCall=OK1ABC",
    "PWWLo=JO65FR",
    "PBand=144 MHz",
    "[Remarks]",
    "[QSORecords;5]",
    "260502;1400;DL1AA;1;59;001;57;012;;JO66FR;112;;N;;",
    "260502;1512;DL2BB;2;599;002;579;034;J\xFCrgen;JO67FR;223;N;N;;",
    "260502;1600;DL1AA;6;59;003;59;005;;JO66FR;0;;;;D",
    "260503;1359;SP1FF;0;599;006;599;010;;JO65FP;10;;N;;",
    "260502;1700;SM1DD;1;59;004;59;007;;JO66;0;;;;",
    "[END;x]",
};

// The records come in log order, each with its own notes; `headerNotes` is taken once, after the
// whole log is read.
struct Converted {
    std::vector<AdifRecord> records;
    std::vector<std::string> headerNotes;
};

// Lines are joined with CR LF as in an EDI file. Header notes are collected only after the loop,
// so they cover everything the header lacked.
Converted convert(const std::vector<std::string>& log) {
    std::string text;
    for (const std::string& line : log) {
        text += line + "\r\n";
    }
    Converted converted;
    logs::EdiContactReader reader(logs::textSource(text));
    AdifFromEdi toAdif;
    while (reader.next()) {
        if (const logs::Contact* contact = reader.contact()) {
            converted.records.push_back(toAdif.record(*contact));
        } else {
            toAdif.readHeader(reader.read());
        }
    }
    converted.headerNotes = toAdif.headerNotes();
    return converted;
}

// Worked values: distances are written to one decimal, so 111.346 becomes "111.3" (length 5) and
// 9.278 becomes "9.3" (length 3). Mode codes 1, 2 and 6 give SSB, CW and FM; code 0 gives no MODE
// tag. The out-of-order SP1FF contact (260503) stays fourth, in the order it was read.
TEST(AdifFromEdi, OneRecordPerContactWithTheHeadersStationAndDistance) {
    const Converted converted = convert(EDI_LOG);
    // DISTANCE from PROJ's geod on WGS84 between the locators' centres: 111.346, 222.710, 9.278
    // and 92.204 km (JO66: the square's centre, 56.5 N 13 E).
    const std::string own = "<MY_GRIDSQUARE:6>JO65FR <STATION_CALLSIGN:6>OK1ABC ";
    const std::vector<std::string> expected = {
        "<CALL:5>DL1AA <QSO_DATE:8>20260502 <TIME_ON:4>1400 <BAND:2>2m <MODE:3>SSB "
        "<RST_SENT:2>59 <STX:3>001 <RST_RCVD:2>57 <SRX:3>012 <GRIDSQUARE:6>JO66FR " +
            own + "<DISTANCE:5>111.3<EOR>\n",
        "<CALL:5>DL2BB <QSO_DATE:8>20260502 <TIME_ON:4>1512 <BAND:2>2m <MODE:2>CW "
        "<RST_SENT:3>599 <STX:3>002 <RST_RCVD:3>579 <SRX:3>034 <SRX_STRING:7>J\xC3\xBCrgen "
        "<GRIDSQUARE:6>JO67FR " +
            own + "<DISTANCE:5>222.7<EOR>\n",
        "<CALL:5>DL1AA <QSO_DATE:8>20260502 <TIME_ON:4>1600 <BAND:2>2m <MODE:2>FM "
        "<RST_SENT:2>59 <STX:3>003 <RST_RCVD:2>59 <SRX:3>005 <GRIDSQUARE:6>JO66FR " +
            own + "<DISTANCE:5>111.3<EOR>\n",
        "<CALL:5>SP1FF <QSO_DATE:8>20260503 <TIME_ON:4>1359 <BAND:2>2m "
        "<RST_SENT:3>599 <STX:3>006 <RST_RCVD:3>599 <SRX:3>010 <GRIDSQUARE:6>JO65FP " +
            own + "<DISTANCE:3>9.3<EOR>\n",
        "<CALL:5>SM1DD <QSO_DATE:8>20260502 <TIME_ON:4>1700 <BAND:2>2m <MODE:3>SSB "
        "<RST_SENT:2>59 <STX:3>004 <RST_RCVD:2>59 <SRX:3>007 <GRIDSQUARE:4>JO66 " +
            own + "<DISTANCE:4>92.2<EOR>\n",
    };
    // Asserted first so the loop below never indexes past the records that were produced.
    ASSERT_EQ(converted.records.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(converted.records[i].text, expected[i]);
        EXPECT_EQ(converted.records[i].error, "");
    }
    // The third contact carries "D" in its last column: it is still written, with a note instead
    // of an error.
    EXPECT_EQ(converted.records[2].notes,
              (std::vector<std::string>{
                  "a duplicate in the contest log: written, the contact was made"}));
    EXPECT_EQ(converted.records[3].notes,
              (std::vector<std::string>{"mode code '0' names no single mode: no MODE"}));
    EXPECT_EQ(converted.headerNotes,
              (std::vector<std::string>{"TName 'IARU R1 VHF': no ADIF contest ID is known to "
                                        "stand for it, no CONTEST_ID"}));
}

// A header with no TDate, PCall or PWWLo and an unknown PBand: each lack is noted once, in the
// order shown, and the record simply omits BAND, MODE, MY_GRIDSQUARE, STATION_CALLSIGN and
// DISTANCE.
TEST(AdifFromEdi, WhatTheHeaderLacksIsSaidOnce) {
    const Converted converted = convert({"[REG1TEST;1]", "PBand=2,4 MHz", "[QSORecords;1]",
                                         "260502;1400;DL1AA;3;59;001;57;012;;JO66FR;112;;N;;"});
    EXPECT_EQ(converted.headerNotes,
              (std::vector<std::string>{
                  "no TDate gives no year: dates are taken as 20YY",
                  "PBand '2,4 MHz' names no contest band: no BAND",
                  "no PWWLo: no six-character locator: no MY_GRIDSQUARE and no DISTANCE",
                  "no PCall: no STATION_CALLSIGN"}));
    ASSERT_EQ(converted.records.size(), 1u);
    EXPECT_EQ(converted.records[0].text,
              "<CALL:5>DL1AA <QSO_DATE:8>20260502 <TIME_ON:4>1400 <RST_SENT:2>59 <STX:3>001 "
              "<RST_RCVD:2>57 <SRX:3>012 <GRIDSQUARE:6>JO66FR <EOR>\n");
    EXPECT_EQ(converted.records[0].notes,
              (std::vector<std::string>{"mode code '3' names no single mode: no MODE"}));
}

// PBand=0 was read as the 50 MHz band and every record got BAND 6m.
TEST(AdifFromEdi, PBandZeroIsNoBandNotSixMetres) {
    // Apart from PBand the header is complete, so the one band note is the only header note and no
    // record has a BAND tag.
    const Converted converted = convert({"[REG1TEST;1]", "TDate=20260502;20260503", "PBand=0",
                                         "PCall=OK1ABC", "PWWLo=JO65FR", "[QSORecords;1]",
                                         "260502;1400;DL1AA;1;59;001;57;012;;JO66FR;112;;N;;"});
    EXPECT_EQ(converted.headerNotes,
              (std::vector<std::string>{"PBand '0' names no contest band: no BAND"}));
    ASSERT_EQ(converted.records.size(), 1u);
    EXPECT_EQ(converted.records[0].text.find("<BAND:"), std::string::npos);
}

// `written` is compared with the 8 characters after QSO_DATE's tag, or with the record's error
// when no QSO_DATE was written.
struct CenturyCase {
    const char* name;
    const char* tdate;
    const char* date;
    const char* written;  // QSO_DATE, or the error
};

class Century : public ::testing::TestWithParam<CenturyCase> {};

// 12 is the length of "<QSO_DATE:8>", so `substr(at + 12, 8)` takes the date's YYYYMMDD.
TEST_P(Century, ComesFromTheContestDate) {
    const Converted converted =
        convert({"[REG1TEST;1]", std::string("TDate=") + GetParam().tdate, "[QSORecords;1]",
                 std::string(GetParam().date) + ";1400;DL1AA;1;59;001;57;012;;JO66FR;0;;;;"});
    ASSERT_EQ(converted.records.size(), 1u);
    const AdifRecord& record = converted.records[0];
    const std::size_t at = record.text.find("<QSO_DATE:8>");
    EXPECT_EQ(at == std::string::npos ? record.error : record.text.substr(at + 12, 8),
              GetParam().written);
}

// The century follows the TDate span: with a contest from 19991231 to 20000101, "000101" becomes
// 2000 and "991231" becomes 1999. A year-26 contest keeps its year as 0026.
INSTANTIATE_TEST_SUITE_P(
    Dates, Century,
    ::testing::Values(
        CenturyCase{"SameYear", "20260502;20260503", "260502", "20260502"},
        CenturyCase{"NewYearAfter", "19991231;20000101", "000101", "20000101"},
        CenturyCase{"NewYearBefore", "19991231;20000101", "991231", "19991231"},
        CenturyCase{"NoSuchDay", "20260502;20260503", "260231", "date '260231' is no date YYMMDD"},
        CenturyCase{"NotDigits", "20260502;20260503", "26-5-2", "date '26-5-2' is no date YYMMDD"},
        // A contest dated in the year 26 gave a QSO_DATE too short to split, and a crash.
        CenturyCase{"YearOfTwoDigits", "00260502;00260503", "260502", "00260502"}),
    [](const auto& info) { return std::string(info.param.name); });

// Text that is valid UTF-8 as a whole is kept; otherwise every byte is read as Latin-1. In
// "\xC3\xA9t\xE9" the lone \xE9 breaks UTF-8, so \xC3 and \xA9 also become two bytes each.
TEST(Utf8FromEdi, KeepsUtf8AndReadsEverythingElseAsLatin1) {
    EXPECT_EQ(utf8FromEdi("J\xC3\xBCrgen"), "J\xC3\xBCrgen");
    EXPECT_EQ(utf8FromEdi("J\xFCrgen"), "J\xC3\xBCrgen");
    EXPECT_EQ(utf8FromEdi("\xC3\xA9t\xE9"), "\xC3\x83\xC2\xA9t\xC3\xA9");  // not UTF-8 as a whole
    EXPECT_EQ(utf8FromEdi("ASCII"), "ASCII");
}

// `value_or("")` turns "no mode" into "", so codes 0, 3 and 4 give no mode, and codes outside 0 to
// 9, like "10" or "", also give nothing.
TEST(AdifMode, NamesOnlyTheSingleModes) {
    const char* expected[] = {"", "SSB", "CW", "", "", "AM", "FM", "RTTY", "SSTV", "ATV"};
    for (int code = 0; code <= 9; ++code) {
        EXPECT_EQ(adifMode(std::to_string(code)).value_or(""), expected[code]) << code;
    }
    EXPECT_FALSE(adifMode("10"));
    EXPECT_FALSE(adifMode(""));
}

// The header must read back as a complete ADIF unit: it reaches its end tag and has no malformed
// fields.
TEST(AdifHeader, NamesTheProgramAndTheVersion) {
    const std::string header = adifHeader("velmoro-log", "1.2.1");
    EXPECT_EQ(header,
              "Contacts of an EDI contest log, written by velmoro-log 1.2.1\n<ADIF_VER:5>3.1.4 "
              "<PROGRAMID:11>velmoro-log <PROGRAMVERSION:5>1.2.1 <EOH>\n");
    adif::Unit unit;
    adif::readUnit(header, true, unit);
    ASSERT_TRUE(unit.endTag);
    EXPECT_EQ(unit.malformed.count, 0u);
}

// Each converted record is parsed as an ADIF unit and added to a 144 MHz entry, numbered from 1.
// The entry's contact lines must then equal the log's own contact lines after conversion to UTF-8.
TEST(RoundTrip, EdiToAdifToEdiGivesBackEveryContactLine) {
    const Converted converted = convert(EDI_LOG);
    EdiEntry entry(HeaderFile{}, EntryOverrides{}, findBand("144 MHz"), TimeWindow{});
    for (std::size_t i = 0; i < converted.records.size(); ++i) {
        adif::Unit unit;
        adif::readUnit(converted.records[i].text, false, unit);
        ASSERT_TRUE(unit.endTag);
        entry.add(unit, i + 1);
    }
    const EntryResult result = entry.finish("x");
    ASSERT_TRUE(result.errors.empty()) << result.errors.front();
    std::vector<std::string> lines;
    for (const std::string& original : EDI_LOG) {
        // Every contact line here starts with its 26YYMMDD date's "2", while header and section
        // lines start with a letter or '['.
        if (original.size() > 1 && original[0] == '2') {
            lines.push_back(utf8FromEdi(original) + "\r\n");
        }
    }
    // The entry is written in time order; the log has one contact out of it. Within one century
    // YYMMDD;HHMM sorts as the moments do.
    std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
        return a.substr(0, 11) < b.substr(0, 11);
    });
    // 16 is the length of "[QSORecords;5]\r\n". The count of 5 includes the duplicate.
    const std::size_t start = result.text.find("[QSORecords;5]\r\n") + 16;
    std::string written = result.text.substr(start, result.text.find("[END;") - start);
    std::string wanted;
    for (const std::string& line : lines) {
        wanted += line;
    }
    EXPECT_EQ(written, wanted);
    // With an empty header file, the written TDate still matches the log's contest days.
    EXPECT_NE(result.text.find("\r\nTDate=20260502;20260503\r\n"), std::string::npos);
}

/// The contact lines of an entry made on `band` from the records of `converted`, each ending
/// in CR LF.
std::string contactLinesOf(const Converted& converted, const char* band) {
    // EXPECT rather than ASSERT, since gtest's fatal assertions need a function returning void.
    // The entry gets a header with PCall and PWWLo, and records are numbered from 1.
    EdiEntry entry(readHeaderFile("PCall=OK1ABC\nPWWLo=JO65FR"), EntryOverrides{}, findBand(band),
                   TimeWindow{});
    for (std::size_t i = 0; i < converted.records.size(); ++i) {
        adif::Unit unit;
        adif::readUnit(converted.records[i].text, false, unit);
        EXPECT_TRUE(unit.endTag);
        entry.add(unit, i + 1);
    }
    const EntryResult result = entry.finish("x");
    EXPECT_TRUE(result.errors.empty()) << result.errors.front();
    // The section line's count can vary, so the text starts after the CR LF that ends
    // `[QSORecords;`, whatever count it holds.
    const std::size_t start = result.text.find("\r\n", result.text.find("[QSORecords;")) + 2;
    return result.text.substr(start, result.text.find("[END;") - start);
}

// A received serial such as "011/" came back from ADIF in the exchange column.
TEST(RoundTrip, ReceivedSerialThatIsNoNumberComesBackInItsColumn) {
    // "011/" and "12A" are received serials that are not numbers; the second line also has the
    // exchange "B35".
    const std::vector<std::string> lines = {
        "260502;1400;DL1AA;1;59;001;57;011/;;JO66FR;112;;N;;",
        "260502;1410;DL2BB;1;59;002;57;12A;B35;JO67FR;223;N;N;;",
    };
    std::vector<std::string> log = {"[REG1TEST;1]", "TDate=20260502;20260503", "PBand=144 MHz",
                                    "[QSORecords;2]"};
    log.insert(log.end(), lines.begin(), lines.end());
    const Converted converted = convert(log);
    ASSERT_EQ(converted.records.size(), 2u);
    // ADIF's SRX holds numbers only: the serial goes first in SRX_STRING.
    EXPECT_NE(converted.records[0].text.find("<RST_RCVD:2>57 <SRX_STRING:4>011/ <GRIDSQUARE"),
              std::string::npos)
        << converted.records[0].text;
    // Serial and exchange share SRX_STRING, joined by one space: "12A B35", length 7.
    EXPECT_NE(converted.records[1].text.find("<RST_RCVD:2>57 <SRX_STRING:7>12A B35 <GRIDSQUARE"),
              std::string::npos)
        << converted.records[1].text;
    // Back in EDI, each part returns to its own column, so both lines come back byte for byte.
    EXPECT_EQ(contactLinesOf(converted, "144"), lines[0] + "\r\n" + lines[1] + "\r\n");
}

// Losses in the round trip: TIME_ON 140512 loses its seconds, JN88ee12 is cut to six characters
// and upper-cased, serials are padded to three digits, and SUBMODE USB is dropped, leaving SSB.
// Both records come back as 70cm.
TEST(RoundTrip, AdifToEdiToAdifKeepsWhatEachContactSays) {
    const std::vector<std::string> adif = {
        "<CALL:6>OE3ABC<QSO_DATE:8>20260502<TIME_ON:6>140512<BAND:4>70cm<MODE:2>FM"
        "<RST_SENT:2>59<STX:2>17<RST_RCVD:2>55<SRX:3>123<SRX_STRING:2>Wi<GRIDSQUARE:8>JN88ee12"
        "<STATION_CALLSIGN:6>OK1ABC<MY_GRIDSQUARE:6>JO70FC<EOR>",
        "<CALL:5>S51AA<QSO_DATE:8>20260502<TIME_ON:4>1500<FREQ:7>432.200<MODE:3>SSB<SUBMODE:3>USB"
        "<RST_SENT:2>57<STX:2>18<RST_RCVD:2>59<SRX:2>44<GRIDSQUARE:6>JN76HD<EOR>"};
    EdiEntry entry(HeaderFile{}, EntryOverrides{}, findBand("432"), TimeWindow{});
    for (std::size_t i = 0; i < adif.size(); ++i) {
        adif::Unit unit;
        adif::readUnit(adif[i], false, unit);
        ASSERT_TRUE(unit.endTag);
        entry.add(unit, i + 1);
    }
    const EntryResult result = entry.finish("x");
    ASSERT_TRUE(result.errors.empty());
    std::vector<std::string> lines;
    // The entry's text is split at CR LF so `convert` can join the lines again.
    std::string_view text = result.text;
    while (!text.empty()) {
        const std::size_t end = text.find("\r\n");
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 2);
    }
    const Converted back = convert(lines);
    ASSERT_EQ(back.records.size(), 2u);
    // Only the part before MY_GRIDSQUARE is compared. The station fields and DISTANCE depend on
    // the written header.
    EXPECT_EQ(back.records[0].text.substr(0, back.records[0].text.find("<MY_GRIDSQUARE")),
              "<CALL:6>OE3ABC <QSO_DATE:8>20260502 <TIME_ON:4>1405 <BAND:4>70cm <MODE:2>FM "
              "<RST_SENT:2>59 <STX:3>017 <RST_RCVD:2>55 <SRX:3>123 <SRX_STRING:2>Wi "
              "<GRIDSQUARE:6>JN88EE ");
    EXPECT_EQ(back.records[1].text.substr(0, back.records[1].text.find("<MY_GRIDSQUARE")),
              "<CALL:5>S51AA <QSO_DATE:8>20260502 <TIME_ON:4>1500 <BAND:4>70cm <MODE:3>SSB "
              "<RST_SENT:2>57 <STX:3>018 <RST_RCVD:2>59 <SRX:3>044 <GRIDSQUARE:6>JN76HD ");
}

}  // namespace
}  // namespace velmoro::convert
