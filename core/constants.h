// The numbers more than one calculation needs, each defined once with the reason for its value,
// derived from the others where it can be.
#pragma once

#include <cstddef>
#include <numbers>
#include <string_view>

namespace velmoro {

/// Degrees per quarter turn: from the equator to a pole.
inline constexpr double QUARTER_TURN_DEG = 90;
/// Degrees per half turn: from a place to its antipode.
inline constexpr double HALF_TURN_DEG = 2 * QUARTER_TURN_DEG;
/// Degrees per full turn: once round.
inline constexpr double FULL_TURN_DEG = 2 * HALF_TURN_DEG;
/// Radians per full turn.
inline constexpr double FULL_TURN = 2 * std::numbers::pi;
/// Radians per degree: pi radians to a half turn. The same double as pi / 180 written out.
inline constexpr double RADIANS_PER_DEGREE = std::numbers::pi / HALF_TURN_DEG;

/// Bytes read from a file at a time: few calls, and a small buffer.
inline constexpr std::size_t READ_BLOCK_BYTES = 1 << 16;
/// The byte-order mark some editors start a UTF-8 file with; it is not part of the text.
inline constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

}  // namespace velmoro
