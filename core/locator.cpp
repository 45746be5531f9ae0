#include "core/locator.h"

namespace velmoro {

namespace {

constexpr std::u32string_view PADDING = U"LL";  // its north-east corner is the square's centre
constexpr int ASCII_A = 'A';                    // letters count from A
constexpr int ASCII_ZERO = '0';                 // digits count from 0
constexpr int UNMAPPED_CODE = '?';              // the code of a character above 255
constexpr int LARGEST_CODE = 255;               // codes are one byte
constexpr double SUBSQUARE_CENTRE = 64.5;       // code of A less one half: a subsquare's centre
constexpr double FIELD_LONGITUDE = 20;          // degrees of longitude per field letter
constexpr double FIELD_LATITUDE = 10;           // degrees of latitude per field letter
constexpr double SQUARE_LONGITUDE = 2;          // degrees of longitude per square digit
constexpr double SQUARE_LATITUDE = 1;           // degrees of latitude per square digit
constexpr double SUBSQUARES_PER_LONGITUDE_DEGREE = 12;  // 5 minutes of longitude each
constexpr double SUBSQUARES_PER_LATITUDE_DEGREE = 24;   // 2.5 minutes of latitude each

std::string quoteCharacter(char32_t c) {
    if (c > U' ' && c < 0x7F) {
        return std::string("'") + static_cast<char>(c) + "'";
    }
    if (c == U' ') {
        return "a blank";
    }
    return codePointName(c);
}

}  // namespace

Text upperCaseText(const Text& text) {
    Text upper = text;
    for (char32_t& c : upper) {
        c = upperCaseCharacter(c);
    }
    return upper;
}

Text normaliseLocator(const Text& text) {
    Text normalised = upperCaseText(text);
    if (!normalised.empty() && normalised.size() <= SQUARE_LENGTH) {
        normalised += PADDING;
    }
    return normalised;
}

namespace {

/// The first character of a locator that its position does not accept.
template <typename Locator>
std::optional<LocatorProblem> findBadCharacter(const Locator& locator, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        const char32_t c = upperCaseCharacter(locator[i]);
        if (c < LOCATOR_FORMAT[i].first || c > LOCATOR_FORMAT[i].last) {
            return LocatorProblem{LocatorProblem::Kind::BadCharacter, length, i + 1, locator[i]};
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<LocatorProblem> findLocatorProblem(LocatorView locator) {
    const std::size_t length = locator.size();
    if (length > LOCATOR_LENGTH) {
        return LocatorProblem{LocatorProblem::Kind::TooLong, length, 0, 0};
    }
    if (length != LOCATOR_LENGTH) {
        return LocatorProblem{LocatorProblem::Kind::TooShort, length, 0, 0};
    }
    return findBadCharacter(locator, length);
}

std::optional<LocatorProblem> findGridLocatorProblem(std::u32string_view locator) {
    const std::size_t length = locator.size();
    if (length > LONGEST_LENGTH) {
        return LocatorProblem{LocatorProblem::Kind::TooLong, length, 0, 0};
    }
    if (length < SQUARE_LENGTH || length % 2 != 0) {
        return LocatorProblem{LocatorProblem::Kind::TooShort, length, 0, 0};
    }
    return findBadCharacter(locator, length);
}

bool locatorIsInvalid(LocatorView locator) {
    return findLocatorProblem(locator).has_value();
}

std::string describeLocatorProblem(const LocatorProblem& problem, LocatorForm form) {
    const bool grid = form == LocatorForm::Grid;
    switch (problem.kind) {
        case LocatorProblem::Kind::TooLong:
            return "too long: " + std::to_string(problem.length) + " characters, at most " +
                   (grid ? "10" : "6");
        case LocatorProblem::Kind::TooShort:
            return grid ? "too short: a locator has 4, 6, 8 or 10 characters"
                        : "too short: a locator has 6 characters, or 4 that stand for "
                          "subsquare LL";
        case LocatorProblem::Kind::BadCharacter:
            return "character " + std::to_string(problem.position) + " is " +
                   quoteCharacter(problem.character) + ", not " +
                   LOCATOR_FORMAT[problem.position - 1].description;
    }
    return {};
}

DecodedLocator decodeLocator(LocatorView locator) {
    DecodedLocator decoded{};
    for (std::size_t i = 0; i < decoded.codes.c.size() && i < locator.size(); ++i) {
        const char32_t c = locator[i];
        decoded.codes.c[i] = c <= LARGEST_CODE ? static_cast<int>(c) : UNMAPPED_CODE;
    }
    const auto& c = decoded.codes.c;
    // The whole-degree parts are exact integer sums; only the subsquare term is fractional.
    const double wholeLongitude =
        -180 + (c[0] - ASCII_A) * FIELD_LONGITUDE + (c[2] - ASCII_ZERO) * SQUARE_LONGITUDE;
    const double wholeLatitude =
        -90 + (c[1] - ASCII_A) * FIELD_LATITUDE + (c[3] - ASCII_ZERO) * SQUARE_LATITUDE;
    decoded.longitude =
        wholeLongitude + (c[4] - SUBSQUARE_CENTRE) / SUBSQUARES_PER_LONGITUDE_DEGREE;
    decoded.latitude = wholeLatitude + (c[5] - SUBSQUARE_CENTRE) / SUBSQUARES_PER_LATITUDE_DEGREE;
    return decoded;
}

}  // namespace velmoro
