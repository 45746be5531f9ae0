// EDI's mode codes and the ADIF MODE each stands for, one table for both directions.
#pragma once

#include <array>
#include <string_view>

namespace velmoro::convert {

struct EdiModeCode {
    std::string_view adifMode;  ///< ADIF's MODE, as the format spells it
    int code;                   ///< EDI's mode code, field 4 of a contact line
};

/// The codes of single modes. 0 (none or another mode), 3 (SSB/CW) and 4 (CW/SSB) name none.
inline constexpr std::array<EdiModeCode, 7> EDI_MODE_CODES{
    {{"SSB", 1}, {"CW", 2}, {"AM", 5}, {"FM", 6}, {"RTTY", 7}, {"SSTV", 8}, {"ATV", 9}}};

/// ADIF's submodes of SSB, which some loggers write as the mode.
inline constexpr std::array<std::string_view, 2> SSB_SUBMODES{"USB", "LSB"};

}  // namespace velmoro::convert
