/*
 * Tests the command-line readers against expected lists of strings. readAll walks an
 * ArgumentReader argument by argument and names what each one became, so a single list shows both
 * the classification and how many arguments a value consumed. readByTable builds an OptionReader
 * from TABLE with handlers that record into the same kind of list, then appends the problem, help
 * and version that reading left behind. The last test checks that the help text and the manual
 * page both come from TABLE.
 */
#include "cli/argument_reader.h"
#include "cli/option_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmoro::cli {
namespace {

/// What the reader made of each argument: "operand X", "stdin", "flag X", "value X=V",
/// "missing X", "optional X=V".
std::vector<std::string> readAll(
    std::vector<std::string_view> args,
    ArgumentReader::NegativeNumbers negative = ArgumentReader::NegativeNumbers::AreOptions) {
    std::vector<std::string> seen;
    ArgumentReader reader(args, negative);
    // Each branch must settle the current argument. A value option may also take the following
    // one, so it never comes round the loop on its own.
    while (reader.next()) {
        if (reader.isStandardInput()) {
            seen.push_back("stdin");
        } else if (reader.isOperand()) {
            seen.push_back("operand " + std::string(reader.current()));
        } else if (reader.is("--grid", "-g")) {
            seen.push_back("flag grid");
        } else if (const OptionValue home = reader.value("--home")) {
            seen.push_back(home.missing ? "missing home" : "value home=" + std::string(home.text));
        } else if (const OptionValue out = reader.value("-o")) {
            seen.push_back(out.missing ? "missing o" : "value o=" + std::string(out.text));
        } else if (const OptionValue moment = reader.optionalValue(
                       "--greyline", [](std::string_view next) { return next.starts_with('2'); })) {
            // When the predicate rejects the next argument, text stays empty and that argument
            // comes round as an operand of its own.
            seen.push_back("optional greyline=" + std::string(moment.text));
        } else {
            // Arguments that match no branch land here, including "-o=map.png" and, under
            // AreOptions, negative numbers.
            seen.push_back("unknown " + std::string(reader.current()));
        }
    }
    return seen;
}

using Seen = std::vector<std::string>;

TEST(ArgumentReader, ValuesFollowOrAttachToLongOptions) {
    EXPECT_EQ(readAll({"--home", "JN61FV", "IO91WM"}),
              (Seen{"value home=JN61FV", "operand IO91WM"}));
    EXPECT_EQ(readAll({"--home=JN61FV"}), (Seen{"value home=JN61FV"}));
    // An empty attached value counts as a value, not as missing.
    EXPECT_EQ(readAll({"--home="}), (Seen{"value home="}));
    // The next argument is the value whatever it looks like.
    EXPECT_EQ(readAll({"--home", "--grid"}), (Seen{"value home=--grid"}));
    EXPECT_EQ(readAll({"-o", "map.png"}), (Seen{"value o=map.png"}));
    // Only long options take '='; a name that merely starts the same is another option.
    EXPECT_EQ(readAll({"-o=map.png", "--homeland"}),
              (Seen{"unknown -o=map.png", "unknown --homeland"}));
}

TEST(ArgumentReader, MissingValueIsNotedOnTheOption) {
    EXPECT_EQ(readAll({"IO91WM", "--home"}), (Seen{"operand IO91WM", "missing home"}));
    EXPECT_EQ(readAll({"-o"}), (Seen{"missing o"}));
}

TEST(ArgumentReader, OptionalValueTakesOnlyWhatItAccepts) {
    EXPECT_EQ(readAll({"--greyline", "2026-12-21T16:00Z", "IO91WM"}),
              (Seen{"optional greyline=2026-12-21T16:00Z", "operand IO91WM"}));
    // "IO91WM" does not start with '2', so greyline gets no value and IO91WM stays an operand.
    EXPECT_EQ(readAll({"--greyline", "IO91WM"}), (Seen{"optional greyline=", "operand IO91WM"}));
    EXPECT_EQ(readAll({"--greyline"}), (Seen{"optional greyline="}));
    EXPECT_EQ(readAll({"--greyline=x"}), (Seen{"optional greyline=x"}));
}

TEST(ArgumentReader, DoubleDashEndsOptionsAndDashIsStandardInput) {
    // A "-" before "--" is standard input. After "--", every argument is an operand, including "-"
    // and a second "--".
    EXPECT_EQ(readAll({"-", "-g", "--", "--grid", "-", "--"}),
              (Seen{"stdin", "flag grid", "operand --grid", "operand -", "operand --"}));
    // An empty argument is still an operand, and no arguments give an empty list.
    EXPECT_EQ(readAll({""}), (Seen{"operand "}));
    EXPECT_EQ(readAll({}), Seen{});
}

TEST(ArgumentReader, NegativeNumbersAsTheProgramWants) {
    EXPECT_EQ(readAll({"-65.40", "-.5"}), (Seen{"unknown -65.40", "unknown -.5"}));
    // Under AreOperands, only number-shaped arguments become operands; "-x" is still unknown.
    EXPECT_EQ(readAll({"-65.40", "-.5", "-x"}, ArgumentReader::NegativeNumbers::AreOperands),
              (Seen{"operand -65.40", "operand -.5", "unknown -x"}));
}

// The fifth text of the -o row appears in its missing-value problem ("needs a value: a file"). The
// --quiet row has an empty help text and shows up nowhere in helpOptions.
constexpr OptionHelp TABLE[] = {
    {"--grid", "", "the fields", ""},
    {"-o, --output", "FILE", "the map", "", "a file"},
    {"--greyline", "[TIME]", "the night side", ""},
    {"--size", "PIXELS", "width\nand height", ""},
    {"--quiet", "", "", ""},  // taken, and shown nowhere
};

/// What the table reader made of the arguments, as in readAll, and the problem that ended it.
std::vector<std::string> readByTable(std::vector<std::string_view> args) {
    std::vector<std::string> seen;
    OptionReader reader({TABLE});
    // "draw" ends every unknown-option problem.
    reader.setCommand("draw");
    reader.onOperand([&](std::string_view operand, bool standardInput) {
        seen.push_back(standardInput ? "stdin" : "operand " + std::string(operand));
        return std::string();
    });
    // name is copied into each handler, so it outlives this call, while seen is shared by
    // reference. Returning an empty string means the value raised no problem.
    const auto record = [&](std::string name) {
        return [&seen, name](std::string_view value) {
            seen.push_back(name + "=" + std::string(value));
            return std::string();
        };
    };
    reader.on("--grid", record("grid"));
    // Registering "-o" also serves the table's "--output", as "--output=b.png" shows below.
    reader.on("-o", record("output"));
    reader.on("--quiet", record("quiet"));
    reader.on(
        "--greyline", [](std::string_view next) { return next.starts_with('2'); },
        record("greyline"));
    reader.on("--size", [&](std::string_view value) {
        return value == "0" ? std::string("--size takes pixels, not 0") : std::string();
    });
    // read returns the first problem, or an empty string when there is none.
    if (const std::string problem = reader.read(args); !problem.empty()) {
        seen.push_back("problem: " + problem);
    }
    if (reader.help()) {
        seen.push_back("help");
    }
    if (reader.version()) {
        seen.push_back("version");
    }
    return seen;
}

TEST(OptionReader, ReadsWhatTheTableNames) {
    EXPECT_EQ(readByTable({"--grid", "-o", "a.png", "--output=b.png", "-", "x", "--quiet"}),
              (Seen{"grid=", "output=a.png", "output=b.png", "stdin", "operand x", "quiet="}));
    EXPECT_EQ(readByTable({"--greyline", "x", "--greyline", "2026"}),
              (Seen{"greyline=", "operand x", "greyline=2026"}));
    // -h/--help and -V/--version anywhere, whether the table names them or not.
    EXPECT_EQ(readByTable({"x", "-V", "--grid", "--help"}),
              (Seen{"operand x", "grid=", "help", "version"}));
}

TEST(OptionReader, SaysWhatIsWrongOneWay) {
    EXPECT_EQ(readByTable({"--fast"}), (Seen{"problem: unknown option '--fast' for draw"}));
    // A flag takes no value; a name that merely starts the same is another option.
    EXPECT_EQ(readByTable({"--grid=yes"}), (Seen{"problem: unknown option '--grid=yes' for draw"}));
    EXPECT_EQ(readByTable({"--gridx"}), (Seen{"problem: unknown option '--gridx' for draw"}));
    EXPECT_EQ(readByTable({"-o"}), (Seen{"problem: -o needs a value: a file"}));
    EXPECT_EQ(readByTable({"--size"}), (Seen{"problem: --size needs a value"}));
    // The first problem ends the reading.
    EXPECT_EQ(readByTable({"--size", "0", "--fast"}),
              (Seen{"problem: --size takes pixels, not 0"}));
}

TEST(OptionTable, HelpAndManualPageFromTheSameText) {
    // Help text starts at column 19: "  --grid" is 8 wide and is padded with 11 spaces. A longer
    // name such as "  -o, --output FILE" (19 wide) gets two spaces instead, and a second help line
    // is indented 19.
    EXPECT_EQ(helpOptions(TABLE, 19),
              "  --grid           the fields\n"
              "  -o, --output FILE  the map\n"
              "  --greyline [TIME]  the night side\n"
              "  --size PIXELS    width\n"
              "                   and height\n");
    EXPECT_EQ(manualOptions(std::span(TABLE).first(2)),
              ".TP\n\\fB\\-\\-grid\\fR\nthe fields.\n"
              ".TP\n\\fB\\-o\\fR, \\fB\\-\\-output\\fR \\fIFILE\\fR\nthe map.\n");
    // A leading '.' gets "\&" and a backslash becomes "\e", while quotes pass through unchanged.
    EXPECT_EQ(roffText(".5 \\ 'x'"), "\\&.5 \\e 'x'");
}

}  // namespace
}  // namespace velmoro::cli
