#include "logs/adif.h"

#include <algorithm>
#include <charconv>

namespace velmoro::adif {

namespace {

constexpr std::size_t LONGEST_SPECIFIER = 128;  // far beyond any name, length and type
constexpr std::size_t MOST_LENGTH_DIGITS = 9;   // a field of up to a gigabyte less one byte
constexpr std::string_view END_OF_RECORD = "EOR";
constexpr std::string_view END_OF_HEADER = "EOH";

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

/// The parts of a field specifier, "NAME:LENGTH" or "NAME:LENGTH:TYPE", or a tag, "NAME".
struct Specifier {
    std::string_view name;
    std::optional<std::size_t> length;  ///< none for a tag
    std::string_view type;              ///< empty when not given
};

std::optional<Specifier> readSpecifier(std::string_view text) {
    const std::size_t colon = text.find(':');
    Specifier specifier{text.substr(0, colon), std::nullopt, {}};
    if (specifier.name.empty()) {
        return std::nullopt;
    }
    if (colon == std::string_view::npos) {
        return specifier;
    }
    const std::string_view rest = text.substr(colon + 1);
    const std::size_t typeColon = rest.find(':');
    const std::string_view digits = rest.substr(0, typeColon);
    if (typeColon != std::string_view::npos) {
        specifier.type = rest.substr(typeColon + 1);
    }
    if (digits.empty() || digits.size() > MOST_LENGTH_DIGITS ||
        !std::all_of(digits.begin(), digits.end(), isDigit)) {
        return std::nullopt;
    }
    std::size_t length = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), length);
    specifier.length = length;
    return specifier;
}

/// Reads fields from the start of `bytes` until the unit's end tag. Returns true with the unit
/// complete, or false where `bytes` end first and more input may follow; `progress` then tells
/// how far the whole fields went.
bool scan(std::string_view bytes, bool header, bool endOfInput, Unit& unit, Progress& progress) {
    unit.fields.clear();
    unit.malformed.clear();
    unit.endTag.reset();
    std::size_t i = 0;
    progress = {0, 0};
    while (true) {
        const std::size_t open = bytes.find('<', i);
        if (open == std::string_view::npos) {
            progress = {bytes.size(), 0};  // text between fields is read as it comes
            break;
        }
        progress.resumeAt = open;
        std::size_t close = open + 1;
        while (close < bytes.size() && close - open <= LONGEST_SPECIFIER && bytes[close] != '>' &&
               bytes[close] != '<') {
            ++close;
        }
        if (close == bytes.size() && close - open <= LONGEST_SPECIFIER && !endOfInput) {
            return false;
        }
        const auto specifier = close < bytes.size() && bytes[close] == '>'
                                   ? readSpecifier(bytes.substr(open + 1, close - open - 1))
                                   : std::nullopt;
        if (!specifier) {
            unit.malformed.push_back({open, "a field specifier that cannot be read"});
            i = open + 1;
            continue;
        }
        if (!specifier->length) {
            const bool endsUnit = sameName(specifier->name, header ? END_OF_HEADER : END_OF_RECORD);
            if (endsUnit) {
                unit.endTag = open;
                unit.length = close + 1;
                return true;
            }
            unit.malformed.push_back({open, "a tag <" + std::string(specifier->name) +
                                                "> where a field or <" +
                                                std::string(header ? END_OF_HEADER : END_OF_RECORD) +
                                                "> belongs"});
            i = close + 1;
            continue;
        }
        const std::size_t dataStart = close + 1;
        const std::size_t available = bytes.size() - dataStart;
        if (*specifier->length > available) {
            if (!endOfInput) {
                progress.dataLeft = *specifier->length - available;
                return false;
            }
            unit.malformed.push_back(
                {open, "field " + std::string(specifier->name) + ": its length " +
                           std::to_string(*specifier->length) + " runs past the end of the input"});
            break;
        }
        const std::size_t end = dataStart + *specifier->length;
        unit.fields.push_back({specifier->name, specifier->type,
                               bytes.substr(dataStart, *specifier->length), open, end});
        i = end;
    }
    if (!endOfInput) {
        return false;
    }
    unit.length = bytes.size();
    return true;
}

}  // namespace

bool readUnit(std::string_view bytes, bool header, bool endOfInput, Unit& unit) {
    Progress progress{};
    return scan(bytes, header, endOfInput, unit, progress);
}

Progress readProgress(std::string_view bytes) {
    Unit unit;
    Progress progress{};
    scan(bytes, false, false, unit, progress);
    return progress;
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

std::optional<std::string_view> fieldData(const Unit& unit, std::string_view name) {
    for (const Field& field : unit.fields) {
        if (sameName(field.name, name)) {
            return field.data;
        }
    }
    return std::nullopt;
}

std::optional<double> readAdifCoordinate(std::string_view text, bool latitude) {
    // XDDD MM.MMM
    constexpr std::size_t LENGTH = 11;
    constexpr double MINUTES_PER_DEGREE = 60;
    if (text.size() != LENGTH || text[4] != ' ' || text[7] != '.') {
        return std::nullopt;
    }
    const char hemisphere = upper(text[0]);
    const bool positive = hemisphere == (latitude ? 'N' : 'E');
    const bool negative = hemisphere == (latitude ? 'S' : 'W');
    const std::string_view degreeDigits = text.substr(1, 3);
    const std::string_view minuteDigits = text.substr(5);
    const bool digitsInPlace = std::all_of(degreeDigits.begin(), degreeDigits.end(), isDigit) &&
                               isDigit(text[5]) && isDigit(text[6]) && isDigit(text[8]) &&
                               isDigit(text[9]) && isDigit(text[10]);
    if ((!positive && !negative) || !digitsInPlace) {
        return std::nullopt;
    }
    int degrees = 0;
    std::from_chars(degreeDigits.data(), degreeDigits.data() + degreeDigits.size(), degrees);
    double minutes = 0;
    std::from_chars(minuteDigits.data(), minuteDigits.data() + minuteDigits.size(), minutes);
    const int limit = latitude ? 90 : 180;
    if (minutes >= MINUTES_PER_DEGREE || degrees > limit || (degrees == limit && minutes > 0)) {
        return std::nullopt;
    }
    const double value = degrees + minutes / MINUTES_PER_DEGREE;
    return negative ? -value : value;
}

}  // namespace velmoro::adif

namespace velmoro::adif {

namespace {

constexpr std::string_view FT8_FINAL_MESSAGE = "RR73";  // logged by mistake where a square belongs

/// A station's position from its latitude and longitude fields, else its grid square fields.
std::optional<GridPosition> stationPosition(const Unit& record, std::string_view prefix,
                                            std::string& problem) {
    const std::string latName = std::string(prefix) + "LAT";
    const std::string lonName = std::string(prefix) + "LON";
    const auto lat = fieldData(record, latName);
    const auto lon = fieldData(record, lonName);
    if (lat && lon) {
        const auto latitude = readAdifCoordinate(*lat, true);
        const auto longitude = readAdifCoordinate(*lon, false);
        if (latitude && longitude) {
            return GridPosition{*latitude, *longitude};
        }
    }
    const std::string gridName = std::string(prefix) + "GRIDSQUARE";
    const auto grid = fieldData(record, gridName);
    if (!grid) {
        problem = "no " + latName + "/" + lonName + " and no " + gridName;
        return std::nullopt;
    }
    std::string locator(*grid);
    if (const auto extension = fieldData(record, gridName + "_EXT");
        extension && locator.size() == EXTENDED_LENGTH) {
        locator += *extension;
    }
    if (sameName(locator, FT8_FINAL_MESSAGE)) {
        problem = gridName + " 'RR73' is the FT8 message, not a square";
        return std::nullopt;
    }
    char32_t wide[LONGEST_LENGTH + 1];
    const std::size_t length = std::min(locator.size(), LONGEST_LENGTH + 1);
    for (std::size_t i = 0; i < length; ++i) {
        wide[i] = static_cast<unsigned char>(locator[i]);
    }
    const std::u32string_view text(wide, length);
    if (locator.size() > LONGEST_LENGTH || findGridLocatorProblem(text)) {
        problem = gridName + " '" + locator + "' is not a locator of 4, 6, 8 or 10 characters";
        return std::nullopt;
    }
    return gridCentre(text);
}

}  // namespace

Contact readContact(const Unit& record, std::optional<GridPosition> home) {
    Contact contact;
    std::string ownProblem;
    contact.own = stationPosition(record, "MY_", ownProblem);
    if (!contact.own && home) {
        contact.own = home;
    }
    std::string otherProblem;
    contact.other = stationPosition(record, "", otherProblem);
    if (!contact.own) {
        contact.problem = "own position: " + ownProblem + ", and no --home";
    } else if (!contact.other) {
        contact.problem = "contacted station: " + otherProblem;
    }
    const auto path = fieldData(record, "ANT_PATH");
    contact.longPath = path && sameName(*path, "L");
    return contact;
}

}  // namespace velmoro::adif
