/*
 * Reads whole numbers written as bare digits, and writes hundredths of a kilometre as kilometres
 * with two decimals. hundredthsText wraps appendHundredths in a fresh string.
 */
#include "core/figures.h"

#include <charconv>

namespace velmoro {

namespace {

constexpr std::int64_t HUNDREDTHS_PER_UNIT = 100;
constexpr std::int64_t ONE_DIGIT = 10;  // a fraction below it gets a leading zero

}  // namespace

WholeNumber readWholeNumber(std::string_view text) {
    WholeNumber number;
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return number;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The text was checked above to hold digits only, so from_chars can fail here only by
    // overflowing; such text reports tooLarge and has no value.
    if (error == std::errc::result_out_of_range) {
        number.tooLarge = true;
    } else if (error == std::errc() && end == text.data() + text.size()) {
        number.value = value;
    }
    return number;
}

void appendHundredths(std::string& out, std::int64_t hundredths) {
    const std::int64_t fraction = hundredths % HUNDREDTHS_PER_UNIT;
    out += std::to_string(hundredths / HUNDREDTHS_PER_UNIT);
    // For 55607 the fraction is 7, which is below ten, so ".0" comes before it and the text is
    // "556.07".
    out += fraction < ONE_DIGIT ? ".0" : ".";
    out += std::to_string(fraction);
}

std::string hundredthsText(std::int64_t hundredths) {
    std::string text;
    appendHundredths(text, hundredths);
    return text;
}

}  // namespace velmoro
