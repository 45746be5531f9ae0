// Whether an ADIF writer's output is its input with only whole DISTANCE and ANT_AZ fields added:
// every input byte in order, and nothing else.
#pragma once

#include <charconv>
#include <optional>
#include <string_view>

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
        if (input.empty() || input.front() != output.front()) {
            return false;
        }
        input.remove_prefix(1);
        output.remove_prefix(1);
    }
    return input.empty();
}

}  // namespace velmoro::testing
