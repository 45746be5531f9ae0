// The one way the command-line programs read their arguments: options and operands in any order,
// "--" ends the options, "-" alone is an operand (standard input), and an option's value follows
// as the next argument or, for a long option, after '=' ("--home JN61FV", "--home=JN61FV",
// "-o map.png").
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace velmoro::cli {

/// An option that takes a value, as read from the arguments.
struct OptionValue {
    bool given = false;    ///< the argument is this option
    bool missing = false;  ///< it is, but it is the last argument and has no value
    std::string_view text;

    explicit operator bool() const { return given; }
};

/// What every program says of an option given without its value, with what it takes where that
/// helps: "--units needs a value: km, mi or nmi".
std::string needsValue(std::string_view option, std::string_view takes = {});

class ArgumentReader {
public:
    /// How an argument that starts with '-' and a digit or '.' is taken: as an option (and so
    /// unknown), or as an operand, for programs whose operands are signed numbers.
    enum class NegativeNumbers { AreOptions, AreOperands };

    explicit ArgumentReader(std::span<const std::string_view> args,
                            NegativeNumbers negativeNumbers = NegativeNumbers::AreOptions)
        : args_(args), negativeNumbers_(negativeNumbers) {}

    /// Moves to the next argument, passing over a "--" that ends the options; false at the end.
    bool next();

    /// The argument the reader stands on.
    std::string_view current() const { return args_[index_]; }

    /// Whether it is an operand: after "--", "-" alone, or anything that is no option.
    bool isOperand() const;

    /// Whether it is "-" standing for standard input (not after "--", where it is a plain operand).
    bool isStandardInput() const { return !optionsEnded_ && current() == "-"; }

    /// Whether it is the option `name`, or `alias` where one is given ("-h", "--help").
    bool is(std::string_view name, std::string_view alias = {}) const;

    /// Whether it is -h or --help, and -V or --version: taken alike by every program and command.
    bool isHelp() const { return is("--help", "-h"); }
    bool isVersion() const { return is("--version", "-V"); }

    /// The value of the option `name` when the argument is it, as "NAME VALUE" or "NAME=VALUE";
    /// the next argument is taken as the value whatever it looks like.
    OptionValue value(std::string_view name);

    /// The same for an option whose value may be left out: the next argument is its value only
    /// when `takesNext` accepts it, and otherwise the option stands alone with an empty text.
    template <typename Accept>
    OptionValue optionalValue(std::string_view name, Accept takesNext) {
        OptionValue found = attached(name);
        if (!found && is(name)) {
            found.given = true;
            if (index_ + 1 < args_.size() && takesNext(args_[index_ + 1])) {
                found.text = args_[++index_];
            }
        }
        return found;
    }

private:
    /// The long option written as "--NAME=VALUE", or nothing given.
    OptionValue attached(std::string_view name) const;

    std::span<const std::string_view> args_;
    NegativeNumbers negativeNumbers_;
    std::size_t index_ = 0;
    bool started_ = false;
    bool optionsEnded_ = false;
};

}  // namespace velmoro::cli
