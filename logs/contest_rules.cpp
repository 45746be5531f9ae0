#include "logs/contest_rules.h"

#include "logs/log_text.h"

namespace velmoro::check {

ContestRules iaruRegion1Rules() {
    return ContestRules{};
}

long contactPoints(const PointsRule& rule, long hundredthsKm, std::string_view ownLocator,
                   std::string_view receivedLocator) {
    constexpr long HUNDREDTHS_PER_KM = 100;
    (void)ownLocator;
    (void)receivedLocator;
    switch (rule.kind) {
        case PointsRule::Kind::KmCommenced:
        case PointsRule::Kind::DistanceClasses:
        case PointsRule::Kind::LargeSquareRings:
            return hundredthsKm / HUNDREDTHS_PER_KM + 1;
        case PointsRule::Kind::Fixed:
            return rule.base;
    }
    return 0;
}

const RulesBand* bandOf(const ContestRules& rules, std::string_view pband) {
    for (const RulesBand& band : rules.bands) {
        for (const std::string& spelling : band.spellings) {
            if (logtext::sameText(spelling, logtext::trimmed(pband))) {
                return &band;
            }
        }
    }
    return nullptr;
}

std::string_view categoryOf(const ContestRules& rules, std::string_view section) {
    (void)section;
    return rules.otherCategory;
}

}  // namespace velmoro::check
