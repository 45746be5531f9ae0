// One calculation run: read the two locator fields, decide whether they are usable, compute the
// path and write every result text, in a fixed order, through a small field interface that the
// window implements and that an in-memory store implements for everything without a window.
#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "core/distance_unit.h"
#include "core/locator.h"
#include "core/path.h"
#include "core/text.h"

namespace velmoro {

/// The window's text fields, named by their controls. Text3 and Text5 hold the locators, Text6 the
/// distance, Text1 the azimuth; Text7, Text2, Text4 and Text8 are hidden and receive the decoded
/// coordinates.
enum class Field { Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8 };

inline constexpr int FIELD_COUNT = 8;

/// What a run needs of the window.
class FieldInterface {
public:
    virtual ~FieldInterface() = default;
    virtual Text readText(Field field) const = 0;
    virtual void writeText(Field field, const Text& text) = 0;
    /// Turns the needle to the azimuth that Text1 shows.
    virtual void refreshNeedle() = 0;
    /// Tells the user that Locatore 1 is longer than a locator can be; returns when acknowledged.
    virtual void showNotice(const Text& message) = 0;
};

inline constexpr std::u32string_view INITIAL_TEXT = U"...";       ///< visible fields before any run
inline constexpr std::u32string_view INVALID_RESULT = U"??????";  ///< results of an unusable input
inline constexpr std::u32string_view LOCATOR1_TOO_LONG_NOTICE =
    U"Locatore 1 troppo lungo: al massimo 6 caratteri.";

/// A whole number as shown in the result fields: one leading space when not negative (" 476",
/// " 0"), "-" when negative; INVALID_RESULT for infinity or not a number.
Text formatStrNumber(double wholeNumber);

/// A coordinate for the hidden fields: up to 15 significant digits.
Text coordinateText(double degrees);

/// The azimuth and distance texts of a path; INVALID_RESULT in both when either is not finite.
std::pair<Text, Text> resultTexts(const PathResult& path);

/// Everything one run shows, from the two locator texts as the fields hold them.
struct RunFigures {
    std::optional<LocatorProblem> problem1;  ///< what is wrong with locator 1, if anything
    std::optional<LocatorProblem> problem2;  ///< the same for locator 2
    DecodedLocator station1;                 ///< decoded even when invalid
    DecodedLocator station2;
    PathResult path;             ///< the short path; all zero unless both locators are valid
    bool equalTexts = false;     ///< the two texts are the same, character for character
    double shownAzimuthDeg = 0;  ///< the azimuth shown: path.azimuthDeg, or 0 for equal texts

    bool valid() const { return !problem1 && !problem2; }
};

/// The figures of a run on two locator texts: each text is normalised (upper-cased, a square
/// padded to subsquare LL) and must then be a well-formed six-character locator. Equal texts show
/// azimuth 0 whatever the path gives, while the distance stays the path's (1 km for identical
/// locators within about 38.1 degrees of the equator). Reads the texts in place and allocates
/// nothing.
RunFigures runFigures(std::u32string_view locator1, std::u32string_view locator2);

/// The short path's distance of a valid run in whole `unit`s, rounded half up as the window rounds
/// its kilometres; in kilometres it is exactly path.distanceKm.
double wholeDistance(const RunFigures& figures, DistanceUnit unit);

/// The long path of a run: the rest of the same great circle.
struct LongPath {
    double distance;  ///< whole units the long way round, rounded half up
    double
        azimuthDeg;  ///< opposite the shown bearing: (shown + 180) modulo 360, 180 for equal texts
};

/// The long path of a valid run, its distance in `unit`.
LongPath longPath(const RunFigures& figures, DistanceUnit unit = DistanceUnit::Kilometre);

/// Runs one calculation on the fields. Does nothing while Text5 shows INITIAL_TEXT. Otherwise
/// writes the coordinates and either the results (valid input) or INVALID_RESULT with both locator
/// fields emptied, and ends with a needle refresh.
void runCalculation(FieldInterface& fields);

}  // namespace velmoro
