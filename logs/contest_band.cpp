/*
 * Tells a contest band from the text logs give: a name, a name with blanks before its unit, or a
 * frequency. readNumber reads a decimal frequency exactly into whole hertz and a flag for digits
 * below a hertz, and holds tests that against the edges and nominal names of the static BANDS
 * table. findBand tries a name, a joined name, then a number with its unit. recordBand uses an
 * ADIF record's BAND, else its FREQ in MHz.
 */
#include "logs/contest_band.h"

#include <array>
#include <optional>

#include "logs/log_text.h"

namespace velmoro::convert {

namespace {

using logtext::isDigit;
using logtext::sameText;
using logtext::trimmed;

constexpr std::int64_t MHZ = 1'000'000;
constexpr std::int64_t GHZ = 1'000'000'000;
constexpr std::size_t MOST_WHOLE_DIGITS = 9;  // a billion GHz: far beyond any band, no overflow

// ADIF's band table from 6 m up, with the PBand text of REG1TEST logs. 1,2 GHz is an older name
// of 23 cm that contest logs still carry.
constexpr std::array<ContestBand, 15> BANDS{{
    {"6m", "50 MHz", 50 * MHZ, 54 * MHZ, 0},
    {"4m", "70 MHz", 70 * MHZ, 71 * MHZ, 0},
    {"2m", "144 MHz", 144 * MHZ, 148 * MHZ, 0},
    {"70cm", "432 MHz", 420 * MHZ, 450 * MHZ, 0},
    {"23cm", "1,3 GHz", 1240 * MHZ, 1300 * MHZ, 1200 * MHZ},
    {"13cm", "2,3 GHz", 2300 * MHZ, 2450 * MHZ, 0},
    {"9cm", "3,4 GHz", 3300 * MHZ, 3500 * MHZ, 0},
    {"6cm", "5,7 GHz", 5650 * MHZ, 5925 * MHZ, 0},
    {"3cm", "10 GHz", 10 * GHZ, 10500 * MHZ, 0},
    {"1.25cm", "24 GHz", 24 * GHZ, 24250 * MHZ, 0},
    {"6mm", "47 GHz", 47 * GHZ, 47200 * MHZ, 0},
    {"4mm", "76 GHz", 75500 * MHZ, 81 * GHZ, 0},
    {"2.5mm", "122 GHz", 119980 * MHZ, 123 * GHZ, 0},
    {"2mm", "134 GHz", 134 * GHZ, 149 * GHZ, 0},
    {"1mm", "241 GHz", 241 * GHZ, 250 * GHZ, 0},
}};

/// A frequency read exactly: whole hertz, and whether digits below a hertz make it a little more.
struct Frequency {
    // Truncated to whole hertz: 144.0000005 in MHz gives 144000000 with beyondHz set, since the
    // seventh fraction digit is below a hertz.
    std::int64_t hz;
    bool beyondHz;
};

/// Digits with an optional decimal point or comma, in units of `unitHz`; `rest` gets what follows.
std::optional<Frequency> readNumber(std::string_view text, std::int64_t unitHz,
                                    std::string_view& rest) {
    std::size_t i = 0;
    std::int64_t whole = 0;
    while (i < text.size() && isDigit(text[i])) {
        // Nine whole digits times GHZ stay below 10^18, well inside int64; a tenth digit gives
        // nothing.
        if (i == MOST_WHOLE_DIGITS) {
            return std::nullopt;
        }
        whole = whole * 10 + (text[i] - '0');
        ++i;
    }
    const std::size_t wholeDigits = i;
    Frequency frequency{whole * unitHz, false};
    std::size_t fractionDigits = 0;
    // Either separator: "1,3" in GHz reads 1 × 10^9, then 3 at place 10^8, giving 1300000000.
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        ++i;
        std::int64_t place = unitHz;
        while (i < text.size() && isDigit(text[i])) {
            place /= 10;
            if (place > 0) {
                frequency.hz += (text[i] - '0') * place;
            } else if (text[i] != '0') {
                frequency.beyondHz = true;
            }
            ++i;
            ++fractionDigits;
        }
    }
    // Text without any digit, such as "." or "MHz", gives nothing and leaves rest as it was; ".5"
    // is accepted.
    if (wholeDigits + fractionDigits == 0) {
        return std::nullopt;
    }
    rest = text.substr(i);
    return frequency;
}

bool holds(const ContestBand& band, Frequency frequency) {
    // The nominal name matches only exactly: 1200 MHz is 23 cm, below its lower edge of 1240 MHz.
    if (band.nominalHz != 0 && frequency.hz == band.nominalHz && !frequency.beyondHz) {
        return true;
    }
    // The lower edge holds even with digits beyond a hertz, which only lie above it. The upper
    // edge holds only when exact: 1300 MHz is 23 cm, while 1300.0000001 MHz is not.
    return band.lowerHz <= frequency.hz &&
           (frequency.hz < band.upperHz || (frequency.hz == band.upperHz && !frequency.beyondHz));
}

// The first band in table order that holds the frequency; null for one below 6 m or between bands.
const ContestBand* bandHolding(Frequency frequency) {
    for (const ContestBand& band : BANDS) {
        if (holds(band, frequency)) {
            return &band;
        }
    }
    return nullptr;
}

const ContestBand* bandNamed(std::string_view name) {
    for (const ContestBand& band : BANDS) {
        if (sameText(band.adifName, name)) {
            return &band;
        }
    }
    return nullptr;
}

}  // namespace

std::span<const ContestBand> contestBands() {
    return BANDS;
}

const ContestBand* findBand(std::string_view text) {
    text = trimmed(text);
    if (const ContestBand* band = bandNamed(text)) {
        return band;
    }
    // "2 m", "70 cm": a band's name with blanks before its unit, as some logs write PBand.
    if (const std::size_t blank = text.find_first_of(" \t"); blank != std::string_view::npos) {
        const std::string joined =
            std::string(text.substr(0, blank)) + std::string(trimmed(text.substr(blank)));
        if (const ContestBand* band = bandNamed(joined)) {
            return band;
        }
    }
    std::string_view unit;
    const auto megahertz = readNumber(text, MHZ, unit);
    if (!megahertz) {
        return nullptr;
    }
    unit = trimmed(unit);
    if (unit.empty() || sameText(unit, "M") || sameText(unit, "MHz")) {
        return bandHolding(*megahertz);
    }
    if (sameText(unit, "G") || sameText(unit, "GHz")) {
        std::string_view rest;
        // Read again in GHz, since the first read scaled by MHz. It cannot fail, as the same
        // digits were read before: "1.3G" gives 1300000000, the upper edge of 23 cm.
        return bandHolding(*readNumber(text, GHZ, rest));
    }
    return nullptr;
}

RecordBand recordBand(const adif::Unit& record) {
    RecordBand result;
    // A non-blank BAND decides alone: one naming no contest band, such as an HF band, gives null
    // with no problem, and FREQ is not read.
    if (const auto name = adif::fieldData(record, "BAND"); name && !trimmed(*name).empty()) {
        result.band = bandNamed(trimmed(*name));
        return result;
    }
    const auto frequency = adif::fieldData(record, "FREQ");
    if (!frequency || trimmed(*frequency).empty()) {
        result.problem = "no BAND and no FREQ";
        return result;
    }
    std::string_view rest;
    const auto megahertz = readNumber(trimmed(*frequency), MHZ, rest);
    // The number must fill the trimmed FREQ: "144.3 MHz" leaves a unit and is refused.
    if (!megahertz || !rest.empty()) {
        result.problem = "FREQ '" + std::string(*frequency) + "' is no frequency in MHz";
        return result;
    }
    // Zero in any form, such as "0" or "0.000", counts here. "0.0000001" has digits below a hertz,
    // so it passes and then finds no band.
    if (megahertz->hz == 0 && !megahertz->beyondHz) {
        // What loggers write without rig control: no frequency, as if FREQ were missing.
        result.problem = "no BAND, and FREQ '" + std::string(*frequency) + "' gives no frequency";
        return result;
    }
    result.band = bandHolding(*megahertz);
    return result;
}

}  // namespace velmoro::convert
