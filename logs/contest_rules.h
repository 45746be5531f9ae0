// The rules of one contest, as the check scores it: when it runs, its bands, what a contact is
// worth, what multiplies the points, who competes with whom, and what each outcome costs.
// Without a rules file the check uses IARU Region 1 VHF rules over the period the logs show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmoro::check {

/// A stretch of the contest in minutes since 2000-01-01 00:00 UTC, as the check counts time:
/// from `from` included to `to` excluded (14:00 to 14:00 holds 13:59, not 14:00).
struct Period {
    long from = 0;
    long to = 0;

    bool holds(long minute) const { return minute >= from && minute < to; }
    bool operator==(const Period&) const = default;
};

/// How far apart two logs' times may be for one contact: 10 minutes unless the rules or the
/// command line say otherwise. 0 would ask two stations' clocks to agree to the minute; beyond a
/// day a wider window matches nothing more in a contest.
inline constexpr long DEFAULT_WINDOW_MINUTES = 10;
inline constexpr long LEAST_WINDOW_MINUTES = 1;
inline constexpr long MOST_WINDOW_MINUTES = 24 * 60;

/// One band of the contest.
struct RulesBand {
    std::string key;                     ///< as the reports name it: "144 MHz"
    std::vector<std::string> spellings;  ///< PBand texts that mean it, compared case aside
    long multiplier = 1;                 ///< the band's weight in the total
};

/// What a contact is worth, from its contest distance or the two locators.
struct PointsRule {
    enum class Kind {
        KmCommenced,       ///< IARU: one point per kilometre commenced
        DistanceClasses,   ///< the points of the first class whose upper bound is not passed
        LargeSquareRings,  ///< `base` in one's own large square, `perRing` more for each ring out
        Fixed,             ///< `base`; the check scores it for contacts with two valid locators
    };
    /// Contacts up to `upToKm` km (included) earn `points`.
    struct DistanceClass {
        long upToKm = 0;
        long points = 0;
    };
    Kind kind = Kind::KmCommenced;
    std::vector<DistanceClass> classes;  ///< by upToKm, ascending; past the last: the last's points
    long base = 0;
    long perRing = 0;
};

/// What the points are multiplied by.
struct MultiplierRule {
    bool largeSquares = false;  ///< the large squares (JN79) worked, counted per band
    bool bandWeight = false;    ///< the band's multiplier
};

/// A category of the ranking and the PSect texts that put a log in it.
struct Category {
    std::string name;
    std::vector<std::string> patterns;  ///< glob patterns (* and ?), case and blanks aside
};

/// What an outcome costs beyond losing the contact's points, in points of that contact.
struct OutcomeCosts {
    long notInLogPenalty = 0;    ///< 1: a not-in-log costs its points once more
    long bustedCallPenalty = 0;  ///< the same for a busted call
    bool uniquesCount = false;   ///< a unique call keeps its points
};

struct ContestRules {
    std::string name;              ///< empty: the title comes from the logs
    std::vector<Period> periods;   ///< empty: the period the logs' contacts show
    std::vector<RulesBand> bands;  ///< empty: every band the band reader knows, multiplier 1
    PointsRule points;
    MultiplierRule multipliers;
    std::vector<Category> categories;     ///< tried in order; the first that matches takes the log
    std::string otherCategory = "other";  ///< for a log whose PSect matches no category
    OutcomeCosts costs;
    long windowMinutes = DEFAULT_WINDOW_MINUTES;  ///< LEAST_ to MOST_WINDOW_MINUTES
    bool fromFile = false;                        ///< false: the IARU Region 1 defaults
};

/// IARU Region 1 VHF contest rules: km commenced, no multiplier, single and multi operator
/// categories, a window of 10 minutes, the period from the logs.
ContestRules iaruRegion1Rules();

/// A contact's points by the rule, from its contest distance (hundredths of a km, as
/// contestScore cuts it) and the two six-character locators; 0 when the rule needs what is
/// missing or invalid.
long contactPoints(const PointsRule& rule, long hundredthsKm, std::string_view ownLocator,
                   std::string_view receivedLocator);

/// The band of the rules a PBand text names, or null when the rules hold no such band.
const RulesBand* bandOf(const ContestRules& rules, std::string_view pband);

/// The category whose patterns match the section first, or the rules' other category.
std::string_view categoryOf(const ContestRules& rules, std::string_view section);

}  // namespace velmoro::check
