/*
 * Tests how checkRules chooses a contest's time window and how it reports a mistake in a rules
 * file. RulesFile writes a TOML file into the test temporary directory and deletes it on
 * destruction. windowOf turns checkRules' variant result into a window in minutes; when the result
 * is an error string, it records a failure and yields 0. The first test shows the precedence:
 * minutes given as an option, then the rules file, then the default of 10.
 */
#include "cli/log/check_rules.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <variant>

namespace velmoro::cli {
namespace {

/// A rules file for one test, removed after it.
class RulesFile {
public:
    // The file name carries the running test's name, so each test writes its own file rather than
    // one another's.
    explicit RulesFile(const std::string& text)
        : path_(testing::TempDir() + "check_rules_" +
                testing::UnitTest::GetInstance()->current_test_info()->name() + ".toml") {
        // The unnamed stream is flushed and closed at the end of this statement, before checkRules
        // can read the file.
        std::ofstream(path_) << text;
    }
    ~RulesFile() { std::remove(path_.c_str()); }
    // Copying is deleted because two copies would both remove the same path.
    RulesFile(const RulesFile&) = delete;
    RulesFile& operator=(const RulesFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

long windowOf(const CheckOptions& options) {
    const auto rules = checkRules(options);
    // checkRules yields either an error message or ContestRules; returning 0 after the failure
    // keeps the caller's comparison from passing by chance.
    if (const auto* message = std::get_if<std::string>(&rules)) {
        ADD_FAILURE() << *message;
        return 0;
    }
    return std::get<check::ContestRules>(rules).windowMinutes;
}

// Traced: no rules and no minutes give the default 10; the file's 5 replaces it; minutes of 20 win
// over the file and stay 20 once the file is dropped.
TEST(CheckRules, MinutesOverTheRulesWindow) {
    const RulesFile file("window_minutes = 5\n");
    CheckOptions options;
    EXPECT_EQ(windowOf(options), 10);  // IARU Region 1's
    options.rules = file.path();
    EXPECT_EQ(windowOf(options), 5);
    options.minutes = 20;
    EXPECT_EQ(windowOf(options), 20);
    options.rules.reset();
    EXPECT_EQ(windowOf(options), 20);
}

TEST(CheckRules, MistakeNamedByFileLineAndColumn) {
    const RulesFile file("name = \"x\"\n\n[costs]\n uniques = true\n");
    CheckOptions options;
    options.rules = file.path();
    options.minutes = 20;
    const auto rules = checkRules(options);
    ASSERT_TRUE(std::holds_alternative<std::string>(rules));
    // 4:2 points at line four, ' uniques = true', where the key starts after one leading blank.
    EXPECT_EQ(std::get<std::string>(rules), file.path() + ":4:2: unknown key 'uniques' in [costs]");
}

}  // namespace
}  // namespace velmoro::cli
