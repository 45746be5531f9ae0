// The distance and points of a VHF/UHF contest contact by the IARU Region 1 rule.
#pragma once

#include "geo/grid.h"

namespace velmoro {

/// A contact's contest distance, cut (never rounded) to hundredths of a kilometre, and its points.
struct ContestScore {
    long hundredthsKm;  ///< 4317 for 43.17 km
    long points;        ///< whole kilometres of the cut distance, plus one
};

/// The IARU Region 1 contest score between two locator centres: the great-circle distance on a
/// sphere at 111.2 km per degree of arc, and one point for every kilometre commenced, so the same
/// square scores 0.00 km and 1 point. The points follow from the distance as printed, so the two
/// always agree. The cut cannot fall below the exact distance by rounding error: a whole number
/// of hundredths, such as 556.00 km for 5 degrees of arc, scores as such. Either position not
/// finite: zero km and zero points.
ContestScore contestScore(GridPosition from, GridPosition to);

}  // namespace velmoro
