/*
 * Works out DISTANCE and, when asked, ANT_AZ for one ADIF record and writes them into its bytes.
 * planDistance measures between the two positions and walks the fields once. For the first
 * DISTANCE and the first ANT_AZ, it decides whether to write over, keep or add. writeRecord copies
 * the bytes around the chosen fields, changing only their length and data, and adds missing ones
 * before the end tag. The plan's indexes point into the Unit given, so both calls need the same
 * Unit and its own bytes.
 */
#include "logs/adif_distance.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "geo/geodesic.h"

namespace velmoro::adif {

namespace {

constexpr std::string_view DISTANCE = "DISTANCE";
constexpr std::string_view ANTENNA_AZIMUTH = "ANT_AZ";
constexpr int DISTANCE_DECIMALS = 1;  // ADIF's DISTANCE is kilometres; a tenth is 100 m
constexpr double HALF_TURN_DEG = 180;
constexpr double FULL_TURN_DEG = 360;

// to_chars rounds to the decimals asked: 1234.56 with one decimal appends "1234.6".
void appendNumber(std::string& out, double value, int decimals) {
    char digits[400];  // the up to 309 digits of the largest double, and decimals
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value,
                                     std::chars_format::fixed, decimals)
                           .ptr);
}

/// Whether a DISTANCE value that is not blank is a distance: kilometres, digits with decimals or
/// without, blanks around them allowed.
bool isDistance(std::string_view data) {
    // Only called for data isBlank rejected, so first is a real index.
    const std::size_t first = data.find_first_not_of(" \t");
    const std::string_view number = data.substr(first, data.find_last_not_of(" \t") + 1 - first);
    const std::size_t point = number.find('.');
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // A point needs a digit beside it: "12.5", ".5" and "12." pass; ".", "-3", "1e3" and "1.2.3"
    // fail.
    return number.size() > (point == std::string_view::npos ? 0u : 1u) &&
           digits(number.substr(0, point)) &&
           (point == std::string_view::npos || digits(number.substr(point + 1)));
}

/// A field written over with new data: its specifier byte for byte as it was (name, case, type,
/// even an empty type after a second ':') but for the length.
void appendRewritten(std::string& out, std::string_view bytes, const Field& old,
                     std::string_view data) {
    // Rewriting "<distance:4:N>12.3" with "1234.5" skips the digits after "<distance:" and copies
    // ":N>" from lengthEnd through close, giving "<distance:6:N>1234.5".
    const std::size_t lengthStart = old.start + 1 + old.name.size() + 1;  // past "<NAME:"
    const std::size_t close = old.end - old.data.size() - 1;              // its '>'
    std::size_t lengthEnd = lengthStart;
    while (lengthEnd < close && bytes[lengthEnd] >= '0' && bytes[lengthEnd] <= '9') {
        ++lengthEnd;
    }
    out += bytes.substr(old.start, lengthStart - old.start);
    out += std::to_string(data.size());
    out += bytes.substr(lengthEnd, close + 1 - lengthEnd);
    out += data;
}

}  // namespace

DistancePlan planDistance(const Unit& record, const DistanceOptions& options) {
    DistancePlan plan;
    const Contact contact = readContact(record, options.home);
    plan.note = contact.note;
    if (!contact.own || !contact.other) {
        plan.problem = contact.problem;
        return plan;
    }
    const Geodesic geodesic = wgs84Geodesic(*contact.own, *contact.other);
    // Rounded before the half turn and reduced modulo 360: 359.6 gives 360 then 0, and a long path
    // from 200 gives 380 then 20.
    double azimuth = std::round(geodesic.azimuthDeg);
    if (contact.longPath) {
        plan.distanceKm = longPathKm(*contact.own, *contact.other);
        azimuth += HALF_TURN_DEG;
    } else {
        plan.distanceKm = geodesic.km;
    }
    azimuth = std::fmod(azimuth, FULL_TURN_DEG);

    plan.outcome = DistancePlan::Outcome::Written;
    std::optional<std::size_t> azimuthField;
    bool distanceSeen = false;
    for (std::size_t i = 0; i < record.fields.size(); ++i) {
        const Field& field = record.fields[i];
        // Later DISTANCE or ANT_AZ fields are copied out untouched.
        if (!distanceSeen && sameName(field.name, DISTANCE)) {
            distanceSeen = true;
            if (options.recompute || isBlank(field.data)) {
                plan.replaceField = i;
            } else {
                // Data that is no number is still kept; only the note, joined with "; " to any
                // earlier one, says so.
                plan.outcome = DistancePlan::Outcome::Kept;
                if (!isDistance(field.data)) {
                    plan.note += plan.note.empty() ? "" : "; ";
                    plan.note +=
                        "DISTANCE '" + std::string(field.data) + "' is not a distance; kept";
                }
            }
        } else if (!azimuthField && sameName(field.name, ANTENNA_AZIMUTH)) {
            azimuthField = i;
        }
    }
    // Planned whether DISTANCE was written or kept; a blank ANT_AZ is written over by index, else
    // one is added.
    if (options.antennaAzimuth && (!azimuthField || isBlank(record.fields[*azimuthField].data))) {
        plan.antennaAzimuthDeg = static_cast<int>(azimuth);
        plan.replaceAzimuthField = azimuthField;
    }
    return plan;
}

void writeRecord(std::string_view bytes, const Unit& record, const DistancePlan& plan,
                 std::string& out) {
    // With no end tag there is no place to add fields, so such a record goes out byte for byte.
    if (plan.outcome == DistancePlan::Outcome::NotMeasurable || !record.endTag) {
        out += bytes;
        return;
    }
    std::string distance;
    appendNumber(distance, plan.distanceKm, DISTANCE_DECIMALS);
    const std::string azimuth =
        plan.antennaAzimuthDeg ? std::to_string(*plan.antennaAzimuthDeg) : std::string();
    // The fields written over in place, in the order they stand.
    struct Replacement {
        std::size_t field;
        std::string_view data;
    };
    Replacement replacements[2];
    std::size_t count = 0;
    if (plan.replaceField) {
        replacements[count++] = {*plan.replaceField, distance};
    }
    if (plan.antennaAzimuthDeg && plan.replaceAzimuthField) {
        replacements[count++] = {*plan.replaceAzimuthField, azimuth};
    }
    // Sorted by index, e.g. ANT_AZ at 1 before DISTANCE at 4, so the copy walks the bytes forward
    // once.
    if (count == 2 && replacements[0].field > replacements[1].field) {
        std::swap(replacements[0], replacements[1]);
    }
    std::size_t copied = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Field& old = record.fields[replacements[i].field];
        out += bytes.substr(copied, old.start - copied);
        appendRewritten(out, bytes, old, replacements[i].data);
        // The old field, start to end, is skipped; copied marks how far the bytes are out.
        copied = old.end;
    }
    out += bytes.substr(copied, *record.endTag - copied);
    // A kept DISTANCE has no replaceField yet must not be added, hence the outcome check.
    if (plan.outcome == DistancePlan::Outcome::Written && !plan.replaceField) {
        appendField(out, DISTANCE, distance);
    }
    if (plan.antennaAzimuthDeg && !plan.replaceAzimuthField) {
        appendField(out, ANTENNA_AZIMUTH, azimuth);
    }
    out += bytes.substr(*record.endTag);
}

}  // namespace velmoro::adif
