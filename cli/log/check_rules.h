// The rules velmoro-log check applies: a rules file's, or IARU Region 1's, with --minutes over
// their window.
#pragma once

#include <string>
#include <variant>

#include "cli/log/check_options.h"
#include "logs/contest_rules.h"

namespace velmoro::cli {

/// The rules of `--rules FILE`, or IARU Region 1's without it, their window replaced by
/// `--minutes` when given; or the message for a file that cannot be read or holds a mistake,
/// "contest.toml:12:5: unknown key 'windw_minutes'", ready for the terminal.
std::variant<check::ContestRules, std::string> checkRules(const CheckOptions& options);

}  // namespace velmoro::cli
