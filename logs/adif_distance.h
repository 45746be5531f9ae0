// Filling the DISTANCE of an ADIF record, and its ANT_AZ where asked: what to write, and writing
// it into the record's bytes with every other byte kept.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "logs/adif.h"

namespace velmoro::adif {

struct DistanceOptions {
    std::optional<GridPosition> home;  ///< the own station where a record names none
    bool recompute = false;            ///< replace an existing DISTANCE
    bool antennaAzimuth = false;       ///< also write ANT_AZ where it is missing
};

/// What becomes of one record.
struct DistancePlan {
    enum class Outcome { Written, Kept, NotMeasurable };
    Outcome outcome = Outcome::NotMeasurable;
    std::string problem;                      ///< why it cannot be measured
    std::string note;                         ///< what was measured otherwise than written, or a
                                              ///< kept DISTANCE that is no distance
    double distanceKm = 0;                    ///< to write, when Written
    std::optional<std::size_t> replaceField;  ///< the DISTANCE field written over, by index
    std::optional<int> antennaAzimuthDeg;     ///< ANT_AZ to write, 0 to 359
    std::optional<std::size_t> replaceAzimuthField;  ///< an empty ANT_AZ written over, by index
};

/// The plan for a record: DISTANCE is the geodesic on the WGS84 ellipsoid, or with ANT_PATH L the
/// long way round the great circle on the sphere of mean radius; ANT_AZ the initial bearing, or
/// the opposite one for the long path. An existing DISTANCE is kept unless `recompute`, with a
/// note when it is not a number of kilometres; an empty or blank DISTANCE or ANT_AZ counts as
/// missing and is written over.
DistancePlan planDistance(const Unit& record, const DistanceOptions& options);

/// Appends the record's bytes to `out` with the plan carried out: DISTANCE and ANT_AZ written over
/// in place, or added just before <EOR> as <DISTANCE:N>KM.K and <ANT_AZ:N>AZ.
void writeRecord(std::string_view bytes, const Unit& record, const DistancePlan& plan,
                 std::string& out);

}  // namespace velmoro::adif
