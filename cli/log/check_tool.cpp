#include "cli/log/check_tool.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/log/check_options.h"
#include "cli/log/check_rules.h"
#include "cli/log/log_files.h"
#include "cli/output.h"
#include "cli/output_file.h"
#include "core/constants.h"
#include "logs/contest_check.h"
#include "logs/contest_report.h"
#include "logs/edi.h"
#include "logs/edi_to_adif.h"
#include "logs/log_text.h"

namespace velmoro::cli {

namespace {

constexpr int EXIT_OK = 0;       // every log was read and every report written
constexpr int EXIT_PROBLEM = 1;  // a log left out or with unreadable lines, or a failed write
constexpr int EXIT_USAGE = 2;    // the command line itself was wrong
// Room for what loggers and mail put before the first section: headers, a logger's own block.
constexpr std::size_t EDI_SIGNATURE_BYTES = 1 << 16;
constexpr mode_t ALL_ACCESS = 0777;  // before the umask, as mkdir(1)

std::string named(std::string_view path) {
    std::string quote(1, '\'');
    quote += escapedForTerminal(path);
    quote += '\'';
    return quote;
}

/// The folder without the slashes after its name ("out/" is "out"), "/" as it is.
std::string withoutTrailingSlashes(std::string folder) {
    while (folder.size() > 1 && folder.ends_with('/')) {
        folder.pop_back();
    }
    return folder;
}

/// Whether a name is one the reports take: *.tsv or *.html.
bool isReportName(std::string_view name) {
    return name.ends_with(".tsv") || name.ends_with(".html");
}

/// Why the folder may not be replaced by the reports, or nothing: it must not be there yet, or
/// be a folder (not a link to one) holding only regular files named *.tsv or *.html, as a
/// folder of reports does, so that a folder of anything else is never deleted.
std::optional<std::string> notReplaceable(const std::string& folder, bool& exists) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(folder, error);
    exists = fs::exists(status);
    if (!exists) {
        return std::nullopt;
    }
    if (fs::is_symlink(status)) {
        return std::string("is a symbolic link; name the folder itself");
    }
    if (!fs::is_directory(status)) {
        return std::string("is there and is no folder");
    }
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().native();
        std::error_code kindError;
        if (!entry->is_regular_file(kindError) || entry->is_symlink(kindError) ||
            !isReportName(name)) {
            return "holds " + named(name) +
                   ", which is no report; give --out a new folder or one of reports only";
        }
    }
    if (error) {
        return "cannot be listed: " + error.message();
    }
    return std::nullopt;
}

/// Removes the reports written into a folder of ours, then the folder.
bool removeReports(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().native();
        if (!isReportName(name) || std::remove(entry->path().c_str()) != 0) {
            return false;
        }
    }
    return !error && rmdir(folder.c_str()) == 0;
}

/// A new empty folder beside `folder`, hidden, named after it; empty when it cannot be made.
std::string folderBeside(const std::string& folder, std::string_view purpose, int& error) {
    const std::string parent = folderOf(folder);
    const std::size_t slash = folder.rfind('/');
    const std::string name = slash == std::string::npos ? folder : folder.substr(slash + 1);
    std::string pattern = (parent == "/" ? std::string() : parent) + "/." + name + "." +
                          std::string(purpose) + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        error = errno;
        return {};
    }
    // mkdtemp makes it for its owner alone; a folder of reports is as open as mkdir(1) makes it.
    const mode_t mask = umask(0);
    umask(mask);
    if (chmod(pattern.c_str(), ALL_ACCESS & ~mask) != 0) {
        error = errno;
        rmdir(pattern.c_str());
        return {};
    }
    return pattern;
}

/// Writes every report into a new folder beside `target`, then puts it in the place of
/// `target`, so that the folder holds the reports of this check and nothing older, and a
/// failure on the way leaves the old reports as they were.
bool writeReports(const std::string& requested, const check::ContestCheck& checked,
                  const check::ReportContext& context, Messages& messages, std::size_t& written) {
    const std::string target = withoutTrailingSlashes(requested);
    bool exists = false;
    if (const auto problem = notReplaceable(target, exists)) {
        messages.say("the report folder " + named(target) + " " + *problem + "; no report written");
        return false;
    }
    const std::string kept = exists ? "; " + named(target) + " is left as it was" : "";
    int error = 0;
    const std::string fresh = folderBeside(target, "new", error);
    if (fresh.empty()) {
        messages.say("cannot make a folder beside " + named(target) + ": " + std::strerror(error) +
                     kept);
        return false;
    }
    const std::vector<check::ReportFile> files = check::reportFiles(checked);
    for (const check::ReportFile& file : files) {
        if (const auto problem =
                writeWholeFile(fresh + "/" + file.name,
                               check::reportText(checked, files, file, context), Sync::Later)) {
            messages.say("cannot write " + named(target + "/" + file.name) + ": " + *problem +
                         "; no report written" + kept);
            removeReports(fresh);
            return false;
        }
    }
    // Synced once for all: a sync per report would cost more than the whole check.
    if (const auto problem = syncFileSystem(fresh)) {
        messages.say("cannot write the reports for " + named(target) + ": " + *problem + kept);
        removeReports(fresh);
        return false;
    }
    std::string old;
    if (exists) {
        old = folderBeside(target, "old", error);
        // A folder renamed onto an empty one takes its place.
        if (old.empty() || std::rename(target.c_str(), old.c_str()) != 0) {
            error = errno;
            messages.say("cannot move the old reports in " + named(target) +
                         " aside: " + std::strerror(error) + kept);
            removeReports(fresh);
            if (!old.empty()) {
                rmdir(old.c_str());
            }
            return false;
        }
    }
    if (std::rename(fresh.c_str(), target.c_str()) != 0) {
        error = errno;
        const bool restored = old.empty() || std::rename(old.c_str(), target.c_str()) == 0;
        messages.say("cannot put the reports in " + named(target) + ": " + std::strerror(error) +
                     (restored ? kept : "; the old reports are in " + named(old)));
        removeReports(fresh);
        return false;
    }
    written = files.size();
    if (const auto problem = syncFileSystem(target)) {
        messages.say("cannot write the reports in " + named(target) + ": " + *problem);
        return false;
    }
    if (!old.empty() && !removeReports(old)) {
        messages.say("cannot remove the old reports in " + named(old));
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
        out.append(checkHelp().substr(1));
        return finishOutput(out, messages, EXIT_OK, EXIT_PROBLEM);
    }
    if (options->version) {
        out.append("velmoro-log " VELMORO_VERSION "\n");
        return finishOutput(out, messages, EXIT_OK, EXIT_PROBLEM);
    }
    auto rules = checkRules(*options);
    if (const auto* problem = std::get_if<std::string>(&rules)) {
        messages.say(*problem);
        return finishOutput(out, messages, EXIT_USAGE, EXIT_PROBLEM);
    }

    int status = EXIT_OK;
    const LogFiles found = logFiles(options->operands);
    for (const FolderProblem& problem : found.problems) {
        messages.say(problem.cannotList.empty()
                         ? "the folder " + named(problem.folder) + " holds no EDI log (*.edi)"
                         : "cannot list the folder " + named(problem.folder) + ": " +
                               problem.cannotList);
        status = EXIT_PROBLEM;
    }
    for (const std::string& file : found.skipped) {
        messages.say(named(file) + " is no regular file; skipped");
    }
    std::vector<check::ContestLog> logs;
    check::ReportContext context;
    std::vector<std::string> contestNames;
    std::vector<std::string> readFiles;
    RepeatedProblems lineProblems(messages, "lines");
    const auto refuse = [&](const std::string& file, std::string reason) {
        messages.say(named(file) + ": " + reason + "; left out");
        context.refused.push_back({file, "", std::move(reason)});
        status = EXIT_PROBLEM;
    };
    for (const std::string& file : found.files) {
        auto read = readWholeFile(file);
        if (read.index() == 1) {
            messages.say("cannot read " + named(file) + ": " + std::get<1>(read) + "; left out");
            context.refused.push_back({file, "", "cannot be read: " + std::get<1>(read)});
            status = EXIT_PROBLEM;
            continue;
        }
        const std::string& text = std::get<0>(read);
        if (!edi::isEdiLog(std::string_view(text).substr(0, EDI_SIGNATURE_BYTES))) {
            refuse(file, "not an EDI log (no [REG1TEST;1] line)");
            continue;
        }
        // Every report is UTF-8, whichever of the two a logger wrote.
        auto log = check::readContestLog(file, convert::utf8FromEdi(text));
        if (auto* problem = std::get_if<std::string>(&log)) {
            refuse(file, std::move(*problem));
            continue;
        }
        check::ContestLog& contestLog = std::get<check::ContestLog>(log);
        for (const check::LineProblem& problem : contestLog.problems) {
            lineProblems.say(named(file) + " line " + std::to_string(problem.line),
                             escapedForTerminal(problem.problem));
            status = EXIT_PROBLEM;
        }
        contestNames.push_back(contestLog.contestName);
        readFiles.push_back(file);
        logs.push_back(std::move(contestLog));
    }
    lineProblems.sayCounts();
    if (logs.empty()) {
        messages.say("no log to check");
        return finishOutput(out, messages, EXIT_PROBLEM, EXIT_PROBLEM);
    }

    const check::ContestCheck checked =
        check::checkContest(std::move(logs), std::get<check::ContestRules>(rules));
    context.title = check::contestTitle(checked.rules, contestNames);
    const std::string folder = options->out ? *options->out
                                            : folderOf(firstByName(readFiles)) + "/" +
                                                  check::reportFolderName(context.title);
    std::size_t written = 0;
    if (!writeReports(folder, checked, context, messages, written)) {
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
