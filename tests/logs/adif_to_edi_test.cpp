/*
 * Tests the conversion of ADIF records into an EDI contest entry. It covers the small readers
 * (window times, contact times, mode codes, serial padding, received fields, header files) and the
 * EdiEntry class. unitOf turns one ADIF record string into a parsed unit, and linesOf splits the
 * written entry back into lines on CRLF so whole outputs can be compared as vectors. EdiEntry is
 * built from a header file, overrides, a band and a time window. add is then called once per
 * record with its 1-based record number, and finish returns the text, totals, per-record messages
 * and blocking errors. The LOG fixture and CONTACT_LINES pair eleven input records with the six
 * QSO lines they must produce.
 */
#include "logs/adif_to_edi.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace velmoro::convert {
namespace {

using velmoro::test_support::PrintTo;

// Reads a single record with readUnit and expects its end tag to have been seen. A fixture that
// lacks <EOR> therefore fails here instead of passing a partly read unit on to the code under
// test.
adif::Unit unitOf(const std::string& record) {
    adif::Unit unit;
    adif::readUnit(record, false, unit);
    EXPECT_TRUE(unit.endTag);
    return unit;
}

// Splits on `end` until nothing is left, so a trailing separator adds no empty last line; for
// example "a\r\nb\r\n" gives {"a","b"}, and text with no separator gives itself as one line.
std::vector<std::string> linesOf(std::string_view text, std::string_view end = "\r\n") {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t at = text.find(end);
        lines.emplace_back(text.substr(0, at));
        // On npos the whole remainder is dropped so the loop ends; otherwise the separator itself
        // is skipped along with the line.
        text.remove_prefix(at == std::string_view::npos ? text.size() : at + end.size());
    }
    return lines;
}

struct WindowCase {
    const char* name;
    const char* text;
    long long seconds;  // -1: not a moment
};

class WindowTime : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowTime, ReadsAMomentInUtc) {
    const auto moment = readWindowTime(GetParam().text);
    // An absent moment is compared as -1, so the refused texts and the accepted ones share one
    // column of expectations.
    EXPECT_EQ(moment ? *moment : -1, GetParam().seconds);
}

// Seconds from `date -u -d 2026-05-02T14:00Z +%s`.
INSTANTIATE_TEST_SUITE_P(Texts, WindowTime,
                         ::testing::Values(WindowCase{"Minutes", "2026-05-02T14:00Z", 1777730400},
                                           WindowCase{"Seconds", "2026-05-02T14:00:30Z",
                                                      1777730430},
                                           WindowCase{"LowerCase", "2026-05-02t14:00z", 1777730400},
                                           WindowCase{"NoZone", "2026-05-02T14:00", -1},
                                           WindowCase{"BlankForT", "2026-05-02 14:00Z", -1},
                                           WindowCase{"NoLeapDay", "2026-02-29T14:00Z", -1},
                                           WindowCase{"LeapDay", "2024-02-29T00:00Z", 1709164800},
                                           WindowCase{"Hour24", "2026-05-02T24:00Z", -1},
                                           WindowCase{"Minute60", "2026-05-02T14:60Z", -1},
                                           WindowCase{"Sign", "2026-05-02T+4:00Z", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ContactTimeCase {
    const char* name;
    const char* record;
    long long seconds;
    const char* problem;
};

class ContactTimeOf : public ::testing::TestWithParam<ContactTimeCase> {};

TEST_P(ContactTimeOf, ReadsDateAndTimeOn) {
    const ContactTime time = contactTime(unitOf(GetParam().record));
    EXPECT_EQ(time.moment ? *time.moment : -1, GetParam().seconds);
    // The problem text is compared word for word, and it is empty whenever the moment was read, so
    // any change of wording in contactTime must be made here too.
    EXPECT_EQ(time.problem, GetParam().problem);
}

// WithSeconds is one second before 14:00 on the 3rd: 1777730400 + 86400 - 1 = 1777816799. Each
// case name becomes the test name through the lambda.
INSTANTIATE_TEST_SUITE_P(
    Records, ContactTimeOf,
    ::testing::Values(
        ContactTimeCase{"HoursMinutes", "<QSO_DATE:8>20260502<TIME_ON:4>1400<EOR>", 1777730400, ""},
        ContactTimeCase{"WithSeconds", "<QSO_DATE:8>20260503<TIME_ON:6>135959<EOR>", 1777816799,
                        ""},
        ContactTimeCase{"NoDate", "<TIME_ON:4>1400<EOR>", -1, "no QSO_DATE"},
        ContactTimeCase{"EmptyTime", "<QSO_DATE:8>20260502<TIME_ON:0><EOR>", -1, "no TIME_ON"},
        ContactTimeCase{"DateWithDashes", "<QSO_DATE:10>2026-05-02<TIME_ON:4>1400<EOR>", -1,
                        "QSO_DATE '2026-05-02' is no date YYYYMMDD"},
        ContactTimeCase{"NoSuchDay", "<QSO_DATE:8>20260431<TIME_ON:4>1400<EOR>", -1,
                        "QSO_DATE '20260431' is no date YYYYMMDD"},
        ContactTimeCase{"ThreeDigitTime", "<QSO_DATE:8>20260502<TIME_ON:3>140<EOR>", -1,
                        "TIME_ON '140' is no time HHMM or HHMMSS"},
        ContactTimeCase{"Minute75", "<QSO_DATE:8>20260502<TIME_ON:4>1475<EOR>", -1,
                        "TIME_ON '1475' is no time HHMM or HHMMSS"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimeWindow, HoldsItsStartButNotItsEnd) {
    // A window of exactly one day: 1777816800 is 1777730400 + 86400, so the checks probe one
    // second either side of both bounds.
    const TimeWindow window{readWindowTime("2026-05-02T14:00Z"),
                            readWindowTime("2026-05-03T14:00Z")};
    EXPECT_FALSE(window.contains(1777730400 - 1));
    EXPECT_TRUE(window.contains(1777730400));
    EXPECT_TRUE(window.contains(1777816800 - 1));
    EXPECT_FALSE(window.contains(1777816800));
    // A window built with no bounds holds every moment, here 0.
    EXPECT_TRUE(TimeWindow{}.contains(0));
}

struct ModeCase {
    const char* name;
    const char* mode;     // nullptr: no field
    const char* submode;  // nullptr: no field
    int code;
};

class ModeCode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeCode, FollowsTheEdiTable) {
    // Maps nullptr to nullopt so a missing field is told apart from a field that is present but
    // empty.
    const auto optional = [](const char* text) {
        return text ? std::optional<std::string_view>(text) : std::nullopt;
    };
    EXPECT_EQ(ediModeCode(optional(GetParam().mode), optional(GetParam().submode)),
              GetParam().code);
}

// SSB and its sidebands map to 1, CW to 2, AM 5, FM 6, RTTY 7, SSTV 8, ATV 9. Mode text is matched
// without regard to case ("usb", "cw"). FT8, FT4 given as a submode, and no mode at all all give
// 0.
INSTANTIATE_TEST_SUITE_P(
    Modes, ModeCode,
    ::testing::Values(ModeCase{"Ssb", "SSB", nullptr, 1}, ModeCase{"SsbUsb", "SSB", "USB", 1},
                      ModeCase{"UsbAsMode", "usb", nullptr, 1},
                      ModeCase{"LsbAsMode", "LSB", nullptr, 1}, ModeCase{"Cw", "cw", nullptr, 2},
                      ModeCase{"Am", "AM", nullptr, 5}, ModeCase{"Fm", "FM", nullptr, 6},
                      ModeCase{"Rtty", "RTTY", nullptr, 7}, ModeCase{"Sstv", "SSTV", nullptr, 8},
                      ModeCase{"Atv", "ATV", nullptr, 9}, ModeCase{"Ft8", "FT8", nullptr, 0},
                      ModeCase{"Ft4AsSubmode", "MFSK", "FT4", 0},
                      ModeCase{"None", nullptr, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Only all-digit serials shorter than three digits are left-padded with zeros; longer ones, the
// empty string and any serial holding a letter are returned unchanged.
TEST(SerialNumber, PadsToThreeDigitsAndKeepsTheRest) {
    EXPECT_EQ(serialNumber("1"), "001");
    EXPECT_EQ(serialNumber("12"), "012");
    EXPECT_EQ(serialNumber("001"), "001");
    EXPECT_EQ(serialNumber("1234"), "1234");
    EXPECT_EQ(serialNumber(""), "");
    EXPECT_EQ(serialNumber("A1"), "A1");
}

// fields.error names the first field that cannot be written. A ';' would split the EDI line into
// extra fields, and a record with no CALL is refused with its own message.
TEST(ReadContactFields, RefusesWhatALineCannotHold) {
    const ContactFields fields = readContactFields(
        unitOf("<QSO_DATE:8>20260502<TIME_ON:4>1400<CALL:5>DL;AA<MODE:3>SSB<EOR>"));
    EXPECT_EQ(fields.error,
              "CALL 'DL;AA' holds a ';' or a line break, which an EDI field cannot hold");
    EXPECT_EQ(readContactFields(unitOf("<QSO_DATE:8>20260502<TIME_ON:4>1400<EOR>")).error,
              "no CALL");
}

// A numeric SRX_STRING alone becomes the padded received number. When SRX and SRX_STRING agree
// after padding ("34" and "034"), the exchange stays empty; when they differ, the string becomes
// the exchange. An eight-character GRIDSQUARE is cut to six and upper-cased, while a
// four-character one is passed through as given.
TEST(ReadContactFields, ReceivedStringIsNumberOrExchange) {
    const auto fields = [](const std::string& more) {
        return readContactFields(
            unitOf("<QSO_DATE:8>20260502<TIME_ON:4>1400<CALL:5>DL1AA<MODE:2>CW" + more + "<EOR>"));
    };
    const ContactFields numberOnly = fields("<SRX_STRING:2>34");
    EXPECT_EQ(numberOnly.receivedNumber, "034");
    EXPECT_EQ(numberOnly.receivedExchange, "");
    const ContactFields copy = fields("<SRX:2>34<SRX_STRING:3>034");
    EXPECT_EQ(copy.receivedNumber, "034");
    EXPECT_EQ(copy.receivedExchange, "");
    const ContactFields exchange = fields("<SRX:1>7<SRX_STRING:3>B35");
    EXPECT_EQ(exchange.receivedNumber, "007");
    EXPECT_EQ(exchange.receivedExchange, "B35");
    const ContactFields grid = fields("<GRIDSQUARE:8>jo66fr12");
    EXPECT_EQ(grid.receivedWwl, "JO66FR");
    EXPECT_EQ(fields("<GRIDSQUARE:4>jo66").receivedWwl, "jo66");
}

// "011/" in SRX_STRING, as an EDI log read into ADIF writes a serial that is no number, went
// into the exchange column.
TEST(ReadContactFields, ReceivedStringStartingWithADigitHoldsTheSerial) {
    struct Case {
        const char* srxString;
        const char* number;
        const char* exchange;
    };
    // When SRX_STRING starts with a digit, its first blank- or tab-separated token is the serial
    // and the rest is the exchange. An all-digit token is padded ("7" to "007") and any other is
    // kept ("011/", "12A"). A string starting with a letter goes whole into the exchange.
    const Case cases[] = {{"011/", "011/", ""},
                          {"011/ B35", "011/", "B35"},
                          {"12A\tJO 65", "12A", "JO 65"},
                          {"7 B35", "007", "B35"},
                          {"B35 011/", "", "B35 011/"}};
    for (const Case& c : cases) {
        const std::string value = c.srxString;
        const ContactFields fields = readContactFields(
            unitOf("<QSO_DATE:8>20260502<TIME_ON:4>1400<CALL:5>DL1AA<SRX_STRING:" +
                   std::to_string(value.size()) + ">" + value + "<EOR>"));
        EXPECT_EQ(fields.receivedNumber, c.number) << value;
        EXPECT_EQ(fields.receivedExchange, c.exchange) << value;
    }
}

// One 2 m log from JO65FR. Points worked by hand at 111.2 km per degree along one meridian:
// JO66FR 1 degree north, 111.20 km, 112 points; JO67FR 222.40 km, 223; JO66FQ 1 - 1/24 degree,
// 106.56 km, 107; JO65FP 2/24 degree south, 9.26 km, 10.
const std::vector<std::string> LOG = {
    // 1: the window's first second
    "<QSO_DATE:8>20260502<TIME_ON:4>1400<CALL:5>DL1AA<BAND:2>2m<MODE:3>SSB<SUBMODE:3>USB"
    "<RST_SENT:2>59<STX:1>1<RST_RCVD:2>57<SRX:2>12<GRIDSQUARE:6>jo66fr<DXCC:3>230"
    "<STATION_CALLSIGN:6>OK1ABC<MY_GRIDSQUARE:6>jo65fr<EOR>",
    // 2: received number only in SRX_STRING
    "<QSO_DATE:8>20260502<TIME_ON:4>1512<CALL:5>DL2BB<BAND:2>2M<MODE:2>CW<RST_SENT:3>599<STX:1>2"
    "<RST_RCVD:3>579<SRX_STRING:3>034<GRIDSQUARE:6>JO67FR<DXCC:3>230<MY_GRIDSQUARE:6>JO65FR<EOR>",
    // 3: the same call again, in lower case
    "<QSO_DATE:8>20260502<TIME_ON:4>1600<CALL:5>dl1aa<BAND:2>2m<MODE:2>FM<RST_SENT:2>59<STX:1>3"
    "<RST_RCVD:2>59<SRX:1>5<GRIDSQUARE:6>JO66FR<DXCC:3>230<EOR>",
    // 4: another band
    "<QSO_DATE:8>20260502<TIME_ON:4>1630<CALL:5>OZ1CC<BAND:4>70cm<MODE:3>SSB<EOR>",
    // 5: a four-character square
    "<QSO_DATE:8>20260502<TIME_ON:4>1700<CALL:5>SM1DD<BAND:2>2m<MODE:3>SSB<RST_SENT:2>59<STX:1>4"
    "<RST_RCVD:2>59<SRX:1>7<GRIDSQUARE:4>JO66<DXCC:3>284<EOR>",
    // 6: a mode with no EDI code, an exchange, a new DXCC in a square already worked
    "<QSO_DATE:8>20260502<TIME_ON:4>1800<CALL:5>OZ2EE<BAND:2>2m<MODE:3>FT8<RST_SENT:3>-10<STX:1>5"
    "<RST_RCVD:3>-12<SRX:1>9<SRX_STRING:3>B35<GRIDSQUARE:6>JO66FQ<DXCC:3>221<EOR>",
    // 7: the band from FREQ, the window's last second
    "<QSO_DATE:8>20260503<TIME_ON:6>135959<CALL:5>SP1FF<FREQ:7>144.300<MODE:2>CW<RST_SENT:3>599"
    "<STX:1>6<RST_RCVD:3>599<SRX:2>10<GRIDSQUARE:6>JO65FP<EOR>",
    // 8 and 9: just before the window, and its end
    "<QSO_DATE:8>20260502<TIME_ON:4>1359<CALL:4>G4GG<BAND:2>2m<MODE:2>CW<GRIDSQUARE:6>IO91WM<EOR>",
    "<QSO_DATE:8>20260503<TIME_ON:4>1400<CALL:4>G4HH<BAND:2>2m<MODE:2>CW<GRIDSQUARE:6>IO91WM<EOR>",
    // 10 and 11: cannot be written, cannot be placed
    "<QSO_DATE:8>20260502<TIME_ON:4>1900<CALL:4>A;BC<BAND:2>2m<MODE:2>CW<EOR>",
    "<QSO_DATE:8>20260502<TIME_ON:4>1910<CALL:4>G4JJ<MODE:2>CW<EOR>",
};

// The six LOG records that fall inside the window on 144 MHz and can be written, in time order: 1,
// 2, 3, 5, 6 and 7. The points 112 + 223 + 107 + 10 add to the 452 claimed in the header, while
// the repeat (flag D) and the four-character square score 0.
const std::vector<std::string> CONTACT_LINES = {
    "260502;1400;DL1AA;1;59;001;57;012;;JO66FR;112;;N;N;",
    "260502;1512;DL2BB;2;599;002;579;034;;JO67FR;223;;N;;",
    "260502;1600;dl1aa;6;59;003;59;005;;JO66FR;0;;;;D",
    "260502;1700;SM1DD;1;59;004;59;007;;JO66;0;;;;",
    "260502;1800;OZ2EE;0;-10;005;-12;009;B35;JO66FQ;107;N;;N;",
    "260503;1359;SP1FF;2;599;006;599;010;;JO65FP;10;;N;;",
};

// Builds a 144 MHz entry over the day from 2026-05-02T14:00Z, feeds each record with its 1-based
// position as its number, and finishes with a program string that ends up in the END line.
EntryResult entryOf(const std::vector<std::string>& log, const std::string& header,
                    EntryOverrides overrides = {}) {
    const TimeWindow window{readWindowTime("2026-05-02T14:00Z"),
                            readWindowTime("2026-05-03T14:00Z")};
    EdiEntry entry(readHeaderFile(header), std::move(overrides), findBand("144"), window);
    for (std::size_t i = 0; i < log.size(); ++i) {
        entry.add(unitOf(log[i]), i + 1);
    }
    return entry.finish("velmoro-log 1.2.1");
}

TEST(EdiEntry, WritesOneBandInTheWindowScoredAndTotalled) {
    const EntryResult result =
        entryOf(LOG,
                "[REG1TEST;1]\nTName=IARU R1 VHF\nPSect=SO\nRName=J\xC3\xBCrgen\nCQSOP=1\n"
                "XMine=kept\n[Remarks]\nGood conditions\n");
    // gtest streams the message only when the assertion fails, so front() is never called on an
    // empty vector.
    ASSERT_TRUE(result.errors.empty()) << result.errors.front();

    // The header keys come out in a fixed order. TName, PSect and RName are taken from the header
    // file, with RName's UTF-8 bytes passed through. PCall and PWWLo come from the log's
    // STATION_CALLSIGN and MY_GRIDSQUARE, the locator upper-cased. TDate spans the two days of the
    // window.
    std::vector<std::string> expected = {"[REG1TEST;1]",
                                         "TName=IARU R1 VHF",
                                         "TDate=20260502;20260503",
                                         "PCall=OK1ABC",
                                         "PWWLo=JO65FR",
                                         "PExch=",
                                         "PAdr1=",
                                         "PAdr2=",
                                         "PSect=SO",
                                         "PBand=144 MHz",
                                         "PClub=",
                                         "RName=J\xC3\xBCrgen"};
    for (const char* empty :
         {"RCall=", "RAdr1=", "RAdr2=", "RPoCo=", "RCity=", "RCoun=", "RPhon=", "RHBBS=", "MOpe1=",
          "MOpe2=", "STXEq=", "SPowe=", "SRXEq=", "SAnte=", "SAntH="}) {
        expected.emplace_back(empty);
    }
    // The header's CQSOP=1 is replaced by the computed 452, and the best DX is DL2BB at JO67FR
    // with 223 points. The key XMine, which the writer does not produce itself, is kept after the
    // totals. The remarks follow, then the count of six QSO lines.
    for (const char* total :
         {"CQSOs=4;1", "CQSOP=452", "CWWLs=3;0;1", "CWWLB=0", "CExcs=1;0;1", "CExcB=0",
          "CDXCs=2;0;1", "CDXCB=0", "CToSc=452", "CODXC=DL2BB;JO67FR;223", "XMine=kept",
          "[Remarks]", "Good conditions", "[QSORecords;6]"}) {
        expected.emplace_back(total);
    }
    expected.insert(expected.end(), CONTACT_LINES.begin(), CONTACT_LINES.end());
    expected.emplace_back("[END;velmoro-log 1.2.1]");
    EXPECT_EQ(linesOf(result.text), expected);
    EXPECT_TRUE(result.text.ends_with("]\r\n"));  // and no line of `expected` holds a bare LF

    // Record 4 (70cm) is counted as another band and records 8 and 9 as outside the window.
    // Records 10 and 11 appear only as error messages below.
    EXPECT_EQ(result.totals.contacts, 6u);
    EXPECT_EQ(result.totals.otherBand, 1u);
    EXPECT_EQ(result.totals.outsideWindow, 2u);

    // Each message is flattened to "record kind: text" so that one comparison checks record
    // numbers, kinds and wording together.
    std::vector<std::string> messages;
    for (const RecordMessage& message : result.messages) {
        messages.push_back(std::to_string(message.record) +
                           (message.error ? " error: " : " note: ") + message.text);
    }
    EXPECT_EQ(
        messages,
        (std::vector<std::string>{
            "3 note: a repeat of dl1aa on this band: D, 0 points",
            "5 note: WWL 'JO66': no valid six-character locator, 0 points",
            "6 note: MODE 'FT8' has no EDI code: 0",
            "10 error: CALL 'A;BC' holds a ';' or a line break, which an EDI field cannot hold",
            "11 error: no BAND and no FREQ: the band cannot be told"}));
}

// A newest-first log had the earlier contact of a repeat marked D and the entry written
// newest first.
TEST(EdiEntry, NewestFirstLogIsJudgedAndWrittenInTimeOrder) {
    // Records are numbered by their place in the reversed vector, yet judging and writing still
    // follow time order.
    const std::vector<std::string> newestFirst(LOG.rbegin(), LOG.rend());
    const EntryResult result = entryOf(newestFirst, "");
    ASSERT_TRUE(result.errors.empty()) << result.errors.front();
    const std::vector<std::string> lines = linesOf(result.text);
    const auto first = std::find(lines.begin(), lines.end(), "[QSORecords;6]");
    ASSERT_NE(first, lines.end());
    // The range skips the section line and drops the END line at the back.
    EXPECT_EQ(std::vector<std::string>(first + 1, lines.end() - 1), CONTACT_LINES);
    EXPECT_EQ(result.totals.points, 452);
    // The 16:00 contact with dl1aa is the log's record 3 of 11 read backwards: record 9.
    bool repeatNamed = false;
    for (const RecordMessage& message : result.messages) {
        if (message.text.starts_with("a repeat of")) {
            // Only the later contact in time is named as the repeat, even though it is read first
            // here.
            EXPECT_EQ(message.record, 9u);
            EXPECT_EQ(message.text, "a repeat of dl1aa on this band: D, 0 points");
            repeatNamed = true;
        }
    }
    EXPECT_TRUE(repeatNamed);
}

// The output is read back line by line. No line may be malformed, the reader's own sums must match
// the claimed ones, and fixedLine must return every line unchanged.
TEST(EdiEntry, ReadsBackThroughTheContestLogReaderWithTheSameFigures) {
    const EntryResult result = entryOf(LOG, "");
    ASSERT_TRUE(result.errors.empty());
    edi::Reader reader;
    const std::vector<std::string> lines = linesOf(result.text);
    // `lines` must stay alive and unmoved for as long as `read` is used.
    std::vector<edi::Line> read;  // views into `lines`
    for (const std::string& line : lines) {
        read.push_back(reader.read(line));
        EXPECT_NE(read.back().kind, edi::Line::Kind::Malformed) << line;
    }
    EXPECT_EQ(reader.contacts(), 6u);
    EXPECT_EQ(reader.computedSum(), 452);
    EXPECT_EQ(reader.claimedSum(), 452);
    EXPECT_EQ(reader.claimedTotal(), "452");
    EXPECT_EQ(reader.bestDx().call, "DL2BB");
    EXPECT_EQ(reader.bestDx().wwl, "JO67FR");
    EXPECT_EQ(reader.claimedBestDx(), "DL2BB;JO67FR;223");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(edi::fixedLine(lines[i], read[i], reader), lines[i]);
    }
}

// Overrides win over the header file, which wins over the log. The indexes 1, 3, 8 and 9 follow
// the fixed key order checked in the first EdiEntry test.
TEST(EdiEntry, OptionsOverTheHeaderFileOverTheLog) {
    EntryOverrides overrides;
    overrides.call = "OK1XYZ/P";
    overrides.contest = "Test";
    overrides.section = "MO";
    const EntryResult result =
        entryOf(LOG, "PCall=OK1HDR\nTName=Header\nPBand=145 MHz\n", overrides);
    ASSERT_TRUE(result.errors.empty());
    const auto lines = linesOf(result.text);
    EXPECT_EQ(lines[1], "TName=Test");
    EXPECT_EQ(lines[3], "PCall=OK1XYZ/P");
    EXPECT_EQ(lines[8], "PSect=MO");
    EXPECT_EQ(lines[9], "PBand=145 MHz");  // the header's spelling of the same band is kept
}

TEST(EdiEntry, SaysWhatIsMissingAndHowToGiveIt) {
    const std::vector<std::string> bare = {
        "<QSO_DATE:8>20260502<TIME_ON:4>1400<CALL:5>DL1AA<BAND:2>2m<MODE:3>SSB<EOR>"};
    // With the station call and own locator both missing, no text is written and one error is
    // given for each, in that order, naming every way to supply it.
    const EntryResult result = entryOf(bare, "");
    EXPECT_TRUE(result.text.empty());
    EXPECT_EQ(
        result.errors,
        (std::vector<std::string>{
            "no station call: give --call, PCall= in the --header file, or STATION_CALLSIGN "
            "in the log",
            "no own locator: give --locator, PWWLo= in the --header file, or MY_GRIDSQUARE in "
            "the log"}));

    EntryOverrides square;
    square.locator = "JO65";
    // A four-character locator is refused, and the error names the source it came from.
    EXPECT_EQ(entryOf(bare, "PCall=OK1ABC", square).errors,
              (std::vector<std::string>{"own locator 'JO65' (--locator) is no six-character "
                                        "locator: give one with --locator"}));
}

TEST(EdiEntry, ContactsFromAnotherLocatorAreNamed) {
    std::vector<std::string> moved = LOG;
    // Records 5, 6 and 7 get their own locators. JO65GR and JO54AA11 differ from JO65FR, while the
    // bare square JO65 is treated as agreeing, so only records 5 and 7 are listed.
    moved[4].insert(moved[4].find("<EOR>"), "<MY_GRIDSQUARE:6>JO65GR");
    moved[5].insert(moved[5].find("<EOR>"), "<MY_GRIDSQUARE:4>JO65");  // the same square: agrees
    moved[6].insert(moved[6].find("<EOR>"), "<MY_GRIDSQUARE:8>JO54AA11");
    const EntryResult result = entryOf(moved, "");
    EXPECT_TRUE(result.text.empty());
    EXPECT_EQ(result.errors, (std::vector<std::string>{
                                 "2 contacts made from another locator than JO65FR (records 5, 7): "
                                 "a contest entry has one location"}));
}

TEST(EdiEntry, WithoutABandTakesTheOneTheLogIsOn) {
    const auto entry = [](const std::vector<std::string>& log, const ContestBand* band) {
        // No overrides and a default window, so every moment counts and only the band choice is
        // under test.
        EdiEntry made(readHeaderFile("PCall=OK1ABC\nPWWLo=JO65FR"), {}, band, TimeWindow{});
        for (std::size_t i = 0; i < log.size(); ++i) {
            made.add(unitOf(log[i]), i + 1);
        }
        return made.finish("x");
    };
    const std::string hf = "<QSO_DATE:8>20260502<TIME_ON:4>1400<CALL:5>DL1AA<BAND:3>20m<EOR>";
    const std::string vhf =
        "<QSO_DATE:8>20260502<TIME_ON:4>1500<CALL:5>DL2BB<BAND:2>2m<GRIDSQUARE:6>JO66FR<EOR>";
    const std::string uhf = "<QSO_DATE:8>20260502<TIME_ON:4>1600<CALL:5>DL3CC<FREQ:7>432.200<EOR>";

    // With no band given, the only contest band in the log (144 MHz) is taken, and both 20m
    // contacts count as another band.
    const EntryResult one = entry({hf, vhf, hf}, nullptr);
    ASSERT_TRUE(one.errors.empty()) << one.errors.front();
    EXPECT_NE(one.text.find("\r\nPBand=144 MHz\r\n"), std::string::npos);
    EXPECT_EQ(one.totals.otherBand, 2u);

    // Two contest bands in the log block the entry, and the error gives each band's count.
    EXPECT_EQ(
        entry({vhf, uhf, hf, vhf}, nullptr).errors,
        (std::vector<std::string>{
            "the log holds contacts on 144 MHz (2) and 432 MHz (1): choose one with --band"}));
    EXPECT_EQ(entry({vhf, uhf}, findBand("432")).totals.otherBand, 1u);
    EXPECT_EQ(entry({hf}, nullptr).errors,
              (std::vector<std::string>{"no contact on a contest band (50 MHz and up) to enter"}));
    // A band was given but no contact is on it; the band name is written with a decimal comma.
    EXPECT_EQ(entry({vhf}, findBand("1.3G")).errors,
              (std::vector<std::string>{"no contact on 1,3 GHz to enter"}));
}

TEST(EdiEntry, AStationCallWithALineBreakWritesNoHeader) {
    EdiEntry entry(readHeaderFile("PWWLo=JO65FR"), {}, findBand("144"), TimeWindow{});
    // The line break inside STATION_CALLSIGN would start a header line of its own, so finish
    // refuses the whole header.
    entry.add(unitOf("<QSO_DATE:8>20260502<TIME_ON:4>1400<CALL:5>DL1AA<BAND:2>2m"
                     "<STATION_CALLSIGN:13>OK1ABC\r\nCQSOP=9<EOR>"),
              1);
    EXPECT_EQ(entry.finish("x").errors,
              (std::vector<std::string>{"the station call (STATION_CALLSIGN of record 1) holds a "
                                        "line break, which a header line cannot hold"}));
}

TEST(ReadHeaderFile, ReadsKeysAndRemarksAndNamesWhatItCannot) {
    // A leading UTF-8 byte order mark is skipped, and CRLF, LF and a bare CR all end a line, as
    // the line numbers in the problems show. Keys are looked up without regard to case, and a
    // repeated key is reported while the later value is the one returned. A QSO section is
    // refused, and blank remark lines and a last line with no newline are kept.
    const HeaderFile header = readHeaderFile(
        "\xEF\xBB\xBF[REG1TEST;1]\r\nPCall= OK1ABC \r\nno equals\rPCall=OK1DEF\n[QSORecords;1]\n"
        "[Remarks]\nfirst\n\nthird");
    EXPECT_EQ(header.value("pcall"), "OK1DEF");
    EXPECT_EQ(header.remarks, (std::vector<std::string>{"first", "", "third"}));
    EXPECT_EQ(header.problems,
              (std::vector<std::string>{"line 3: 'no equals' is no KEY=VALUE line",
                                        "line 4: PCall is given a second time",
                                        "line 5: '[QSORecords;1]' has no place in a header file"}));
}

}  // namespace
}  // namespace velmoro::convert
