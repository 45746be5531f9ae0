// Grid locators read from text, the one way every program and every log reader takes them: text
// a person typed, in UTF-8, or a log's bytes, in which each byte is one character.
#pragma once

#include <optional>
#include <string_view>

#include "core/text.h"
#include "geo/grid.h"

namespace velmoro {

/// A locator read from typed text: the centre of the cell it names, or what is wrong with it.
struct LocatorReading {
    Text text;                              ///< the text decoded, for messages that quote it
    std::optional<GridPosition> position;   ///< set when the text is a grid locator
    std::optional<LocatorProblem> problem;  ///< what is wrong with it as a locator
    bool notUtf8 = false;                   ///< the text is not UTF-8: nothing else is set
};

/// Reads a grid locator of 4, 6, 8 or 10 characters in either case, typed as UTF-8; nothing is
/// trimmed or padded.
LocatorReading readGridLocator(std::string_view utf8);

/// The centre of the cell a grid locator of 4, 6, 8 or 10 characters names, read from log bytes
/// (each byte one character, any case); nothing when the bytes are no such locator. Costs no
/// allocation, for readers that take one a record.
std::optional<GridPosition> gridLocatorInLog(std::string_view bytes);

}  // namespace velmoro
