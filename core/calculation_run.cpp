/*
 * Turns two locator texts into the figures a run shows and writes them into the window's fields.
 * runFigures validates, decodes and measures. The formatting functions make the texts, and
 * wholeDistance and longPath rescale the same arc into a chosen unit. runCalculation ties these to
 * a FieldInterface in a fixed order that ends with the needle refresh.
 */
#include "core/calculation_run.h"

#include <charconv>
#include <cmath>

namespace velmoro {

namespace {

constexpr int COORDINATE_DIGITS = 15;  // every digit a double carries reliably
constexpr double HALF_TURN_DEG = 180;  // the long path leaves the other way
constexpr double FULL_TURN_DEG = 360;  // bearings stay below a full turn

}  // namespace

Text formatStrNumber(double wholeNumber) {
    if (!std::isfinite(wholeNumber)) {
        return Text(INVALID_RESULT);
    }
    char shown[400];  // a sign and the up to 309 digits of the largest double
    // -0.0 is not below zero, so it prints as " 0". Precision 0 prints no fraction digits, so 476
    // gives " 476" and -3 gives "-3".
    shown[0] = wholeNumber < 0 ? '-' : ' ';
    const auto end = std::to_chars(shown + 1, shown + sizeof shown, std::fabs(wholeNumber),
                                   std::chars_format::fixed, 0)
                         .ptr;
    return Text(shown, end);
}

Text coordinateText(double degrees) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, degrees,
                                   std::chars_format::general, COORDINATE_DIGITS)
                         .ptr;
    return Text(digits, end);
}

std::pair<Text, Text> resultTexts(const PathResult& path) {
    if (!std::isfinite(path.azimuthDeg) || !std::isfinite(path.distanceKm)) {
        return {Text(INVALID_RESULT), Text(INVALID_RESULT)};
    }
    return {formatStrNumber(path.azimuthDeg), formatStrNumber(path.distanceKm)};
}

RunFigures runFigures(std::u32string_view locator1, std::u32string_view locator2) {
    const LocatorView normalised1(locator1);
    const LocatorView normalised2(locator2);
    RunFigures figures;
    figures.problem1 = findLocatorProblem(normalised1);
    figures.problem2 = findLocatorProblem(normalised2);
    figures.station1 = decodeLocator(normalised1);
    figures.station2 = decodeLocator(normalised2);
    // Both locators are decoded even when invalid, so the hidden coordinate fields can still be
    // filled. The path stays zero unless both are valid.
    if (figures.valid()) {
        figures.path = computePath(figures.station1.latitude, figures.station1.longitude,
                                   figures.station2.latitude, figures.station2.longitude);
        figures.equalTexts = locator1 == locator2;
        figures.shownAzimuthDeg = figures.equalTexts ? 0 : figures.path.azimuthDeg;
    }
    return figures;
}

namespace {

/// Whole units of an arc of the window's sphere, rounded half up as the window rounds its km.
double wholeUnitsOfArc(double centralAngle, DistanceUnit unit) {
    // floor(x + 0.5) rounds half up: 2.5 units gives 3 and 2.49 gives 2.
    return std::floor(inUnit(EARTH_RADIUS_KM * centralAngle, unit) + 0.5);
}

}  // namespace

double wholeDistance(const RunFigures& figures, DistanceUnit unit) {
    return wholeUnitsOfArc(figures.path.d, unit);
}

LongPath longPath(const RunFigures& figures, DistanceUnit unit) {
    // The long path's arc is a full turn less the short arc, taken on the same sphere.
    const double rest = 2 * PI_APPROX - figures.path.d;
    // The shown bearing lies in 0 to 360, so one subtraction takes the sum below a full turn.
    double opposite = figures.shownAzimuthDeg + HALF_TURN_DEG;
    // A shown bearing of 200 becomes 380 and then 20. For equal texts, 0 gives 180.
    if (opposite >= FULL_TURN_DEG) {
        opposite -= FULL_TURN_DEG;
    }
    return {wholeUnitsOfArc(rest, unit), opposite};
}

void runCalculation(FieldInterface& fields) {
    if (fields.readText(Field::Text5) == INITIAL_TEXT) {
        return;
    }

    const Text locator1 = fields.readText(Field::Text3);
    // The notice does not stop the run: the figures below are still computed from the same text.
    if (LocatorView(locator1).size() > LOCATOR_LENGTH) {
        fields.showNotice(Text(LOCATOR1_TOO_LONG_NOTICE));
    }
    const Text locator2 = fields.readText(Field::Text5);
    const RunFigures figures = runFigures(locator1, locator2);

    if (!figures.valid()) {
        fields.writeText(Field::Text3, Text());
        fields.writeText(Field::Text5, Text());
        fields.writeText(Field::Text6, Text(INVALID_RESULT));
    }

    // Coordinates are written whether or not the input is valid. The longitudes go in with their
    // sign flipped.
    fields.writeText(Field::Text7, coordinateText(figures.station1.latitude));
    fields.writeText(Field::Text2, coordinateText(-figures.station1.longitude));
    fields.writeText(Field::Text4, coordinateText(figures.station2.latitude));
    fields.writeText(Field::Text8, coordinateText(-figures.station2.longitude));

    if (figures.valid()) {
        auto [azimuth, distance] = resultTexts(figures.path);
        fields.writeText(Field::Text1, azimuth);
        fields.writeText(Field::Text6, distance);
        // Equal texts overwrite the azimuth with "0", without the leading space that
        // formatStrNumber(0) would give.
        if (figures.equalTexts) {
            fields.writeText(Field::Text1, asciiText("0"));
        }
    } else {
        fields.writeText(Field::Text1, Text(INVALID_RESULT));
        fields.writeText(Field::Text6, Text(INVALID_RESULT));
        fields.writeText(Field::Text3, Text());
        fields.writeText(Field::Text5, Text());
    }

    // This comes last because the needle turns to whatever Text1 holds by now.
    fields.refreshNeedle();
}

}  // namespace velmoro
