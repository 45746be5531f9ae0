// Whether an ADIF writer's output is its input with only whole DISTANCE and ANT_AZ fields added,
// or written into empty ones: every input byte in order, and nothing else.
#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace velmoro::testing {

/// The field at the start of `text` when it is a whole <DISTANCE:N>DATA or <ANT_AZ:N>DATA.
inline std::optional<std::string_view> writtenField(std::string_view text) {
    if (!text.starts_with("<DISTANCE:") && !text.starts_with("<ANT_AZ:")) {
        return std::nullopt;
    }
    const std::size_t colon = text.find(':');
    const std::size_t close = text.find('>');
    std::size_t length = 0;
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    const auto [end, error] = std::from_chars(text.data() + colon + 1, text.data() + close, length);
    if (error != std::errc() || end != text.data() + close || length > text.size() - close - 1) {
        return std::nullopt;
    }
    return text.substr(0, close + 1 + length);
}

/// Whether `text` starts with the end-of-record tag, in any case.
inline bool startsWithEndOfRecord(std::string_view text) {
    constexpr std::string_view TAG = "<EOR>";
    if (text.size() < TAG.size()) {
        return false;
    }
    for (std::size_t i = 0; i < TAG.size(); ++i) {
        const char c = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 32) : text[i];
        if (c != TAG[i]) {
            return false;
        }
    }
    return true;
}

/// Where `input` starts with an empty or blank DISTANCE or ANT_AZ field (<DISTANCE:0>,
/// <ant_az:00:N>, <DISTANCE:2> followed by two blanks) and `output` with the same field filled in
/// (same name, same type), the lengths of the two.
inline std::optional<std::pair<std::size_t, std::size_t>> filledIn(std::string_view input,
                                                                   std::string_view output) {
    // The reader takes a '>' up to 128 bytes after the '<'.
    constexpr std::size_t SPECIFIER_REACH = 129;
    if (!input.starts_with('<')) {
        return std::nullopt;
    }
    const std::size_t colon = input.substr(0, SPECIFIER_REACH).find(':');
    const std::size_t close = input.substr(0, SPECIFIER_REACH).find('>');
    if (colon == std::string_view::npos || close == std::string_view::npos || colon > close) {
        return std::nullopt;
    }
    const std::string_view name = input.substr(0, colon);  // with its '<'
    // The length is any number of digits, its data only blanks; the type follows as ":T", or
    // nothing.
    const std::size_t digitsEnd = input.find_first_not_of("0123456789", colon + 1);
    const std::string_view type = input.substr(digitsEnd, close - digitsEnd);
    std::size_t dataLength = 0;
    const std::from_chars_result lengthRead =
        std::from_chars(input.data() + colon + 1, input.data() + digitsEnd, dataLength);
    if (digitsEnd == colon + 1 || lengthRead.ec != std::errc() ||
        (!type.empty() && type.front() != ':') || dataLength > input.size() - close - 1 ||
        input.substr(close + 1, dataLength).find_first_not_of(" \t") != std::string_view::npos) {
        return std::nullopt;
    }
    std::string upper(name);
    for (char& c : upper) {
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    }
    if ((upper != "<DISTANCE" && upper != "<ANT_AZ") || !output.starts_with(name) ||
        output.substr(name.size(), 1) != ":") {
        return std::nullopt;
    }
    const std::size_t outClose = output.substr(0, SPECIFIER_REACH).find('>');
    if (outClose == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view specifier = output.substr(name.size() + 1, outClose - name.size() - 1);
    const std::size_t typeColon = specifier.find(':');
    std::size_t length = 0;
    const std::string_view digits = specifier.substr(0, typeColon);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), length);
    const std::string_view outType =
        typeColon == std::string_view::npos ? std::string_view() : specifier.substr(typeColon);
    if (error != std::errc() || end != digits.data() + digits.size() || outType != type ||
        length > output.size() - outClose - 1) {
        return std::nullopt;
    }
    return std::pair{close + 1 + dataLength, outClose + 1 + length};
}

/// The fields are added only just before a record's end tag: where the input goes on with <EOR>,
/// the output may first hold added fields.
inline bool onlyFieldsAdded(std::string_view input, std::string_view output) {
    while (!output.empty()) {
        if (startsWithEndOfRecord(input)) {
            std::size_t added = 0;
            while (const auto field = writtenField(output.substr(added))) {
                added += field->size();
            }
            if (added > 0 && startsWithEndOfRecord(output.substr(added))) {
                output.remove_prefix(added);
            }
        }
        if (const auto filled = filledIn(input, output)) {
            input.remove_prefix(filled->first);
            output.remove_prefix(filled->second);
            continue;
        }
        if (input.empty() || input.front() != output.front()) {
            return false;
        }
        input.remove_prefix(1);
        output.remove_prefix(1);
    }
    return input.empty();
}

}  // namespace velmoro::testing
