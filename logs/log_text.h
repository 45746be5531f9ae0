// Small text helpers for reading log values: ASCII case and blanks, as log formats define them.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "geo/grid.h"
#include "geo/locator_text.h"

namespace velmoro::logtext {

/// The text without the blanks and tabs around it; an empty text still stands where `text` does,
/// so that offsets into a line can be taken from it.
inline std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return text.substr(0, 0);
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

inline char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

/// ASCII letters in upper case, every other byte as it is.
inline std::string upperCase(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), upper);
    return result;
}

/// Equal but for the case of ASCII letters.
inline bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return upper(x) == upper(y); });
}

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

/// One digit or more, and nothing else.
inline bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

/// The centre of the cell a grid locator of 4, 6 or 8 characters names, read from log bytes in
/// any case; nothing when the text is no such locator.
inline std::optional<GridPosition> locatorCentre(std::string_view text) {
    if (text.size() != 4 && text.size() != LOCATOR_LENGTH && text.size() != EXTENDED_LENGTH) {
        return std::nullopt;
    }
    return gridLocatorInLog(text);
}

}  // namespace velmoro::logtext
