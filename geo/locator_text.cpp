/*
 * Reads locators from UTF-8 typed text, keeping the decoded text and any problem for messages, or
 * from log bytes widened one byte to one character; both check findGridLocatorProblem before
 * taking gridCentre.
 */
#include "geo/locator_text.h"

namespace velmoro {

LocatorReading readGridLocator(std::string_view utf8) {
    LocatorReading reading;
    if (!decodeUtf8(utf8, reading.text)) {
        reading.text.clear();
        reading.notUtf8 = true;
        return reading;
    }
    reading.problem = findGridLocatorProblem(reading.text);
    if (!reading.problem) {
        reading.position = gridCentre(reading.text);
    }
    return reading;
}

std::optional<GridPosition> gridLocatorInLog(std::string_view bytes) {
    // Longer text is no locator, and this check keeps the copy inside the fixed buffer.
    if (bytes.size() > LONGEST_LENGTH) {
        return std::nullopt;
    }
    char32_t wide[LONGEST_LENGTH];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        wide[i] = static_cast<unsigned char>(bytes[i]);
    }
    const std::u32string_view locator(wide, bytes.size());
    if (findGridLocatorProblem(locator)) {
        return std::nullopt;
    }
    return gridCentre(locator);
}

}  // namespace velmoro
