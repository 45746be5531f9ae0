#include "geo/grid.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace velmoro {

namespace {

constexpr int EXTENDED_CUTS = 10;     // an extended digit cuts a subsquare in ten
constexpr int LATITUDE_LIMIT = 90;    // degrees either side of the equator
constexpr int LONGITUDE_LIMIT = 180;  // degrees either side of Greenwich
constexpr long EAST_CELLS_PER_DEGREE = 12 * EXTENDED_CUTS;   // 12 subsquares to a degree east
constexpr long NORTH_CELLS_PER_DEGREE = 24 * EXTENDED_CUTS;  // 24 subsquares to a degree north
constexpr long EAST_CELLS = 2 * LONGITUDE_LIMIT * EAST_CELLS_PER_DEGREE;
constexpr long NORTH_CELLS = 2 * LATITUDE_LIMIT * NORTH_CELLS_PER_DEGREE;
constexpr double SUBSQUARE_LONGITUDE = 1.0 / 12;  // degrees east per subsquare
constexpr double SUBSQUARE_LATITUDE = 1.0 / 24;   // degrees north per subsquare

/// The locator of the finest cell with these whole-cell counts east and north of the grid's
/// origin, split position by position, least significant last: digits 10, letters 24, digits 10,
/// letters 18.
Text locatorOfCells(long east, long north, std::size_t length) {
    Text locator(EXTENDED_LENGTH, U' ');
    for (std::size_t pair = EXTENDED_LENGTH; pair > 0; pair -= 2) {
        const CharacterRange& range = LOCATOR_FORMAT[pair - 2];
        const long cells = range.cells();
        locator[pair - 2] = range.first + static_cast<char32_t>(east % cells);
        locator[pair - 1] = range.first + static_cast<char32_t>(north % cells);
        east /= cells;
        north /= cells;
    }
    locator.resize(std::min(length, EXTENDED_LENGTH));
    return locator;
}

/// The cell along one axis that holds `offset` degrees from the grid's origin; the far edge and
/// anything beyond fall in the last cell, anything below the origin in the first.
long cellIndex(double offset, long cellsPerDegree, long cellCount) {
    const double index = std::floor(offset * static_cast<double>(cellsPerDegree));
    return static_cast<long>(std::clamp(index, 0.0, static_cast<double>(cellCount - 1)));
}

/// floor(cellsPerDegree × (degrees + limit)), exactly, from the decimal digits; the far edge falls
/// in the last cell.
long cellIndex(const DecimalDegrees& degrees, int limit, long cellsPerDegree, long cellCount) {
    long whole = 0;
    for (char digit : degrees.whole) {
        whole = whole * 10 + (digit - '0');
    }
    // The fraction times the cells per degree, by long multiplication from the last digit: the
    // carry out of the first digit is its whole part.
    long carry = 0;
    bool exact = true;
    for (auto digit = degrees.fraction.rbegin(); digit != degrees.fraction.rend(); ++digit) {
        const long product = (*digit - '0') * cellsPerDegree + carry;
        exact = exact && product % 10 == 0;
        carry = product / 10;
    }
    const long index = degrees.negative ? (limit - whole) * cellsPerDegree - carry - (exact ? 0 : 1)
                                        : (limit + whole) * cellsPerDegree + carry;
    return std::clamp(index, 0L, cellCount - 1);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

GridPosition gridCentre(std::u32string_view locator) {
    const DecodedLocator subsquare = decodeLocator(locator);
    if (locator.size() < LOCATOR_LENGTH) {
        // A square of four reads as its subsquare LL, whose north-east corner is the square's
        // centre.
        return {subsquare.latitude + SUBSQUARE_LATITUDE / 2,
                subsquare.longitude + SUBSQUARE_LONGITUDE / 2};
    }
    GridPosition centre{subsquare.latitude, subsquare.longitude};
    // Each further pair cuts the cell before it: from that cell's centre to the smaller one's.
    double width = SUBSQUARE_LONGITUDE;
    double height = SUBSQUARE_LATITUDE;
    for (std::size_t pair = LOCATOR_LENGTH; pair + 1 < locator.size(); pair += 2) {
        const CharacterRange& range = LOCATOR_FORMAT[pair];
        const int cells = range.cells();
        width /= cells;
        height /= cells;
        const double east = static_cast<double>(upperCaseCharacter(locator[pair]) - range.first);
        const double north =
            static_cast<double>(upperCaseCharacter(locator[pair + 1]) - range.first);
        centre.longitude += (east + 0.5 - cells / 2.0) * width;
        centre.latitude += (north + 0.5 - cells / 2.0) * height;
    }
    return centre;
}

Text locatorAt(double latitude, double longitude, std::size_t length) {
    if (!std::isfinite(latitude) || !std::isfinite(longitude)) {
        return {};
    }
    return locatorOfCells(cellIndex(longitude + LONGITUDE_LIMIT, EAST_CELLS_PER_DEGREE, EAST_CELLS),
                          cellIndex(latitude + LATITUDE_LIMIT, NORTH_CELLS_PER_DEGREE, NORTH_CELLS),
                          length);
}

std::variant<DecimalDegrees, DegreesProblem> readDecimalDegrees(std::string_view text, int limit) {
    DecimalDegrees degrees;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        degrees.negative = text[0] == '-';
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const bool digitsOnly = std::all_of(whole.begin(), whole.end(), isDigit) &&
                            std::all_of(fraction.begin(), fraction.end(), isDigit);
    if (!digitsOnly || whole.size() + fraction.size() == 0) {
        return DegreesProblem::NotADecimalNumber;
    }
    degrees.whole = whole.substr(std::min(whole.find_first_not_of('0'), whole.size()));
    degrees.fraction = fraction;
    const std::string limitDigits = std::to_string(limit);
    const bool fractionIsZero = fraction.find_first_not_of('0') == std::string_view::npos;
    const bool beyond =
        degrees.whole.size() != limitDigits.size()
            ? degrees.whole.size() > limitDigits.size()
            : degrees.whole > limitDigits || (degrees.whole == limitDigits && !fractionIsZero);
    if (beyond) {
        return DegreesProblem::OutOfRange;
    }
    return degrees;
}

Text locatorAt(const DecimalDegrees& latitude, const DecimalDegrees& longitude,
               std::size_t length) {
    return locatorOfCells(cellIndex(longitude, LONGITUDE_LIMIT, EAST_CELLS_PER_DEGREE, EAST_CELLS),
                          cellIndex(latitude, LATITUDE_LIMIT, NORTH_CELLS_PER_DEGREE, NORTH_CELLS),
                          length);
}

}  // namespace velmoro
