// Logs as real programs write them, each read by velmoro-log and by velmoro-map --log: both read
// the same records, and velmoro-log gives back every byte it did not write.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/log/log_tool.h"
#include "cli/map/map_tool.h"
#include "tests/support/adif_insertions.h"
#include "tests/support/program_run.h"

namespace velmoro::cli {
namespace {

// No standard input is given; every caller passes the log as a path among the arguments.
testing::ProgramRun runLog(std::vector<std::string_view> args) {
    return testing::runProgram(runLogTool, args);
}

std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

/// The calls of the records of an ADIF log that carry a DISTANCE with a value.
std::vector<std::string> callsWithDistance(std::string_view log) {
    // Tags are searched in an upper-case copy so they match in any case, while calls are cut from
    // the original log at the same offsets and keep their case.
    std::string upper(log);
    for (char& c : upper) {
        // Subtracting 32 maps ASCII a to z onto A to Z; every other byte is left as it is, so
        // offsets stay the same.
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    }
    std::vector<std::string> calls;
    std::size_t start = 0;
    // Each record runs from just after the previous <EOR>, which is 5 characters long, to the next
    // one; text after the last <EOR> is ignored.
    for (std::size_t end = upper.find("<EOR>"); end != std::string::npos;
         start = end + 5, end = upper.find("<EOR>", start)) {
        const std::string record = upper.substr(start, end - start);
        const std::size_t distance = record.find("<DISTANCE:");
        const std::size_t call = record.find("<CALL:");
        // distance + 10 skips '<DISTANCE:'; a length of 0, as '<DISTANCE:0>' or '<DISTANCE:0:N>',
        // carries no value, so the record is skipped, as is one with no CALL.
        if (distance == std::string::npos || record.compare(distance + 10, 2, "0>") == 0 ||
            record.compare(distance + 10, 4, "0:N>") == 0 || call == std::string::npos) {
            continue;
        }
        const std::size_t close = record.find('>', call);
        // The length lies between '<CALL:' (6 characters) and '>': '<CALL:4>G4XX' gives 4, and the
        // call starts just after the '>'.
        const std::size_t length = std::stoul(record.substr(call + 6, close - call - 6));
        // start + close + 1 turns the offset within the record back into an offset within the
        // original log.
        calls.push_back(std::string(log.substr(start + close + 1, length)));
    }
    return calls;
}

/// The calls of the rows of a `velmoro-log edi --all` report.
std::vector<std::string> callsOfRows(std::string_view report) {
    std::vector<std::string> calls;
    while (!report.empty()) {
        const std::string_view line = report.substr(0, report.find('\n'));
        // min keeps remove_prefix in range when the last line has no newline and line.size() + 1
        // exceeds what is left.
        report.remove_prefix(std::min(report.size(), line.size() + 1));
        const std::size_t firstTab = line.find('\t');
        // Lines starting with '#' are skipped, as are lines whose first non-digit is not their
        // first tab; for '12\tDL0XX\t...' both are at 2, so DL0XX is taken as the call.
        if (line.starts_with('#') || line.find_first_not_of("0123456789") != firstTab) {
            continue;
        }
        calls.emplace_back(line.substr(firstTab + 1, line.find('\t', firstTab + 1) - firstTab - 1));
    }
    return calls;
}

// One fixture: edi picks how velmoro-log handles it, and calls lists, in order, the labels both
// programs must produce.
struct VariantCase {
    const char* fixture;
    bool edi;
    std::vector<std::string> calls;
};

// Prints only the fixture name, so a failure message does not dump the calls.
void PrintTo(const VariantCase& row, std::ostream* out) {
    *out << row.fixture;
}

class LogVariant : public ::testing::TestWithParam<VariantCase> {};

TEST_P(LogVariant, ReadsTheSameRecordsInBothPrograms) {
    const auto& param = GetParam();
    const std::string path = std::string(VARIANTS) + "/" + param.fixture;
    const std::string input = contents(path);

    if (param.edi) {
        const testing::ProgramRun report = runLog({"edi", "--all", path});
        EXPECT_EQ(report.status, 0) << report.err;
        EXPECT_EQ(report.err, "");
        EXPECT_EQ(callsOfRows(report.out), param.calls);
        // Every figure of the log is right, so --fix gives it back byte for byte.
        const testing::ProgramRun fixed = runLog({"edi", "--fix", path});
        EXPECT_EQ(fixed.status, 0) << fixed.err;
        EXPECT_EQ(fixed.out, input);
    } else {
        // ADIF fixtures are filled with distances; the records given a DISTANCE must carry the
        // expected calls, and nothing but added fields may differ from the input.
        const testing::ProgramRun filled = runLog({"adif", "--antenna-azimuth", path});
        EXPECT_EQ(filled.status, 0) << filled.err;
        EXPECT_EQ(callsWithDistance(filled.out), param.calls);
        EXPECT_TRUE(testing::onlyFieldsAdded(input, filled.out)) << filled.out;
    }

    // The same file is then read as velmoro-map reads it, with messages sent to /dev/null; the
    // target labels must equal the calls velmoro-log saw, a home position must be found and no
    // problem flagged.
    std::FILE* log = std::fopen(path.c_str(), "rb");
    ASSERT_NE(log, nullptr);
    std::FILE* err = std::fopen("/dev/null", "w");
    Messages messages(err, "velmoro-map");
    LogStations stations;
    EXPECT_TRUE(readLogStations(log, messages, stations));
    std::fclose(log);
    std::fclose(err);
    std::vector<std::string> drawn;
    for (const map::MapTarget& target : stations.targets) {
        drawn.push_back(target.label.toStdString());
    }
    EXPECT_EQ(drawn, param.calls);
    EXPECT_TRUE(stations.home.has_value());
    EXPECT_FALSE(stations.problems);
}

// Each ADIF fixture is expected to give these two calls and each EDI fixture the other two, so one
// list serves every fixture of a kind.
const std::vector<std::string> ADIF_CALLS = {"G4XX", "F5XYZ"};
const std::vector<std::string> EDI_CALLS = {"DL0XX", "OK2BB"};

INSTANTIATE_TEST_SUITE_P(
    Fixtures, LogVariant,
    ::testing::Values(VariantCase{"byte_order_mark_header.adi", false, ADIF_CALLS},
                      VariantCase{"byte_order_mark_no_header.adi", false, ADIF_CALLS},
                      VariantCase{"blank_lines_no_header.adi", false, ADIF_CALLS},
                      VariantCase{"header_without_end.adi", false, ADIF_CALLS},
                      VariantCase{"header_starting_with_a_field.adi", false, ADIF_CALLS},
                      VariantCase{"bare_end_of_header.adi", false, ADIF_CALLS},
                      VariantCase{"empty_fields.adi", false, ADIF_CALLS},
                      VariantCase{"blanks_around_values.adi", false, ADIF_CALLS},
                      VariantCase{"carriage_returns.adi", false, ADIF_CALLS},
                      VariantCase{"byte_order_mark.edi", true, EDI_CALLS},
                      VariantCase{"sixteen_fields.edi", true, EDI_CALLS},
                      VariantCase{"fourteen_fields.edi", true, EDI_CALLS},
                      VariantCase{"blanks_around_values.edi", true, EDI_CALLS},
                      VariantCase{"carriage_returns.edi", true, EDI_CALLS},
                      // A logger's own block ([WinContest] with its Call= lines) before the log.
                      VariantCase{"logger_block_before.edi", true, EDI_CALLS},
                      // A log saved from a mail, its headers and blank lines before it.
                      VariantCase{"mail_headers.edi", true, EDI_CALLS},
                      // [REGITEST;1], as one web form writes the first section.
                      VariantCase{"misspelt_first_section.edi", true, EDI_CALLS},
                      // PCALL=, pwwlo= and section names in any case.
                      VariantCase{"capital_keys.edi", true, EDI_CALLS}),
    [](const auto& info) {
        // Dots become underscores because gtest parameter names may hold only letters, digits and
        // underscores.
        std::string name = info.param.fixture;
        for (char& c : name) {
            c = c == '.' ? '_' : c;
        }
        return name;
    });

/// One log of a contest written as a logger or a mail gives it: the check reads it with the other
/// station's, and their contact confirms.
struct LenientCase {
    const char* name;
    const char* written;  // in the log as the fixture has it
    const char* as;       // what stands there instead
};

class LenientLog : public ::testing::TestWithParam<LenientCase> {};

TEST_P(LenientLog, IsCheckedWithTheOthers) {
    const auto& param = GetParam();
    // The base is one station's 432 MHz log, with a single piece of it replaced by the lenient
    // form before the check.
    std::string log = contents(std::string(CONTEST_LOGS) + "/ok1bbb_432.edi");
    const std::size_t at = log.find(param.written);
    // The assert makes a fixture without that text fail rather than silently check the unaltered
    // log; only the first occurrence is replaced.
    ASSERT_NE(at, std::string::npos);
    log.replace(at, std::string_view(param.written).size(), param.as);

    // Each case gets its own folder, emptied first so that files left by an earlier run cannot be
    // read.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velmoro_lenient_" + std::string(param.name));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(std::string(CONTEST_LOGS) + "/ok1aaa_432.edi", folder / "a.edi");
    std::ofstream(folder / "b.edi", std::ios::binary) << log;
    const std::string out = (folder / "out").string();
    const std::string a = (folder / "a.edi").string();
    const std::string b = (folder / "b.edi").string();
    // Both logs are checked together, since a contact is confirmed only against the other
    // station's log holding the matching contact.
    const testing::ProgramRun run = runLog({"check", "--out", out, a, b});
    // The folder is removed before the expectations, so a failing check leaves nothing behind.
    std::filesystem::remove_all(folder);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The substring ends at the second newline, so only the first two lines of the report are
    // compared.
    EXPECT_EQ(run.out.substr(0, run.out.find("\n", run.out.find('\n') + 1)),
              "IARU Region 1 rules, period from the logs: 2026-07-04 17:00 to 2026-07-04 18:00 "
              "UTC\n432 MHz: 2 logs, 2 contacts: 2 confirmed");
}

INSTANTIATE_TEST_SUITE_P(
    Logs, LenientLog,
    ::testing::Values(LenientCase{"LoggerBlockBefore", "[REG1TEST;1]",
                                  "[WinContest]\nCall=OK1BBB\nCall=OK1BBB/P\n\n[REG1TEST;1]"},
                      LenientCase{
                          "MailHeadersBefore", "[REG1TEST;1]",
                          "From: OK1BBB <ok1bbb@example.org>\nSubject: log\n\n\n[REG1TEST;1]"},
                      LenientCase{"MisspeltFirstSection", "[REG1TEST;1]", "[REGITEST;1]"},
                      LenientCase{"CallKeyInCapitals", "PCall=", "PCALL="},
                      LenientCase{"BandKeyInSmallLetters", "PBand=", "pband="}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmoro::cli
