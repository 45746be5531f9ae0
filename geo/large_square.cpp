/*
 * Turns a locator's first four characters into a large square's column and row, and measures the
 * ring between two squares as the larger of the wrapped column step and the row step.
 */
#include "geo/large_square.h"

#include <algorithm>
#include <cstdlib>

#include "geo/locator_text.h"

namespace velmoro {

namespace {

constexpr int SQUARES_PER_FIELD = 10;  // digits 0 to 9 along each axis
constexpr int COLUMNS = 180;           // 18 fields of 10 squares round the world

int letterIndex(char c) {
    return (c >= 'a' && c <= 'z' ? c - 'a' : c - 'A');
}

}  // namespace

std::optional<LargeSquare> largeSquareOf(std::string_view locator) {
    constexpr std::size_t SQUARE_CHARACTERS = 4;
    if (locator.size() < SQUARE_CHARACTERS || !gridLocatorInLog(locator)) {
        return std::nullopt;
    }
    return LargeSquare{letterIndex(locator[0]) * SQUARES_PER_FIELD + (locator[2] - '0'),
                       letterIndex(locator[1]) * SQUARES_PER_FIELD + (locator[3] - '0')};
}

int largeSquareRing(LargeSquare from, LargeSquare to) {
    // Columns wrap round the world: columns 0 and 179 differ by 179, and 180 − 179 = 1 makes them
    // neighbours.
    const int columns = std::abs(to.column - from.column) % COLUMNS;
    return std::max(std::min(columns, COLUMNS - columns), std::abs(to.row - from.row));
}

}  // namespace velmoro
