#include "geo/contest.h"

#include <algorithm>
#include <cmath>

#include "core/constants.h"

namespace velmoro {

namespace {

constexpr double KM_PER_DEGREE = 111.2;         // IARU Region 1 VHF/UHF contest rules
constexpr double HUNDREDTHS_PER_KM = 100;       // contest logs print two decimals
constexpr long LONGEST_HUNDREDTHS = 2'001'600;  // half a great circle, 180 degrees of arc
// Ten micrometres, in hundredths of a kilometre, added before the cut. The arc from the cosine
// comes out up to about 0.05 micrometres short of an exact distance (pairs on one meridian whose
// latitudes differ by a multiple of 1.25 degrees are whole kilometres, 139 a step), and the cut
// must not fall a hundredth low for that; ten micrometres is far below the hundredth (ten metres)
// that is cut.
constexpr double CUT_TOLERANCE_HUNDREDTHS = 1e-6;

}  // namespace

ContestScore contestScore(GridPosition from, GridPosition to) {
    // Spherical law of cosines between the centres, kept within acos's domain.
    const double cosine =
        std::sin(from.latitude * RADIANS_PER_DEGREE) * std::sin(to.latitude * RADIANS_PER_DEGREE) +
        std::cos(from.latitude * RADIANS_PER_DEGREE) * std::cos(to.latitude * RADIANS_PER_DEGREE) *
            std::cos((to.longitude - from.longitude) * RADIANS_PER_DEGREE);
    if (std::isnan(cosine)) {
        return {0, 0};
    }
    const double km = KM_PER_DEGREE * std::acos(std::clamp(cosine, -1.0, 1.0)) / RADIANS_PER_DEGREE;
    const double hundredths = std::floor(km * HUNDREDTHS_PER_KM + CUT_TOLERANCE_HUNDREDTHS);
    const long cut = std::clamp(static_cast<long>(hundredths), 0L, LONGEST_HUNDREDTHS);
    return {cut, cut / static_cast<long>(HUNDREDTHS_PER_KM) + 1};
}

}  // namespace velmoro
