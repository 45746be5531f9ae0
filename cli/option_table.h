// The options of a program as one table, from which its --help and its manual page are both
// written, so that the two say the same.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/argument_reader.h"

namespace velmoro::cli {

/// One option as a person reads of it, and as the program reads it.
struct OptionHelp {
    std::string_view names;  ///< as written: "--home", "-o, --output"
    std::string_view value;  ///< what follows it: "LOCATOR", "[TIME]" when it may be left out;
                             ///< empty for a flag
    std::string_view text;   ///< what it does, its lines as --help breaks them; empty: not shown
    std::string_view more = {};  ///< what only the manual page adds, one paragraph; may be empty
    std::string_view takes =
        {};  ///< what "needs a value" names as the values it takes; may be empty
};

/// -h and --help, -V and --version, as every program and command takes them.
inline constexpr OptionHelp HELP_OPTION{"-h, --help", "", "show this help and exit", ""};
inline constexpr OptionHelp VERSION_OPTION{"-V, --version", "", "show the version and exit", ""};

/// Reads arguments by a program's option tables: each option they name gets its action,
/// -h/--help and -V/--version are taken by every program and command, and an unknown option or
/// one without its value is said one way everywhere. The first problem ends the reading.
class OptionReader {
public:
    /// What an option does with its value (empty for a flag): a problem, or empty.
    using Action = std::function<std::string(std::string_view value)>;
    /// What an operand does; `standardInput` when it is "-" standing for it.
    using OperandAction = std::function<std::string(std::string_view operand, bool standardInput)>;
    /// Whether the argument after an option whose value may be left out is that value.
    using Accept = std::function<bool(std::string_view next)>;

    explicit OptionReader(std::initializer_list<std::span<const OptionHelp>> tables,
                          ArgumentReader::NegativeNumbers negativeNumbers =
                              ArgumentReader::NegativeNumbers::AreOptions);

    /// The action of the option with this name (any of its names).
    void on(std::string_view name, Action action);
    /// The same for an option whose value may be left out.
    void on(std::string_view name, Accept accept, Action action);
    void onOperand(OperandAction action) { operand_ = std::move(action); }
    /// Names the command in "unknown option '--fix' for check".
    void setCommand(std::string_view command) { command_ = command; }

    /// Reads the arguments; the first problem, or empty.
    std::string read(std::span<const std::string_view> args);

    bool help() const { return help_; }
    bool version() const { return version_; }

private:
    struct Rule {
        const OptionHelp* option;
        Accept accept;
        Action action;
    };

    std::vector<const OptionHelp*> options_;
    std::map<std::string_view, Rule> rules_;  ///< by each of the option's names
    OperandAction operand_;
    std::string_view command_;
    ArgumentReader::NegativeNumbers negativeNumbers_;
    bool help_ = false;
    bool version_ = false;
};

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
