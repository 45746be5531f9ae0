// Locators and the points they stand for, beyond the window's six characters: the centre of an
// extended locator, and the locator of a point given in degrees or as decimal text.
#pragma once

#include <cstddef>
#include <string_view>
#include <variant>

#include "core/locator.h"

namespace velmoro {

/// A point on the globe, degrees, north and east positive.
struct GridPosition {
    double latitude;
    double longitude;
};

/// The centre of the cell a well-formed grid locator of 4, 6, 8 or 10 characters names (see
/// findGridLocatorProblem): a square of four stands for the whole square, not its subsquare LL.
/// For six characters this is exactly the point decodeLocator gives.
GridPosition gridCentre(std::u32string_view locator);

/// The locator of `length` characters (4, 6 or 8) of the cell that holds a point, latitude -90 to
/// 90 and longitude -180 to 180. A point on the edge between two cells belongs to the one north or
/// east of it; the north pole and the antimeridian at +180 fall in the last cells (RR99XX99 and its
/// neighbours), and finite values beyond the ranges in the cells at their edges. Either coordinate
/// not finite: an empty text.
Text locatorAt(double latitude, double longitude, std::size_t length);

/// A decimal number of degrees as it was written, such as "-65.40": kept as its digits, so that
/// the cell it falls in is decided exactly, with no binary rounding.
struct DecimalDegrees {
    bool negative = false;
    std::string_view whole;     ///< digits before the point, leading zeros removed
    std::string_view fraction;  ///< digits after it
};

/// Why a text is no coordinate.
enum class DegreesProblem {
    NotADecimalNumber,  ///< anything but an optional sign, digits and one point with a digit
    OutOfRange,         ///< beyond -limit to limit
};

/// Reads a decimal number of degrees from -limit to limit: an optional sign, then digits with
/// an optional point ("12", "-65.40", "+.5", "7."). No exponent, no "nan" or "inf", one sign only.
/// The result refers to `text`.
std::variant<DecimalDegrees, DegreesProblem> readDecimalDegrees(std::string_view text, int limit);

/// The locator of `length` characters (4, 6 or 8) of the cell that holds a point given as decimal
/// degrees read with the limits 90 and 180; the cell is decided exactly, with the conventions of
/// locatorAt.
Text locatorAt(const DecimalDegrees& latitude, const DecimalDegrees& longitude, std::size_t length);

}  // namespace velmoro
