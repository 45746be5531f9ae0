/*
 * Chooses the rules for check. These are the built-in IARU Region 1 rules, replaced wholesale by a
 * rules file when --rules is given. Failures to read or parse that file come back as
 * terminal-ready messages instead of rules.
 */
#include "cli/log/check_rules.h"

#include "cli/log/log_files.h"
#include "cli/output.h"
#include "logs/contest_rules_file.h"

namespace velmoro::cli {

std::variant<check::ContestRules, std::string> checkRules(const CheckOptions& options) {
    check::ContestRules rules = check::iaruRegion1Rules();
    if (options.rules) {
        const std::string& path = *options.rules;
        const auto read = readWholeFile(path);
        if (read.index() == 1) {
            return "cannot read the rules '" + escapedForTerminal(path) + "': " + std::get<1>(read);
        }
        auto fromFile = check::readContestRules(std::get<0>(read));
        if (const auto* problem = std::get_if<check::RulesFileProblem>(&fromFile)) {
            return escapedForTerminal(path) + ":" + std::to_string(problem->line) + ":" +
                   std::to_string(problem->column) + ": " + escapedForTerminal(problem->what);
        }
        rules = std::move(std::get<check::ContestRules>(fromFile));
    }
    // Applied after the file is read, so --minutes overrides any window the file sets.
    if (options.minutes) {
        rules.windowMinutes = *options.minutes;
    }
    return rules;
}

}  // namespace velmoro::cli
