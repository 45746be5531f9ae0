// A rules file from arbitrary bytes: never a crash, and rules read from it always hold what the
// check relies on (a window of 1 to 1440 minutes, periods that end after they start, rising
// distance classes, categories with patterns); the rules then score and sort without a crash.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "fuzz_text.h"
#include "logs/contest_rules.h"
#include "logs/contest_rules_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmoro;
    const std::string_view text = fuzz::bytesOf(data, size);
    const auto read = check::readContestRules(text);
    if (const auto* problem = std::get_if<check::RulesFileProblem>(&read)) {
        if (problem->what.empty() || problem->line < 1 || problem->column < 1) {
            std::abort();
        }
        return 0;
    }
    const check::ContestRules& rules = std::get<check::ContestRules>(read);
    if (!rules.fromFile || rules.windowMinutes < 1 || rules.windowMinutes > 24 * 60 ||
        rules.otherCategory.empty()) {
        std::abort();
    }
    for (const check::Period& period : rules.periods) {
        if (period.to <= period.from) {
            std::abort();
        }
    }
    for (std::size_t i = 1; i < rules.points.classes.size(); ++i) {
        if (rules.points.classes[i].upToKm <= rules.points.classes[i - 1].upToKm) {
            std::abort();
        }
    }
    for (const check::Category& category : rules.categories) {
        if (category.name.empty() || category.patterns.empty()) {
            std::abort();
        }
    }
    for (const check::RulesBand& band : rules.bands) {
        if (band.spellings.empty() || band.multiplier < 1 ||
            check::bandOf(rules, band.key) != &band) {
            std::abort();
        }
    }
    constexpr long LONGEST_HUNDREDTHS = 2'001'600;  // half a great circle by the contest rule
    for (const long hundredths : {0L, 9'999L, 10'000L, LONGEST_HUNDREDTHS}) {
        if (check::contactPoints(rules.points, hundredths, "JO70FD", "RR99XX") < 0) {
            std::abort();
        }
    }
    (void)check::categoryOf(rules, text.substr(0, 64));
    return 0;
}
