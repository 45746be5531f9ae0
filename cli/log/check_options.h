// The command line of velmoro-log check.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmoro::cli {

struct CheckOptions {
    std::optional<long> minutes;       ///< the window, 1 to 1440, over the rules' own
    std::optional<std::string> rules;  ///< the rules file; none: IARU Region 1 rules
    std::optional<std::string> out;
    std::vector<std::string> operands;
    bool help = false;
    bool version = false;
};

/// The options of `velmoro-log check` (the arguments after "check"); nothing, with `error` set,
/// when the command line is wrong.
std::optional<CheckOptions> parseCheckOptions(std::span<const std::string_view> args,
                                              std::string& error);

}  // namespace velmoro::cli
