// The VHF, UHF and microwave bands of contest logs and the ways logs name them: ADIF's BAND with
// its edges, EDI's PBand, and a frequency as people type it ("1.3G").
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "logs/adif.h"

namespace velmoro::convert {

struct ContestBand {
    std::string_view adifName;  ///< ADIF's BAND, as the format spells it: "2m"
    std::string_view pband;     ///< EDI's PBand as most logs write it: "144 MHz"
    std::int64_t lowerHz;       ///< ADIF's edges of the band; both belong to it
    std::int64_t upperHz;
    std::int64_t nominalHz;  ///< a name outside the edges that still means it, or 0
};

/// The contest bands from 50 MHz up, lowest first.
std::span<const ContestBand> contestBands();

/// The band a text names: ADIF's band name in any case, blanks before its unit or not ("2m",
/// "23CM", "2 m"), or a frequency with an optional unit, MHz when none ("144", "432 MHz", "1.3G",
/// "1,3 GHz", "10 GHz"), that lies between the band's edges or is its nominal name. Blanks around
/// the text do not count. Null for anything else, HF bands included.
const ContestBand* findBand(std::string_view text);

/// Which band an ADIF record was made on.
struct RecordBand {
    const ContestBand* band = nullptr;  ///< null: no contest band, or unknown
    std::string problem;                ///< why the band cannot be told; empty when it can
};

/// The band of a record from its BAND (a name, any case), or from FREQ (MHz, a decimal number)
/// when BAND is missing or empty. A band that is no contest band gives null with no problem; a
/// record with neither field, an unreadable FREQ or a FREQ of 0 (no frequency) gives null with
/// the problem.
RecordBand recordBand(const adif::Unit& record);

}  // namespace velmoro::convert
