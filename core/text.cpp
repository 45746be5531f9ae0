/*
 * Converts between UTF-8 bytes and Text, which holds one code point per element. sequenceAt reads
 * one sequence and checks its lead byte, its length, its continuation bytes, overlong forms,
 * surrogates and range. decodeUtf8 and isUtf8 both step through the bytes with it, so they accept
 * the same input. appendUtf8 writes code points back out and replaces any it cannot encode with
 * U+FFFD. encodeUtf8 and the decodeUtf8 that returns an optional wrap the forms that reuse a
 * buffer.
 */
#include "core/text.h"

#include <cstdio>

namespace velmoro {

namespace {

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;  // stands for what cannot be encoded
constexpr char32_t LAST_CODE_POINT = 0x10FFFF;      // Unicode ends here
constexpr char32_t FIRST_SURROGATE = 0xD800;        // surrogates are no characters of their own
constexpr char32_t LAST_SURROGATE = 0xDFFF;

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

/// Reads the character whose UTF-8 sequence begins at `bytes[i]`: its length in bytes, or 0 when
/// the sequence is not well-formed.
std::size_t sequenceAt(std::string_view bytes, std::size_t i, char32_t& codePoint) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t smallest = 0;  // anything below it is an overlong form
    // The lead byte's top bits give the sequence length and its low bits the first bits of the
    // code point; a stray continuation byte, or a byte of 0xF8 or above, cannot lead a sequence.
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
        smallest = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the bytes is refused before any of its continuation bytes
    // is read.
    if (bytes.size() - i < length) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[i + k]);
        if (!isContinuation(next)) {
            return 0;
        }
        // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29, which is U+00E9.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // A value below the smallest for its length is an overlong form, as C0 80 is for zero.
    if (codePoint < smallest || codePoint > LAST_CODE_POINT ||
        (codePoint >= FIRST_SURROGATE && codePoint <= LAST_SURROGATE)) {
        return 0;
    }
    return length;
}

}  // namespace

std::optional<Text> decodeUtf8(std::string_view bytes) {
    Text text;
    if (!decodeUtf8(bytes, text)) {
        return std::nullopt;
    }
    return text;
}

bool decodeUtf8(std::string_view bytes, Text& text) {
    // No text has more characters than bytes: size it once and cut it to what was decoded.
    text.resize(bytes.size());
    char32_t* const decoded = text.data();
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Decodes straight into the next element; count never passes i, so it stays inside the
        // resized text.
        const std::size_t length = sequenceAt(bytes, i, decoded[count]);
        if (length == 0) {
            // On failure the text keeps only the characters decoded before the bad sequence.
            text.resize(count);
            return false;
        }
        ++count;
        i += length;
    }
    text.resize(count);
    return true;
}

bool isUtf8(std::string_view bytes) {
    std::size_t i = 0;
    char32_t codePoint = 0;
    while (i < bytes.size()) {
        // ASCII bytes skip sequenceAt, which would also give each of them a length of 1.
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = sequenceAt(bytes, i, codePoint);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

void appendUtf8(std::string& out, std::u32string_view text) {
    // Locators and numbers are ASCII: a short leading ASCII run goes in with one append.
    constexpr std::size_t SHORT_RUN = 32;
    char run[SHORT_RUN];
    std::size_t ascii = 0;
    // Stops at the first non-ASCII character or after 32 characters; the rest of the text goes
    // through the loop below.
    while (ascii < text.size() && ascii < SHORT_RUN && text[ascii] < 0x80) {
        run[ascii] = static_cast<char>(text[ascii]);
        ++ascii;
    }
    out.append(run, ascii);
    for (char32_t c : text.substr(ascii)) {
        if (c > LAST_CODE_POINT || (c >= FIRST_SURROGATE && c <= LAST_SURROGATE)) {
            c = REPLACEMENT_CHARACTER;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
}

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    // One byte per character is exact for ASCII text; longer sequences make the string grow.
    out.reserve(text.size());
    appendUtf8(out, text);
    return out;
}

std::string codePointName(char32_t c) {
    char name[16];
    // Prints at least four hex digits, as in U+00D1; higher code points print all of their digits.
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

Text asciiText(std::string_view ascii) {
    return Text(ascii.begin(), ascii.end());
}

}  // namespace velmoro
