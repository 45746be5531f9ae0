#include "cli/argument_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmoro::cli {
namespace {

/// What the reader made of each argument: "operand X", "stdin", "flag X", "value X=V",
/// "missing X", "optional X=V".
std::vector<std::string> readAll(std::vector<std::string_view> args,
                                 ArgumentReader::NegativeNumbers negative =
                                     ArgumentReader::NegativeNumbers::AreOptions) {
    std::vector<std::string> seen;
    ArgumentReader reader(args, negative);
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
            seen.push_back("optional greyline=" + std::string(moment.text));
        } else {
            seen.push_back("unknown " + std::string(reader.current()));
        }
    }
    return seen;
}

using Seen = std::vector<std::string>;

TEST(ArgumentReader, ValuesFollowOrAttachToLongOptions) {
    EXPECT_EQ(readAll({"--home", "JN61FV", "IO91WM"}), (Seen{"value home=JN61FV", "operand IO91WM"}));
    EXPECT_EQ(readAll({"--home=JN61FV"}), (Seen{"value home=JN61FV"}));
    EXPECT_EQ(readAll({"--home="}), (Seen{"value home="}));
    // The next argument is the value whatever it looks like.
    EXPECT_EQ(readAll({"--home", "--grid"}), (Seen{"value home=--grid"}));
    EXPECT_EQ(readAll({"-o", "map.png"}), (Seen{"value o=map.png"}));
    // Only long options take '='; a name that merely starts the same is another option.
    EXPECT_EQ(readAll({"-o=map.png", "--homeland"}), (Seen{"unknown -o=map.png", "unknown --homeland"}));
}

TEST(ArgumentReader, MissingValueIsNotedOnTheOption) {
    EXPECT_EQ(readAll({"IO91WM", "--home"}), (Seen{"operand IO91WM", "missing home"}));
    EXPECT_EQ(readAll({"-o"}), (Seen{"missing o"}));
}

TEST(ArgumentReader, OptionalValueTakesOnlyWhatItAccepts) {
    EXPECT_EQ(readAll({"--greyline", "2026-12-21T16:00Z", "IO91WM"}),
              (Seen{"optional greyline=2026-12-21T16:00Z", "operand IO91WM"}));
    EXPECT_EQ(readAll({"--greyline", "IO91WM"}), (Seen{"optional greyline=", "operand IO91WM"}));
    EXPECT_EQ(readAll({"--greyline"}), (Seen{"optional greyline="}));
    EXPECT_EQ(readAll({"--greyline=x"}), (Seen{"optional greyline=x"}));
}

TEST(ArgumentReader, DoubleDashEndsOptionsAndDashIsStandardInput) {
    EXPECT_EQ(readAll({"-", "-g", "--", "--grid", "-", "--"}),
              (Seen{"stdin", "flag grid", "operand --grid", "operand -", "operand --"}));
    EXPECT_EQ(readAll({""}), (Seen{"operand "}));
    EXPECT_EQ(readAll({}), Seen{});
}

TEST(ArgumentReader, NegativeNumbersAsTheProgramWants) {
    EXPECT_EQ(readAll({"-65.40", "-.5"}), (Seen{"unknown -65.40", "unknown -.5"}));
    EXPECT_EQ(readAll({"-65.40", "-.5", "-x"}, ArgumentReader::NegativeNumbers::AreOperands),
              (Seen{"operand -65.40", "operand -.5", "unknown -x"}));
}

}  // namespace
}  // namespace velmoro::cli
