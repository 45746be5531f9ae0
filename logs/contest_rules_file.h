// A contest's rules as a contest manager writes them: a small TOML file, every key documented in
// the README and the manual page. A key the file leaves out keeps its IARU Region 1 default.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "logs/contest_rules.h"

namespace velmoro::check {

/// What is wrong in a rules file and where: line and column from 1, of the key or value at fault
/// (of the table that lacks a key).
struct RulesFileProblem {
    long line = 0;
    long column = 0;
    std::string what;  ///< in plain words: "unknown key 'windw_minutes'"

    bool operator==(const RulesFileProblem&) const = default;
};

/// Reads the text of a rules file. Unknown keys, values of the wrong type or out of range,
/// a period that does not end after it starts, a category without patterns and such are
/// problems, never passed over: the first one found is given.
std::variant<ContestRules, RulesFileProblem> readContestRules(std::string_view text);

}  // namespace velmoro::check
