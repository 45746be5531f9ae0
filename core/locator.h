// Maidenhead grid locators: field (two letters), square (two digits) and subsquare (two
// letters), such as JN45LL. A square locator of four characters stands for its subsquare LL.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/text.h"

namespace velmoro {

inline constexpr std::size_t SQUARE_LENGTH = 4;    ///< field and square, padded to subsquare LL
inline constexpr std::size_t LOCATOR_LENGTH = 6;   ///< field, square and subsquare: two each
inline constexpr std::size_t EXTENDED_LENGTH = 8;  ///< and two digits more
inline constexpr std::size_t LONGEST_LENGTH = 10;  ///< and two letters more, as logs give them

/// What one character position of a locator accepts: the cells it counts along its axis.
struct CharacterRange {
    char32_t first;
    char32_t last;
    const char* description;

    constexpr int cells() const { return static_cast<int>(last - first) + 1; }
};

/// The locator format, position by position: odd positions count east, even ones north.
inline constexpr std::array<CharacterRange, LONGEST_LENGTH> LOCATOR_FORMAT{{
    {U'A', U'R', "a letter A to R"},  // field, longitude
    {U'A', U'R', "a letter A to R"},  // field, latitude
    {U'0', U'9', "a digit 0 to 9"},   // square, longitude
    {U'0', U'9', "a digit 0 to 9"},   // square, latitude
    {U'A', U'X', "a letter A to X"},  // subsquare, longitude
    {U'A', U'X', "a letter A to X"},  // subsquare, latitude
    {U'0', U'9', "a digit 0 to 9"},   // extended square, longitude
    {U'0', U'9', "a digit 0 to 9"},   // extended square, latitude
    {U'A', U'X', "a letter A to X"},  // extended subsquare, longitude
    {U'A', U'X', "a letter A to X"},  // extended subsquare, latitude
}};

/// A to Z for a to z; every other character as it is.
constexpr char32_t upperCaseCharacter(char32_t c) {
    return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c;
}

/// Upper-cases a to z; every other character is left as it is.
Text upperCaseText(const Text& text);

/// The upper-cased text, with "LL" appended when it has one to four characters. Nothing is
/// trimmed: a blank counts like any other character.
Text normaliseLocator(const Text& text);

/// The normalised locator a text stands for, without the heap: its characters up to the longest
/// locator are kept, upper-cased and padded, and of a longer text only its length. A text that is
/// already normalised stands for itself, so either may be given.
class LocatorView {
public:
    LocatorView(std::u32string_view text)
        : size_(!text.empty() && text.size() <= SQUARE_LENGTH ? text.size() + 2 : text.size()) {
        const std::size_t kept = size_ < chars_.size() ? size_ : chars_.size();
        for (std::size_t i = 0; i < kept; ++i) {
            chars_[i] = i < text.size() ? upperCaseCharacter(text[i]) : U'L';
        }
    }
    LocatorView(const Text& text) : LocatorView(std::u32string_view(text)) {}

    /// Characters of the normalised locator.
    std::size_t size() const { return size_; }
    /// Character i of the normalised locator; past EXTENDED_LENGTH characters, only the length is
    /// kept and this gives U+0000.
    char32_t operator[](std::size_t i) const { return i < chars_.size() ? chars_[i] : 0; }

private:
    std::size_t size_;
    std::array<char32_t, EXTENDED_LENGTH> chars_{};
};

/// The character codes c1 to c6 of a normalised locator's first six characters: the ASCII code
/// for ASCII, the code point up to 255, '?' (63) above it, and 0 past the end of the text.
struct LocatorCodes {
    std::array<int, 6> c{};
};

/// The lengths a locator may have. The window takes subsquare locators of six characters, a square
/// of four standing for its subsquare LL. Logs and the command-line companion's contest, ellipsoid
/// and conversion modes take grid locators of 4, 6, 8 or 10 characters, each naming its own cell:
/// two more digits cut a subsquare 10 by 10, two more letters that cell 24 by 24.
enum class LocatorForm { Subsquare, Grid };

/// Where a normalised locator breaks its format.
struct LocatorProblem {
    enum class Kind { TooShort, TooLong, BadCharacter };
    Kind kind;
    std::size_t length;    ///< characters in the normalised locator
    std::size_t position;  ///< 1-based position of the bad character (BadCharacter only)
    char32_t character;    ///< the bad character (BadCharacter only)
};

/// The first thing wrong with a normalised locator, or nothing when it is a well-formed
/// six-character locator: letters A to R, digits, letters A to X.
std::optional<LocatorProblem> findLocatorProblem(LocatorView locator);

/// The first thing wrong with a grid locator, or nothing when it is well formed: 4, 6, 8 or 10
/// characters of the locator format, letters in either case. Nothing is padded.
std::optional<LocatorProblem> findGridLocatorProblem(std::u32string_view locator);

/// True unless the normalised locator is a well-formed six-character locator.
bool locatorIsInvalid(LocatorView locator);

/// What is wrong, in English, for messages that quote the locator beside it.
std::string describeLocatorProblem(const LocatorProblem& problem,
                                   LocatorForm form = LocatorForm::Subsquare);

/// The codes and the position a normalised locator stands for.
struct DecodedLocator {
    LocatorCodes codes;
    double latitude;   ///< degrees, north positive
    double longitude;  ///< degrees, east positive
};

/// The centre of the subsquare a normalised locator names: 5 minutes of longitude by 2.5 minutes
/// of latitude, so JN45LL is at 45 + 23/48 N, 8 + 23/24 E. Never fails: an invalid locator gives
/// meaningless but finite values from the same formulas.
DecodedLocator decodeLocator(LocatorView locator);

}  // namespace velmoro
