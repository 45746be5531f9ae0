// A general log's contacts through a contest entry and back: each keeps what it says, as far as
// an EDI contact line can say it (minutes, the first six characters of the grid, three-digit
// serial numbers, one mode code).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "cli/log/log_tool.h"
#include "logs/adif_reader.h"
#include "tests/support/case_name.h"
#include "tests/support/program_run.h"

namespace velmoro::cli {
namespace {

using velmoro::test_support::PrintTo;
using LogRun = testing::ProgramRun;

/// Runs velmoro-log on `input`; its output goes to `outStream` when one is given (such as
/// /dev/full), else it is kept.
LogRun run(std::vector<std::string_view> args, const std::string& input,
           std::FILE* outStream = nullptr) {
    return testing::runProgram(runLogTool, args, input, outStream);
}

/// Runs velmoro-log on `input` and gives back its standard output; the exit status in `status`.
std::string runLog(std::vector<std::string_view> args, const std::string& input, int& status) {
    // The vector is moved on, since run takes its arguments by value.
    const LogRun result = run(std::move(args), input);
    // The status goes out through the reference so a caller can chain two runs and still check
    // each exit code.
    status = result.status;
    return result.out;
}

using Fields = std::map<std::string, std::string>;

/// The fields of each record of an ADIF log, names in upper case.
std::vector<Fields> recordsOf(const std::string& log) {
    std::vector<Fields> records;
    // The reader pulls bytes through this callback; `at` is the lambda's own read position in
    // `log`, kept between calls because the lambda is mutable. Each call copies at most `size`
    // bytes and returns the count; once `at` reaches the end, every call copies and returns 0.
    adif::AdifReader reader([&, at = std::size_t{0}](char* buffer, std::size_t size) mutable {
        // log.size() - at cannot wrap, since at only ever grows by what was copied.
        const std::size_t given = std::min(size, log.size() - at);
        log.copy(buffer, given, at);
        at += given;
        return given;
    });
    while (const adif::Piece* piece = reader.next()) {
        // Every piece, header included, must parse with no malformed fields, so a conversion that
        // writes broken ADIF fails here.
        EXPECT_EQ(piece->unit.malformed.count, 0u);
        if (piece->kind != adif::Piece::Kind::Record) {
            continue;
        }
        Fields fields;
        for (const adif::Field& field : piece->unit.fields) {
            std::string name(field.name);
            // Going through unsigned char keeps std::toupper defined for bytes above 127;
            // upper-casing lets the tests look up fields whatever case the writer used.
            for (char& c : name) {
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            // Should a name repeat within a record, the last value is kept.
            fields[name] = std::string(field.data);
        }
        records.push_back(fields);
    }
    return records;
}

// The test completes each record with band, station call and home grid; `back` lists only the
// fields checked, with '(none)' for a field that must be absent.
struct RoundTripCase {
    const char* name;
    const char* record;  // one contact of a 2 m log from JO65FR, without <EOR>
    Fields back;         // what the record says after ADIF -> EDI -> ADIF
};

class AdifThroughAnEntry : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(AdifThroughAnEntry, KeepsWhatTheContactSays) {
    const std::string log =
        "Test log\n<ADIF_VER:5>3.1.4 <EOH>\n" + std::string(GetParam().record) +
        " <BAND:2>2m <STATION_CALLSIGN:6>OK1ABC <MY_GRIDSQUARE:6>JO65FR <EOR>\n";
    int status = 0;
    // First step: the ADIF log becomes an EDI entry on standard output, which is printed if the
    // exit status is not 0.
    const std::string entry = runLog({"edi", "--from-adif"}, log, status);
    ASSERT_EQ(status, 0) << entry;
    // The same status is reused for the second step, which reads the entry back as ADIF.
    const std::string back = runLog({"adif", "--from-edi"}, entry, status);
    ASSERT_EQ(status, 0) << back;
    const std::vector<Fields> records = recordsOf(back);
    // Exactly one record must come back: the one contact put in.
    ASSERT_EQ(records.size(), 1u) << back;
    for (const auto& [name, value] : GetParam().back) {
        const auto found = records[0].find(name);
        // A missing field compares as '(none)', so a case can require absence by listing that
        // value, as ReceivedSerialThatIsNoNumber does for SRX.
        EXPECT_EQ(found == records[0].end() ? std::string("(none)") : found->second, value) << name;
    }
    // The exchange strings must be absent unless a case lists them, so the round trip may not
    // invent STX_STRING or SRX_STRING from plain serials.
    for (const char* absent : {"STX_STRING", "SRX_STRING"}) {
        if (!GetParam().back.contains(absent)) {
            EXPECT_FALSE(records[0].contains(absent)) << absent;
        }
    }
}

// Worked limits: TIME_ON 235959 comes back as 2359, and four-digit serials 1234 and 1001 survive
// whole; STX 17 returns as 017 and a lower-case grid in upper case; JO65FP12 is cut to JO65FP; in
// EightCharacterGrid the numeric SRX_STRING 34 comes back as SRX 034 with no SRX_STRING. Each
// instance is named after its case.
INSTANTIATE_TEST_SUITE_P(
    Contacts, AdifThroughAnEntry,
    ::testing::Values(
        RoundTripCase{
            "SsbWithSerials",
            "<CALL:5>DL1AA <QSO_DATE:8>20260502 <TIME_ON:4>1400 <MODE:3>SSB <RST_SENT:2>59 "
            "<STX:3>001 <RST_RCVD:2>57 <SRX:3>012 <GRIDSQUARE:6>JO66FR",
            {{"CALL", "DL1AA"},
             {"QSO_DATE", "20260502"},
             {"TIME_ON", "1400"},
             {"MODE", "SSB"},
             {"RST_SENT", "59"},
             {"STX", "001"},
             {"RST_RCVD", "57"},
             {"SRX", "012"},
             {"GRIDSQUARE", "JO66FR"},
             {"BAND", "2m"},
             {"STATION_CALLSIGN", "OK1ABC"},
             {"MY_GRIDSQUARE", "JO65FR"}}},
        RoundTripCase{
            "SecondsAndLongSerials",
            "<CALL:6>OK2XYZ <QSO_DATE:8>20260503 <TIME_ON:6>235959 <MODE:2>CW <RST_SENT:3>599 "
            "<STX:4>1234 <RST_RCVD:3>579 <SRX:4>1001 <GRIDSQUARE:6>JO70FC",
            {{"CALL", "OK2XYZ"},
             {"QSO_DATE", "20260503"},
             {"TIME_ON", "2359"},
             {"MODE", "CW"},
             {"STX", "1234"},
             {"SRX", "1001"},
             {"GRIDSQUARE", "JO70FC"}}},
        RoundTripCase{
            "ExchangeAndSubmode",
            "<CALL:5>HB9ZZ <QSO_DATE:8>20260502 <TIME_ON:4>0815 <MODE:3>SSB <SUBMODE:3>USB "
            "<RST_SENT:2>59 <STX:2>17 <RST_RCVD:2>55 <SRX:3>123 <SRX_STRING:7>Z\xC3\xBCrich "
            "<GRIDSQUARE:6>jn47pi",
            {{"MODE", "SSB"},
             {"STX", "017"},
             {"SRX", "123"},
             {"SRX_STRING", "Z\xC3\xBCrich"},
             {"GRIDSQUARE", "JN47PI"}}},
        RoundTripCase{"EightCharacterGrid",
                      "<CALL:5>SP1FF <QSO_DATE:8>20260502 <TIME_ON:4>1900 <MODE:2>FM "
                      "<RST_SENT:2>59 <STX:1>5 <RST_RCVD:2>59 <SRX_STRING:2>34 "
                      "<GRIDSQUARE:8>JO65FP12",
                      {{"MODE", "FM"}, {"STX", "005"}, {"SRX", "034"}, {"GRIDSQUARE", "JO65FP"}}},
        RoundTripCase{"FourCharacterGrid",
                      "<CALL:5>SM1DD <QSO_DATE:8>20260502 <TIME_ON:4>1700 <MODE:4>RTTY "
                      "<RST_SENT:3>599 <STX:1>4 <RST_RCVD:3>599 <SRX:1>7 <GRIDSQUARE:4>JO68",
                      {{"CALL", "SM1DD"}, {"MODE", "RTTY"}, {"GRIDSQUARE", "JO68"}}},
        RoundTripCase{"ReportsOfDigitalModes",
                      "<CALL:5>G4ABC <QSO_DATE:8>20260502 <TIME_ON:4>2000 <MODE:4>SSTV "
                      "<RST_SENT:3>-10 <STX:2>99 <RST_RCVD:3>+02 <SRX:2>98 <GRIDSQUARE:6>IO91WM",
                      {{"MODE", "SSTV"},
                       {"RST_SENT", "-10"},
                       {"RST_RCVD", "+02"},
                       {"STX", "099"},
                       {"SRX", "098"},
                       {"GRIDSQUARE", "IO91WM"}}},
        // A serial that is no number, first in SRX_STRING, stays there: no SRX is made of it.
        RoundTripCase{"ReceivedSerialThatIsNoNumber",
                      "<CALL:5>DL1AA <QSO_DATE:8>20260502 <TIME_ON:4>1400 <MODE:3>SSB "
                      "<RST_SENT:2>59 <STX:1>1 <RST_RCVD:2>57 <SRX_STRING:8>011/ B35 "
                      "<GRIDSQUARE:6>JO66FR",
                      {{"SRX", "(none)"}, {"SRX_STRING", "011/ B35"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// --band 0 was taken for the 50 MHz band.
TEST(EntryOptions, BandZeroIsRefusedNotSixMetres) {
    // Empty input is enough because only the option is at stake; the expected status 2 differs
    // from the 1 that the write failures below give.
    const LogRun result = run({"edi", "--from-adif", "--band", "0"}, "");
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("--band '0': no contest band"), std::string::npos) << result.err;
}

// The summary ("1 record: 1 entered ...") was said before the write that then failed.
TEST(Summary, IsSaidOnlyOnceTheOutputIsWritten) {
    const std::string adif =
        "Test log\n<ADIF_VER:5>3.1.4 <EOH>\n<CALL:5>DL1AA <QSO_DATE:8>20260502 <TIME_ON:4>1400 "
        "<BAND:2>2m <MODE:3>SSB <RST_SENT:2>59 <STX:1>1 <RST_RCVD:2>57 <SRX:2>12 "
        "<GRIDSQUARE:6>JO66FR <STATION_CALLSIGN:6>OK1ABC <MY_GRIDSQUARE:6>JO65FR <EOR>\n";
    // The same contact as an EDI entry with CRLF line ends; 112 in its points field is what the
    // --fix case reports as claimed.
    const std::string edi =
        "[REG1TEST;1]\r\nPCall=OK1ABC\r\nPWWLo=JO65FR\r\nPBand=144 MHz\r\n[QSORecords;1]\r\n"
        "260502;1400;DL1AA;1;59;001;57;012;;JO66FR;112;;N;;\r\n[END;x]\r\n";
    // input refers to one of the two logs above, which outlive the loop.
    struct Case {
        std::vector<std::string_view> args;
        const std::string& input;
        const char* summary;
    };
    const Case cases[] = {
        {{"edi", "--from-adif"}, adif, "1 record: 1 entered"},
        {{"adif", "--from-edi"}, edi, "1 contact written as ADIF records"},
        {{"adif"}, adif, "1 record: 1 distance written"},
        {{"edi", "--fix"}, edi, "1 contact: 112 points claimed"},
    };
    for (const Case& c : cases) {
        // The label is the first and last arguments, such as 'edi --from-adif', or 'adif adif' for
        // the one-argument case.
        const std::string command = std::string(c.args[0]) + ' ' + std::string(c.args.back());
        // First, with captured output, each command must succeed and print its summary on standard
        // error.
        const LogRun written = run(c.args, c.input);
        EXPECT_EQ(written.status, 0) << command << '\n' << written.err;
        EXPECT_NE(written.err.find(c.summary), std::string::npos) << command << '\n' << written.err;

        // /dev/full accepts the open but fails every write with ENOSPC, so the same command must
        // then exit 1, leave out the summary and end with the write error.
        std::FILE* full = std::fopen("/dev/full", "w");
        ASSERT_NE(full, nullptr);
        const LogRun failed = run(c.args, c.input, full);
        std::fclose(full);
        EXPECT_EQ(failed.status, 1) << command;
        EXPECT_EQ(failed.err.find(c.summary), std::string::npos) << command << '\n' << failed.err;
        EXPECT_TRUE(
            failed.err.ends_with("velmoro-log: cannot write the output: No space left on device\n"))
            << command << '\n'
            << failed.err;
    }
}

// The log's second record has no <EOR> and so runs to the end of the input.
TEST(EntryFromAdif, NamesARecordTheLogEndsInsideAndLeavesItOut) {
    const std::string log =
        "<ADIF_VER:5>3.1.4 <EOH>\n<CALL:5>DL1AA <QSO_DATE:8>20260502 <TIME_ON:4>1400 <MODE:2>CW "
        "<BAND:2>2m <GRIDSQUARE:6>JO66FR <STATION_CALLSIGN:6>OK1ABC <MY_GRIDSQUARE:6>JO65FR "
        "<EOR>\n<CALL:4>G4YY <BAND:2>2m";
    // The first record is still entered, but the run exits 1, names the second record and counts
    // it as left out.
    const LogRun result = run({"edi", "--from-adif"}, log);
    EXPECT_EQ(result.status, 1);
    // Byte 175: where "<CALL:4>G4YY" starts, counted by hand.
    EXPECT_EQ(result.err,
              "velmoro-log: record 2: at byte 175: not ended by <EOR>; left out\n"
              "velmoro-log: 2 records: 1 entered (1 scoring 112 points), 0 on other bands, 0 "
              "outside the time window, 1 left out\n");
    // CW gives mode code 2 where SSB gave 1 above; with no reports or serials in the record, those
    // fields stay empty, and 112 matches the points in the summary.
    EXPECT_NE(result.out.find("\r\n260502;1400;DL1AA;2;;;;;;JO66FR;112;;N;;\r\n"),
              std::string::npos)
        << result.out;
}

}  // namespace
}  // namespace velmoro::cli
