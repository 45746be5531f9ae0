#include "cli/option_table.h"

namespace velmoro::cli {

namespace {

constexpr std::string_view INDENT = "  ";
constexpr std::string_view GAP = "  ";  // between names that reach the column and the text

/// The lines of a description joined into one paragraph.
std::string joinedLines(std::string_view text) {
    std::string joined(text);
    for (char& c : joined) {
        if (c == '\n') {
            c = ' ';
        }
    }
    return joined;
}

/// "--output" as roff's bold, each name of "-o, --output" so.
std::string boldNames(std::string_view names) {
    std::string out;
    while (!names.empty()) {
        const std::size_t comma = names.find(", ");
        out += "\\fB" + roffText(names.substr(0, comma)) + "\\fR";
        if (comma == std::string_view::npos) {
            break;
        }
        out += ", ";
        names.remove_prefix(comma + 2);
    }
    return out;
}

}  // namespace

std::string helpOptions(std::span<const OptionHelp> options, std::size_t column) {
    std::string out;
    for (const OptionHelp& option : options) {
        std::string head(INDENT);
        head += option.names;
        if (!option.value.empty()) {
            head += ' ';
            head += option.value;
        }
        head += head.size() < column ? std::string(column - head.size(), ' ') : std::string(GAP);
        out += head;
        for (std::string_view text = option.text; !text.empty();) {
            const std::size_t newline = text.find('\n');
            out += text.substr(0, newline);
            out += '\n';
            if (newline == std::string_view::npos) {
                break;
            }
            text.remove_prefix(newline + 1);
            out += std::string(column, ' ');
        }
    }
    return out;
}

std::string manualOptions(std::span<const OptionHelp> options) {
    std::string out;
    for (const OptionHelp& option : options) {
        out += ".TP\n";
        out += boldNames(option.names);
        if (!option.value.empty()) {
            out += " \\fI" + roffText(option.value) + "\\fR";
        }
        out += '\n';
        const std::string text = joinedLines(option.text);
        out += roffText(text);
        out += text.ends_with('.') ? "\n" : ".\n";
        if (!option.more.empty()) {
            out += roffText(option.more);
            out += '\n';
        }
    }
    return out;
}

std::string roffText(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '-') {
            out += "\\-";
        } else if (c == '\\') {
            out += "\\e";
        } else {
            out += c;
        }
    }
    if (out.starts_with('.') || out.starts_with('\'')) {
        out.insert(0, "\\&");
    }
    return out;
}

}  // namespace velmoro::cli
