// The units a person may read distances in. Every figure is computed in kilometres; a face
// converts only what it shows.
#pragma once

namespace velmoro {

enum class DistanceUnit { Kilometre, StatuteMile, NauticalMile };

inline constexpr double KM_PER_STATUTE_MILE =
    1.609344;  ///< the international mile, exact by definition
inline constexpr double KM_PER_NAUTICAL_MILE = 1.852;  ///< the international nautical mile, exact

/// Kilometres in one `unit`: 1 for kilometres.
constexpr double kilometresPer(DistanceUnit unit) {
    switch (unit) {
        case DistanceUnit::StatuteMile:
            return KM_PER_STATUTE_MILE;
        case DistanceUnit::NauticalMile:
            return KM_PER_NAUTICAL_MILE;
        case DistanceUnit::Kilometre:
            break;
    }
    return 1;
}

/// A distance in kilometres expressed in `unit`; exactly `km` for kilometres.
constexpr double inUnit(double km, DistanceUnit unit) {
    return km / kilometresPer(unit);
}

}  // namespace velmoro
