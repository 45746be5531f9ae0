/*
 * Reads values out of ADIF units the reader has already split into fields, and writes new fields
 * in ADIF's length-prefixed form. Field lookups compare names without regard to ASCII case and
 * return views into the caller's bytes, trimmed of blanks and tabs on request. One private routine
 * checks coordinates of the XDDD MM.MMM form, and both the public reader and the problem messages
 * use it. readContact builds each station's position from latitude and longitude, then its grid
 * square and _EXT field, and for the own station finally the home.
 */
#include "logs/adif.h"

#include <algorithm>
#include <charconv>

#include "core/constants.h"
#include "geo/locator_text.h"

namespace velmoro::adif {

namespace {

// Only ASCII letters change; every other byte, including those of multibyte encodings, is compared
// as it stands.
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

/// Field data without the blanks and tabs around it, as loggers pad values.
std::string_view withoutBlanks(std::string_view data) {
    const std::size_t first = data.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        // When the data is all blanks, the result is an empty view at the data's start.
        return data.substr(0, 0);
    }
    // find_last_not_of cannot fail once a non-blank was found; " FN31 " gives first 1 and last 4,
    // so length 4.
    return data.substr(first, data.find_last_not_of(" \t") - first + 1);
}

/// What keeps a text from being an ADIF coordinate, or nothing when it is one.
enum class CoordinateFault { None, NotTheForm, OutOfRange };

// Checks the fixed layout, then the hemisphere letter and digits, then the ranges; `value` is
// written only when the result is None. "N045 28.750" gives 45 + 28.75 / 60 = 45.479166...
CoordinateFault readCoordinate(std::string_view text, bool latitude, double& value) {
    // XDDD MM.MMM
    constexpr std::size_t LENGTH = 11;
    constexpr double MINUTES_PER_DEGREE = 60;
    // Exactly 11 bytes, with a blank at 4 and a point at 7, so more or fewer decimals are not the
    // form.
    if (text.size() != LENGTH || text[4] != ' ' || text[7] != '.') {
        return CoordinateFault::NotTheForm;
    }
    const char hemisphere = upper(text[0]);
    // A letter of the other axis, such as E in a latitude, is neither positive nor negative and is
    // rejected as not the form.
    const bool positive = hemisphere == (latitude ? 'N' : 'E');
    const bool negative = hemisphere == (latitude ? 'S' : 'W');
    const std::string_view degreeDigits = text.substr(1, 3);
    const std::string_view minuteDigits = text.substr(5);
    const bool digitsInPlace = std::all_of(degreeDigits.begin(), degreeDigits.end(), isDigit) &&
                               isDigit(text[5]) && isDigit(text[6]) && isDigit(text[8]) &&
                               isDigit(text[9]) && isDigit(text[10]);
    if ((!positive && !negative) || !digitsInPlace) {
        return CoordinateFault::NotTheForm;
    }
    int degrees = 0;
    // The results of from_chars go unchecked because every byte they read was checked as a digit
    // above.
    std::from_chars(degreeDigits.data(), degreeDigits.data() + degreeDigits.size(), degrees);
    double minutes = 0;
    std::from_chars(minuteDigits.data(), minuteDigits.data() + minuteDigits.size(), minutes);
    const int limit = latitude ? 90 : 180;
    // Minutes of 60 or more are a fault of form, not of range: "N045 60.000" is not the form.
    if (minutes >= MINUTES_PER_DEGREE) {
        return CoordinateFault::NotTheForm;
    }
    // The limit itself is allowed only with zero minutes: "N090 00.000" reads as 90, while "N090
    // 00.001" is out of range.
    if (degrees > limit || (degrees == limit && minutes > 0)) {
        return CoordinateFault::OutOfRange;
    }
    value = degrees + minutes / MINUTES_PER_DEGREE;
    if (negative) {
        value = -value;
    }
    return CoordinateFault::None;
}

}  // namespace

std::string describe(const Malformed& malformed) {
    const std::string name(malformed.nameText());
    switch (malformed.fault) {
        case Fault::UnreadableSpecifier:
            return "a field specifier that cannot be read";
        case Fault::MisplacedTag:
            return "a tag <" + name + "> where a field or <" + (malformed.header ? "EOH" : "EOR") +
                   "> belongs";
        case Fault::PastTheEnd:
            return "field " + name + ": its length " + std::to_string(malformed.length) +
                   " runs past the end of the input";
    }
    // Each case returns; this covers a fault value outside the enumeration.
    return {};
}

std::optional<std::size_t> firstContentOffset(std::string_view firstBytes) {
    std::size_t i = 0;
    if (firstBytes.starts_with(BYTE_ORDER_MARK)) {
        i = BYTE_ORDER_MARK.size();
    } else if (firstBytes.size() < BYTE_ORDER_MARK.size() && !firstBytes.empty() &&
               BYTE_ORDER_MARK.starts_with(firstBytes)) {
        // A lone first byte of the mark cannot yet be told from a whole mark, so nothing is
        // decided.
        return std::nullopt;  // a mark cut short: the next bytes decide
    }
    while (i < firstBytes.size() && (firstBytes[i] == ' ' || firstBytes[i] == '\t' ||
                                     firstBytes[i] == '\r' || firstBytes[i] == '\n')) {
        ++i;
    }
    // Only a mark and blanks so far, so the caller must supply more bytes.
    if (i == firstBytes.size()) {
        return std::nullopt;
    }
    return i;
}

void appendField(std::string& out, std::string_view name, std::string_view data) {
    out += '<';
    out += name;
    out += ':';
    // The length counts bytes of the data, not characters.
    out += std::to_string(data.size());
    out += '>';
    out += data;
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return upper(x) == upper(y); });
}

std::optional<std::string_view> fieldData(const Unit& unit, std::string_view name) {
    for (const Field& field : unit.fields) {
        // Only the first field of the name counts; later repeats are ignored.
        if (sameName(field.name, name)) {
            return field.data;
        }
    }
    return std::nullopt;
}

std::optional<std::string_view> trimmedFieldData(const Unit& unit, std::string_view name) {
    const auto data = fieldData(unit, name);
    if (!data) {
        return std::nullopt;
    }
    return withoutBlanks(*data);
}

bool isBlank(std::string_view data) {
    return withoutBlanks(data).empty();
}

std::optional<double> readAdifCoordinate(std::string_view text, bool latitude) {
    double value = 0;
    if (readCoordinate(text, latitude, value) != CoordinateFault::None) {
        return std::nullopt;
    }
    return value;
}

}  // namespace velmoro::adif

namespace velmoro::adif {

namespace {

constexpr std::string_view FT8_FINAL_MESSAGE = "RR73";  // logged by mistake where a square belongs

/// Why a latitude or longitude field cannot be read, or empty when it can.
std::string coordinateProblem(std::string_view name, std::string_view text, bool latitude) {
    double value = 0;
    switch (readCoordinate(text, latitude, value)) {
        case CoordinateFault::None:
            return {};
        case CoordinateFault::NotTheForm:
            return std::string(name) + " '" + std::string(text) + "' is not of the form " +
                   (latitude ? "N045 28.750" : "E009 57.500");
        case CoordinateFault::OutOfRange:
            return std::string(name) + " '" + std::string(text) + "' is beyond " +
                   (latitude ? "90" : "180") + " degrees";
    }
    return {};
}

/// A locator read from log bytes, each byte one character.
std::optional<GridPosition> locatorOf(std::string_view locator) {
    return gridLocatorInLog(locator);
}

/// A station's position from its latitude and longitude fields, else its grid square fields.
std::optional<GridPosition> stationPosition(const Unit& record, std::string_view prefix,
                                            std::string& problem, std::string& note) {
    // Prefix "MY_" gives MY_LAT and MY_LON, and the empty prefix gives LAT and LON.
    const std::string latName = std::string(prefix) + "LAT";
    const std::string lonName = std::string(prefix) + "LON";
    const auto lat = trimmedFieldData(record, latName);
    const auto lon = trimmedFieldData(record, lonName);
    std::string coordinates;  // what is wrong with them, when they are given
    if (lat && lon) {
        const auto latitude = readAdifCoordinate(*lat, true);
        const auto longitude = readAdifCoordinate(*lon, false);
        if (latitude && longitude) {
            return GridPosition{*latitude, *longitude};
        }
        // When both are given, only one fault is reported: the longitude's if the latitude was
        // read, else the latitude's.
        coordinates = latitude ? coordinateProblem(lonName, *lon, false)
                               : coordinateProblem(latName, *lat, true);
    } else if (lat || lon) {
        coordinates = (lat ? latName + " without " + lonName : lonName + " without " + latName);
    }
    const std::string gridName = std::string(prefix) + "GRIDSQUARE";
    const auto grid = trimmedFieldData(record, gridName);
    if (!grid) {
        problem = coordinates.empty() ? "no " + latName + "/" + lonName + " and no " + gridName
                                      : coordinates + ", and no " + gridName;
        return std::nullopt;
    }
    // Compared without regard to case, so "rr73" is refused too.
    if (sameName(*grid, FT8_FINAL_MESSAGE)) {
        problem = gridName + " 'RR73' is the FT8 message, not a square";
        return std::nullopt;
    }
    const auto square = locatorOf(*grid);
    if (!square) {
        problem =
            gridName + " '" + std::string(*grid) + "' is not a locator of 4, 6, 8 or 10 characters";
        return std::nullopt;
    }
    const auto extension = trimmedFieldData(record, gridName + "_EXT");
    // The extension applies only to a square of EXTENDED_LENGTH characters; otherwise it is
    // ignored without a note.
    if (!extension || grid->size() != EXTENDED_LENGTH) {
        return square;
    }
    // The square and extension are joined and read again as one locator; if that fails, the
    // shorter square is still used, with a note.
    if (const auto extended = locatorOf(std::string(*grid) + std::string(*extension))) {
        return extended;
    }
    note = gridName + "_EXT '" + std::string(*extension) +
           "' is no pair of letters A to X: measured at the 8 characters of " + gridName;
    return square;
}

}  // namespace

Contact readContact(const Unit& record, std::optional<GridPosition> home) {
    Contact contact;
    std::string& ownProblem = contact.ownProblem;
    std::string ownNote;
    contact.own = stationPosition(record, "MY_", ownProblem, ownNote);
    // ownProblem stays set even when the home fills in, so the report can still say why the log
    // had no position.
    if (!contact.own && home) {
        contact.own = home;
    }
    std::string& otherProblem = contact.otherProblem;
    std::string otherNote;
    contact.other = stationPosition(record, "", otherProblem, otherNote);
    // Only one problem is recorded: when both positions are missing, the own station's is the one
    // given.
    if (!contact.own) {
        contact.problem = "own position: " + ownProblem + ", and no --home";
    } else if (!contact.other) {
        contact.problem = "contacted station: " + otherProblem;
    }
    // The two notes are joined with "; " only when both are present.
    contact.note =
        ownNote.empty() || otherNote.empty() ? ownNote + otherNote : ownNote + "; " + otherNote;
    const auto path = fieldData(record, "ANT_PATH");
    // The data is not trimmed, so " L" does not count as long path, while "l" does.
    contact.longPath = path && sameName(*path, "L");
    return contact;
}

}  // namespace velmoro::adif
