// The options of a program as one table, from which its --help and its manual page are both
// written, so that the two say the same.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace velmoro::cli {

/// One option as a person reads of it.
struct OptionHelp {
    std::string_view names;  ///< as written: "--home", "-o, --output"
    std::string_view value;  ///< what follows it: "LOCATOR", "[TIME]"; empty for a flag
    std::string_view text;   ///< what it does, its lines as --help breaks them
    std::string_view more;   ///< what only the manual page adds, one paragraph; may be empty
};

/// -h and --help, -V and --version, as every program and command takes them.
inline constexpr OptionHelp HELP_OPTION{"-h, --help", "", "show this help and exit", ""};
inline constexpr OptionHelp VERSION_OPTION{"-V, --version", "", "show the version and exit", ""};

/// The options for --help: names and value indented by two, each description from `column` on
/// (two blanks after names that reach it).
std::string helpOptions(std::span<const OptionHelp> options, std::size_t column);

/// The same options as a manual page's tagged paragraphs (.TP), the description as one sentence
/// followed by what only the manual adds.
std::string manualOptions(std::span<const OptionHelp> options);

/// Text as roff reads it literally: '-' as \-, '\' as \e, a line start that would be a request
/// ('.' or '\'') protected.
std::string roffText(std::string_view text);

}  // namespace velmoro::cli
