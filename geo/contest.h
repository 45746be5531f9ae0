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
/// always agree. Either position not finite: zero km and zero points.
ContestScore contestScore(GridPosition from, GridPosition to);

}  // namespace velmoro
