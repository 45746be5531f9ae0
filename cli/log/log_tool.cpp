/*
 * Runs velmoro-log. A leading `check` goes straight to the check tool. Otherwise parseLogOptions
 * turns the arguments into LogOptions, and help or version are answered first. The log is then
 * opened from FILE or standard input, and one of four paths is chosen: EDI to ADIF, ADIF to an EDI
 * entry, filling ADIF distances, or the EDI points run. Every path writes into one Output and
 * tells problems through one Messages. finishOutput receives the path's status along with
 * EXIT_PROBLEM and returns the exit code.
 */
#include "cli/log/log_tool.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "cli/log/adif_fill.h"
#include "cli/log/check_tool.h"
#include "cli/log/edi_report.h"
#include "cli/log/log_conversions.h"
#include "cli/log/log_options.h"
#include "cli/output.h"
#include "cli/output_file.h"
#include "cli/platform.h"
#include "core/text.h"

namespace velmoro::cli {

namespace {

constexpr int EXIT_OK = LOG_EXIT_OK;
constexpr int EXIT_PROBLEM = LOG_EXIT_PROBLEM;
constexpr int EXIT_USAGE = LOG_EXIT_USAGE;

/// `edi --from-adif`: the header file first, whole, then the log as it streams.
int runEntryFromAdif(const LogOptions& options, std::FILE* in, Output& out, Messages& messages) {
    // A copy, so the header's name and text can be added without touching the parsed options.
    EntryRequest request = options.entry;
    if (options.headerFile) {
        const std::string path(*options.headerFile);
        request.headerName = path;
        std::FILE* file = openForReading(path);
        if (!file) {
            messages.say("cannot open the header file '" + escapedForTerminal(path) +
                         "': " + std::strerror(errno));
            return EXIT_PROBLEM;
        }
        // The header file is read whole and closed before the log is streamed, and it is closed on
        // a failed read too.
        const bool read = readWhole(file, request.headerText);
        std::fclose(file);
        if (!read) {
            messages.say("error reading the header file '" + escapedForTerminal(path) + "'");
            return EXIT_PROBLEM;
        }
    }
    return writeEntryFromAdif(request, in, out, messages) ? EXIT_OK : EXIT_PROBLEM;
}

/// `adif --from-edi`: the whole log, as `edi` reads it.
int runAdifFromEdi(std::FILE* in, Output& out, Messages& messages) {
    std::string text;
    // The EDI log is held whole before conversion, unlike the streamed paths.
    if (!readWhole(in, text)) {
        messages.say("error reading the log");
        return EXIT_PROBLEM;
    }
    return writeAdifFromEdi(text, out, messages) ? EXIT_OK : EXIT_PROBLEM;
}

}  // namespace

int runLogTool(std::span<const std::string_view> args, std::FILE* in, std::FILE* outStream,
               std::FILE* err) {
    // check is handed over before any parsing, with the raw streams, because it has options of its
    // own.
    if (!args.empty() && args[0] == "check") {
        return runCheckTool(args.subspan(1), outStream, err);
    }
    Output out(outStream);
    Messages messages(err, "velmoro-log");
    std::string error;
    const auto options = parseLogOptions(args, error);
    // A wrong command line gets the error and every command's usage on standard error, and exits
    // 2.
    if (!options) {
        messages.say(error);
        messages.write(LOG_USAGE);
        messages.write(CHECK_USAGE);
        messages.write(LOG_USAGE_UNITS);
        messages.write("Try 'velmoro-log --help' for more information.\n");
        return EXIT_USAGE;
    }
    if (options->help) {
        out.append(logHelp());
        return finishOutput(out, messages, EXIT_OK, EXIT_PROBLEM);
    }
    if (options->version) {
        out.append("velmoro-log " VELMORO_VERSION "\n");
        return finishOutput(out, messages, EXIT_OK, EXIT_PROBLEM);
    }

    // No FILE, or -, reads standard input; only a file opened here is closed at the end.
    std::FILE* log = in;
    if (options->file && *options->file != "-") {
        const std::string path(*options->file);
        log = openForReading(path);
        if (!log) {
            messages.say("cannot open '" + escapedForTerminal(path) + "': " + std::strerror(errno));
            return EXIT_PROBLEM;
        }
    }
    int status = EXIT_OK;
    if (sameRegularFile(log, outStream)) {
        // Writing would feed the reading: the output would grow for as long as there is disk.
        std::string message = "standard input";
        // The file is named as given when it was opened here; otherwise the message speaks of
        // standard input.
        if (log != in) {
            message = '\'';
            message += escapedForTerminal(*options->file);
            message += '\'';
        }
        message += ": input file is output file";
        messages.say(message);
        status = EXIT_PROBLEM;
    } else if (options->fromEdi) {
        status = runAdifFromEdi(log, out, messages);
    } else if (options->fromAdif) {
        status = runEntryFromAdif(*options, log, out, messages);
    } else if (options->format == LogOptions::Format::Adif) {
        status = fillAdifLog(options->distance, log, out, messages);
    } else {
        status = runEdi(*options, log, out, messages);
    }
    if (log != in) {
        std::fclose(log);
    }
    return finishOutput(out, messages, status, EXIT_PROBLEM);
}

}  // namespace velmoro::cli
