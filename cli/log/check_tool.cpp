#include "cli/log/check_tool.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "cli/argument_reader.h"
#include "cli/units_option.h"
#include "cli/output.h"
#include "cli/output_file.h"
#include "core/constants.h"
#include "logs/contest_check.h"
#include "logs/contest_report.h"
#include "logs/edi.h"
#include "logs/log_text.h"

namespace velmoro::cli {

namespace {

constexpr int EXIT_OK = 0;       // every log was read and every report written
constexpr int EXIT_PROBLEM = 1;  // a log left out or with unreadable lines, or a failed write
constexpr int EXIT_USAGE = 2;    // the command line itself was wrong
constexpr long MOST_MINUTES = 24 * 60;  // a day: wider windows match nothing more in a contest
constexpr std::size_t EDI_SIGNATURE_BYTES = 4096;  // room for a BOM and blank lines before it
constexpr std::string_view NAMELESS_CONTEST = "contest";  // the folder when no log has a TName
constexpr mode_t NEW_FOLDER_MODE = 0777;                  // before the umask, as mkdir(1)

struct CheckOptions {
    long minutes = check::DEFAULT_WINDOW_MINUTES;
    std::optional<std::string> out;
    std::vector<std::string> operands;
    bool help = false;
};

std::optional<CheckOptions> parseCheckOptions(std::span<const std::string_view> args,
                                              std::string& error) {
    CheckOptions options;
    ArgumentReader reader(args);
    while (reader.next()) {
        if (reader.isOperand()) {
            options.operands.emplace_back(reader.current());
        } else if (reader.is("--help", "-h")) {
            options.help = true;
        } else if (const OptionValue minutes = reader.value("--minutes")) {
            long value = -1;
            const char* end = minutes.text.data() + minutes.text.size();
            if (minutes.missing || !logtext::allDigits(minutes.text) ||
                std::from_chars(minutes.text.data(), end, value).ptr != end ||
                value > MOST_MINUTES) {
                error = "--minutes " +
                        (minutes.missing ? std::string("needs a number")
                                         : "'" + escapedForTerminal(minutes.text) + "'") +
                        ": takes whole minutes, 0 to " + std::to_string(MOST_MINUTES);
                return std::nullopt;
            }
            options.minutes = value;
        } else if (const OptionValue out = reader.value("--out")) {
            if (out.missing || out.text.empty()) {
                error = "--out needs a folder";
                return std::nullopt;
            }
            options.out = std::string(out.text);
        } else if (const OptionValue units = reader.value("--units")) {
            // Taken as by every command, and changing nothing: contest points are in km.
            error = acceptedUnitsProblem(units.missing ? std::nullopt
                                                       : std::optional<std::string_view>(units.text));
            if (!error.empty()) {
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + escapedForTerminal(reader.current()) + "' for check";
            return std::nullopt;
        }
    }
    if (options.operands.empty() && !options.help) {
        error = "name the logs to check, or a folder of them";
        return std::nullopt;
    }
    return options;
}

std::string named(std::string_view path) {
    std::string quote(1, '\'');
    quote += escapedForTerminal(path);
    quote += '\'';
    return quote;
}

bool isEdiName(std::string_view name) {
    constexpr std::string_view EXTENSION = ".edi";
    return name.size() > EXTENSION.size() &&
           logtext::sameText(name.substr(name.size() - EXTENSION.size()), EXTENSION);
}

/// The logs the operands name: a file as given, a folder as its *.edi files (any case) in name
/// order. A folder that cannot be listed or holds no log is said.
std::vector<std::string> logFiles(const std::vector<std::string>& operands, Messages& messages,
                                  int& status) {
    std::vector<std::string> files;
    for (const std::string& operand : operands) {
        std::error_code error;
        if (!std::filesystem::is_directory(operand, error)) {
            files.push_back(operand);
            continue;
        }
        std::vector<std::string> names;
        for (std::filesystem::directory_iterator entry(operand, error), end; !error && entry != end;
             entry.increment(error)) {
            const std::string name = entry->path().filename().native();
            std::error_code kindError;
            if (isEdiName(name) && !entry->is_directory(kindError)) {
                names.push_back(name);
            }
        }
        if (error) {
            messages.say("cannot list the folder " + named(operand) + ": " + error.message());
            status = EXIT_PROBLEM;
            continue;
        }
        if (names.empty()) {
            messages.say("the folder " + named(operand) + " holds no EDI log (*.edi)");
            status = EXIT_PROBLEM;
        }
        std::sort(names.begin(), names.end());
        const std::string folder = operand.ends_with('/') ? operand : operand + "/";
        for (const std::string& name : names) {
            files.push_back(folder + name);
        }
    }
    return files;
}

/// The whole file, or the reason it cannot be read.
std::variant<std::string, std::string> readWholeFile(const std::string& path) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        return std::variant<std::string, std::string>(std::in_place_index<1>, std::strerror(errno));
    }
    std::string text;
    std::vector<char> block(READ_BLOCK_BYTES);
    while (const std::size_t got = std::fread(block.data(), 1, block.size(), in)) {
        text.append(block.data(), got);
    }
    const bool failed = std::ferror(in) != 0;
    const int error = errno;
    std::fclose(in);
    if (failed) {
        return std::variant<std::string, std::string>(std::in_place_index<1>, std::strerror(error));
    }
    return std::variant<std::string, std::string>(std::in_place_index<0>, std::move(text));
}

/// A text as a file name: letters, digits and . , + - kept, every other byte '_', and no leading
/// '.', so that no call, band or contest name can reach another folder or hide the file.
std::string safeFileName(std::string_view text) {
    std::string name;
    for (const char c : text) {
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || logtext::isDigit(c) ||
                          c == '.' || c == ',' || c == '+' || c == '-';
        name += kept ? c : '_';
    }
    if (name.starts_with('.')) {
        name[0] = '_';
    }
    return name;
}

/// A band's part of a file name: its key without blanks ("144MHz", "1,3GHz").
std::string bandPart(std::string_view bandKey) {
    std::string compact;
    for (const char c : bandKey) {
        if (c != ' ') {
            compact += c;
        }
    }
    return safeFileName(compact);
}

/// Hands out file names that differ from each other also where case does not count.
class FileNames {
public:
    std::string claim(const std::string& stem, std::string_view extension) {
        std::string name = stem + std::string(extension);
        for (int n = 2; !taken_.insert(logtext::upperCase(name)).second; ++n) {
            name = stem + "-" + std::to_string(n) + std::string(extension);
        }
        return name;
    }

private:
    std::set<std::string> taken_;
};

/// The folder a path's file lies in, "." for a bare name.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

/// Makes the folder unless it is one already.
std::optional<std::string> makeFolder(const std::string& folder) {
    if (mkdir(folder.c_str(), NEW_FOLDER_MODE) == 0) {
        return std::nullopt;
    }
    const int error = errno;
    struct stat status {};
    if (error == EEXIST && stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        return std::nullopt;
    }
    return std::string(std::strerror(error == EEXIST ? ENOTDIR : error));
}

struct Report {
    std::string name;
    std::string bytes;
};

/// Writes the reports into the folder, stopping at the first that cannot be written.
bool writeReports(const std::string& folder, const check::ContestCheck& checked,
                  std::string_view title, Messages& messages, std::size_t& written) {
    if (const auto problem = makeFolder(folder)) {
        messages.say("cannot make the folder " + named(folder) + ": " + *problem);
        return false;
    }
    FileNames names;
    const std::string page = names.claim("ranking", ".html");
    std::vector<std::string> rankings;
    for (const check::BandCheck& band : checked.bands) {
        rankings.push_back(names.claim("ranking_" + bandPart(band.bandKey), ".tsv"));
    }
    const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
    const auto write = [&](const std::string& name, std::string_view bytes) {
        if (const auto problem = writeWholeFile(prefix + name, bytes, Sync::Later)) {
            messages.say("cannot write " + named(prefix + name) + ": " + *problem +
                         "; no further report written");
            return false;
        }
        ++written;
        return true;
    };
    for (std::size_t b = 0; b < checked.bands.size(); ++b) {
        const check::BandCheck& band = checked.bands[b];
        for (std::size_t s = 0; s < band.stations.size(); ++s) {
            const std::string name =
                names.claim(safeFileName(logtext::upperCase(band.stations[s].log.call)) + "_" +
                                bandPart(band.bandKey),
                            ".tsv");
            if (!write(name, check::stationReport(band, s))) {
                return false;
            }
        }
        if (!write(rankings[b], check::bandRanking(band))) {
            return false;
        }
    }
    if (!write(page, check::rankingPage(checked, title))) {
        return false;
    }
    // Synced once for all: a sync per report would cost more than the whole check.
    if (const auto problem = syncFileSystem(folder)) {
        messages.say("cannot write the reports in " + named(folder) + ": " + *problem);
        return false;
    }
    return true;
}

}  // namespace

int runCheckTool(std::span<const std::string_view> args, std::FILE* outStream, std::FILE* err) {
    Output out(outStream);
    Messages messages(err, "velmoro-log");
    std::string error;
    const auto options = parseCheckOptions(args, error);
    if (!options) {
        messages.say(error);
        messages.write("Usage: ");
        messages.write(CHECK_USAGE.substr(CHECK_USAGE.find_first_not_of(' ')));
        messages.write("Try 'velmoro-log --help' for more information.\n");
        return EXIT_USAGE;
    }
    if (options->help) {
        out.append(CHECK_HELP.substr(1));
        return finishOutput(out, messages, EXIT_OK, EXIT_PROBLEM);
    }

    int status = EXIT_OK;
    const std::vector<std::string> files = logFiles(options->operands, messages, status);
    std::vector<check::ContestLog> logs;
    RepeatedProblems lineProblems(messages, "lines");
    std::optional<std::string> firstFolder;
    std::string contestName;
    for (const std::string& file : files) {
        auto read = readWholeFile(file);
        if (read.index() == 1) {
            messages.say("cannot read " + named(file) + ": " + std::get<1>(read) + "; left out");
            status = EXIT_PROBLEM;
            continue;
        }
        const std::string& text = std::get<0>(read);
        if (!edi::isEdiLog(std::string_view(text).substr(0, EDI_SIGNATURE_BYTES))) {
            messages.say(named(file) + ": not an EDI log (no [REG1TEST at its start); left out");
            status = EXIT_PROBLEM;
            continue;
        }
        auto log = check::readContestLog(file, text);
        if (const auto* problem = std::get_if<std::string>(&log)) {
            messages.say(named(file) + ": " + *problem + "; left out");
            status = EXIT_PROBLEM;
            continue;
        }
        check::ContestLog& contestLog = std::get<check::ContestLog>(log);
        for (const check::LineProblem& problem : contestLog.problems) {
            lineProblems.say(named(file) + " line " + std::to_string(problem.line),
                             escapedForTerminal(problem.problem));
            status = EXIT_PROBLEM;
        }
        if (!firstFolder) {
            firstFolder = folderOf(file);
            contestName = contestLog.contestName;
        }
        logs.push_back(std::move(contestLog));
    }
    lineProblems.sayCounts();
    if (logs.empty()) {
        messages.say("no log to check");
        return finishOutput(out, messages, EXIT_PROBLEM, EXIT_PROBLEM);
    }

    const check::ContestCheck checked = check::checkContest(std::move(logs), options->minutes);
    const std::string folder =
        options->out ? *options->out
                     : *firstFolder + "/" +
                           safeFileName(contestName.empty() ? NAMELESS_CONTEST : contestName);
    std::size_t written = 0;
    if (!writeReports(folder, checked, contestName.empty() ? "Contest check" : contestName,
                      messages, written)) {
        status = EXIT_PROBLEM;
    }

    const std::string summary = check::checkSummary(checked);
    for (std::size_t start = 0; start < summary.size();) {
        const std::size_t end = summary.find('\n', start);
        out.append(escapedForTerminal(summary.substr(start, end - start)));
        out.append("\n");
        start = end == std::string::npos ? summary.size() : end + 1;
    }
    out.append(std::to_string(written) + (written == 1 ? " report" : " reports") + " written to " +
               named(folder) + "\n");
    return finishOutput(out, messages, status, EXIT_PROBLEM);
}

}  // namespace velmoro::cli
