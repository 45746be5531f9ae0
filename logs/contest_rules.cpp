/*
 * Builds the default IARU Region 1 rules and answers three questions the check asks of any rules:
 * what a contact is worth, which rules band a log's PBand names, and which category a log's
 * section falls in. Bands match by spelling, with the PBand trimmed and case aside. Categories
 * match by glob patterns, with pattern and section both upper-cased and stripped of blanks and
 * tabs. The first category in the rules' order with a matching pattern wins, else the rules' other
 * category.
 */
#include "logs/contest_rules.h"

#include "geo/large_square.h"
#include "logs/edi.h"
#include "logs/log_text.h"

namespace velmoro::check {

namespace {

// Distances arrive in hundredths of a km, so 12345 stands for 123.45 km.
constexpr long HUNDREDTHS_PER_KM = 100;

/// The text in upper case with every blank and tab left out: "Single Op" is "SINGLEOP".
std::string comparable(std::string_view text) {
    std::string result;
    for (const char c : text) {
        if (c != ' ' && c != '\t') {
            result.push_back(logtext::upper(c));
        }
    }
    return result;
}

/// Whether the whole text matches the glob pattern: * any run of characters, ? one character.
bool globMatches(std::string_view pattern, std::string_view text) {
    std::size_t p = 0;
    std::size_t t = 0;
    // Where the last * was and the text position it now stands for, to try it one longer.
    std::size_t star = std::string_view::npos;
    std::size_t starText = 0;
    // A greedy match with one point to go back to: on a mismatch the last * swallows one more text
    // character and matching resumes after it. For "SO*" against "SOLP", S and O match, the * is
    // noted at text position 2, the pattern is then used up, and the * takes L and then P.
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            starText = t;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    // Stars left at the pattern's end match an empty rest, so "MULTI*" matches "MULTI".
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

}  // namespace

ContestRules iaruRegion1Rules() {
    ContestRules rules;
    rules.points.kind = PointsRule::Kind::KmCommenced;
    // The ways logs write the two sections: "SO", "SINGLE-OP", "Single Operator", "SOLP", ...
    rules.categories = {
        {"single operator", {"S", "SO*", "SINGLE*"}},
        {"multi operator", {"M", "MO*", "MULTI*"}},
    };
    rules.otherCategory = "other";
    return rules;
}

long contactPoints(const PointsRule& rule, long hundredthsKm, std::string_view ownLocator,
                   std::string_view receivedLocator) {
    // A fixed rule returns base before the distance and locator tests below, so it needs neither.
    if (rule.kind == PointsRule::Kind::Fixed) {
        return rule.base;
    }
    // Every other kind needs a distance of zero or more and two contest locators; otherwise the
    // contact scores 0.
    if (hundredthsKm < 0 || !edi::contestLocator(ownLocator) ||
        !edi::contestLocator(receivedLocator)) {
        return 0;
    }
    switch (rule.kind) {
        case PointsRule::Kind::KmCommenced:
            // One point per kilometre commenced: 12345 hundredths gives 123 + 1 = 124 points, 0 to
            // 99 give 1, and exactly 10000 (100 km) gives 101.
            return hundredthsKm / HUNDREDTHS_PER_KM + 1;
        case PointsRule::Kind::DistanceClasses:
            // Bounds are inclusive and the first not passed wins. With classes of 50 km for 2
            // points and 200 km for 5, 5000 hundredths earns 2 and 5001 earns 5.
            for (const PointsRule::DistanceClass& distanceClass : rule.classes) {
                if (hundredthsKm <= distanceClass.upToKm * HUNDREDTHS_PER_KM) {
                    return distanceClass.points;
                }
            }
            // Beyond the last bound the last class's points hold; with no classes at all the
            // contact scores 0.
            return rule.classes.empty() ? 0 : rule.classes.back().points;
        case PointsRule::Kind::LargeSquareRings: {
            const auto own = largeSquareOf(ownLocator);
            const auto received = largeSquareOf(receivedLocator);
            return rule.base + rule.perRing * largeSquareRing(*own, *received);
        }
        case PointsRule::Kind::Fixed:
            break;
    }
    return 0;
}

const RulesBand* bandOf(const ContestRules& rules, std::string_view pband) {
    for (const RulesBand& band : rules.bands) {
        for (const std::string& spelling : band.spellings) {
            // The first band in the rules' order with a matching spelling is returned, so a
            // spelling shared by two bands goes to the earlier one.
            if (logtext::sameText(spelling, logtext::trimmed(pband))) {
                return &band;
            }
        }
    }
    return nullptr;
}

std::string_view categoryOf(const ContestRules& rules, std::string_view section) {
    const std::string text = comparable(section);
    for (const Category& category : rules.categories) {
        for (const std::string& pattern : category.patterns) {
            // The pattern is made comparable too, so "SINGLE*" matches the section "Single Op" as
            // "SINGLEOP".
            if (globMatches(comparable(pattern), text)) {
                return category.name;
            }
        }
    }
    return rules.otherCategory;
}

}  // namespace velmoro::check
