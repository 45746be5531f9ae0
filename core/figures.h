// Figures read from and written as text the way logs and reports hold them: whole numbers of
// plain digits, and kilometres kept as whole hundredths.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmoro {

/// A whole number of 0 or more read from digits alone (no sign, no blanks).
struct WholeNumber {
    std::optional<std::int64_t> value;  ///< nothing when the text is no such number
    bool tooLarge = false;              ///< digits alone, but more than 64 bits hold
};

WholeNumber readWholeNumber(std::string_view text);

/// Hundredths of a kilometre as kilometres with two decimals, such as 55607 as "556.07".
/// `hundredths` is 0 or more.
std::string hundredthsText(std::int64_t hundredths);

/// The same appended to `out`, for writers that reuse one buffer.
void appendHundredths(std::string& out, std::int64_t hundredths);

}  // namespace velmoro
