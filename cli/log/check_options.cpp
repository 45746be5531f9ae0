/*
 * Turns the arguments after "check" into CheckOptions with an OptionReader that knows the check
 * and units options. The reader calls one handler per option; each handler returns an empty string
 * on success or its error message. Operands are collected in order. --minutes must be whole digits
 * within the contest-rule bounds, and --rules and --out need a non-empty value. Without operands
 * the command line is refused, unless help or version was asked.
 */
#include "cli/log/check_options.h"

#include <charconv>
#include <system_error>

#include "cli/log/log_help.h"
#include "cli/option_table.h"
#include "cli/output.h"
#include "cli/units_option.h"
#include "logs/contest_rules.h"
#include "logs/log_text.h"

namespace velmoro::cli {

std::optional<CheckOptions> parseCheckOptions(std::span<const std::string_view> args,
                                              std::string& error) {
    CheckOptions options;
    OptionReader reader({CHECK_OPTIONS, UNITS_OPTIONS});
    reader.setCommand("check");
    reader.onOperand([&](std::string_view operand, bool) {
        options.operands.emplace_back(operand);
        return std::string();
    });
    reader.on("--minutes", [&](std::string_view text) {
        long value = -1;
        const char* end = text.data() + text.size();
        // A number too large to hold leaves the value as it was: the error must be looked at.
        const auto [stop, problem] = std::from_chars(text.data(), end, value);
        // allDigits refuses signs and other characters, stop != end catches trailing text, and
        // problem catches a run too long for long. "-5", "5m" and an overlong number all get the
        // same message. "90" passes when it lies within the bounds.
        if (!logtext::allDigits(text) || stop != end || problem != std::errc() ||
            value < check::LEAST_WINDOW_MINUTES || value > check::MOST_WINDOW_MINUTES) {
            return "--minutes '" + escapedForTerminal(text) + "': takes whole minutes, " +
                   std::to_string(check::LEAST_WINDOW_MINUTES) + " to " +
                   std::to_string(check::MOST_WINDOW_MINUTES);
        }
        options.minutes = value;
        return std::string();
    });
    reader.on("--rules", [&](std::string_view text) {
        if (text.empty()) {
            return needsValue("--rules", "a rules file");
        }
        options.rules = std::string(text);
        return std::string();
    });
    reader.on("--out", [&](std::string_view text) {
        if (text.empty()) {
            return needsValue("--out", "a folder");
        }
        options.out = std::string(text);
        return std::string();
    });
    // Taken as by every command, and changing nothing: contest points are in km.
    reader.on("--units", [](std::string_view text) { return acceptedUnitsProblem(text); });
    // A non-empty error, from a handler or from the reader itself, yields no options at all.
    error = reader.read(args);
    if (!error.empty()) {
        return std::nullopt;
    }
    options.help = reader.help();
    options.version = reader.version();
    // Help and version stand without operands, since neither needs a log.
    if (options.operands.empty() && !options.help && !options.version) {
        error = "name the logs to check, or a folder of them";
        return std::nullopt;
    }
    return options;
}

}  // namespace velmoro::cli
