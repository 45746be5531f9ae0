// velmoro-log's command line for its adif and edi commands.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/log/log_conversions.h"
#include "cli/log/log_help.h"
#include "logs/adif_distance.h"

namespace velmoro::cli {

inline constexpr int LOG_EXIT_OK = 0;       // the log was read and written
inline constexpr int LOG_EXIT_PROBLEM = 1;  // malformed data, an unreadable file, or a failed write
inline constexpr int LOG_EXIT_USAGE = 2;    // the command line itself was wrong

struct LogOptions {
    enum class Format { Adif, Edi };
    Format format = Format::Adif;
    adif::DistanceOptions distance;
    bool fix = false;
    bool all = false;
    bool fromEdi = false;
    bool fromAdif = false;
    EntryRequest entry;
    std::optional<std::string_view> headerFile;
    std::string_view firstEntryOption;  ///< an option that goes with --from-adif, for messages
    std::optional<std::string_view> file;
    bool help = false;
    bool version = false;
};

/// "1 contact", "2 contacts".
std::string counted(std::uint64_t count, const char* one, const char* many);

/// The options of `velmoro-log adif` and `velmoro-log edi`; nothing, with `error` set, when the
/// command line is wrong.
std::optional<LogOptions> parseLogOptions(std::span<const std::string_view> args,
                                          std::string& error);

}  // namespace velmoro::cli
