// Large squares of the locator grid (JO70: a field and a square, 2 by 1 degrees) and how many
// rings of them lie between two stations, as activity contests score a contact.
#pragma once

#include <optional>
#include <string_view>

namespace velmoro {

/// A large square by its place in the grid: `column` 0 to 179 eastward from 180 degrees west
/// (AA00 is column 0, RR99 column 179), `row` 0 to 179 northward from the south pole.
struct LargeSquare {
    int column = 0;
    int row = 0;

    bool operator==(const LargeSquare&) const = default;
};

/// The large square of a grid locator of 4, 6, 8 or 10 characters in any case, read from log
/// bytes (its first four characters: "jo70fd" is JO70); nothing for any other text.
std::optional<LargeSquare> largeSquareOf(std::string_view locator);

/// The ring of large squares around `from` that holds `to`: 0 for the same large square, 1 for
/// the eight around it, and so on; the larger of the column and row steps between them. Columns
/// wrap round the world (RR99 and AR09 are neighbours); rows do not cross the poles.
int largeSquareRing(LargeSquare from, LargeSquare to);

}  // namespace velmoro
