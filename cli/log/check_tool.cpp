#include "cli/log/check_tool.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/log/check_options.h"
#include "cli/log/log_files.h"
#include "cli/output.h"
#include "cli/output_file.h"
#include "cli/platform.h"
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
// Room for what loggers and mail put before the first section: headers, a logger's own block.
constexpr std::size_t EDI_SIGNATURE_BYTES = 1 << 16;

std::string named(std::string_view path) {
    std::string quote(1, '\'');
    quote += escapedForTerminal(path);
    quote += '\'';
    return quote;
}

/// Writes the reports into the folder, stopping at the first that cannot be written.
bool writeReports(const std::string& folder, const check::ContestCheck& checked,
                  std::string_view title, Messages& messages, std::size_t& written) {
    if (const auto problem = makeFolder(folder)) {
        messages.say("cannot make the folder " + named(folder) + ": " + *problem);
        return false;
    }
    const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
    for (const check::ReportFile& file : check::reportFiles(checked)) {
        const std::string path = prefix + file.name;
        if (const auto problem =
                writeWholeFile(path, check::reportText(checked, file, title), Sync::Later)) {
            messages.say("cannot write " + named(path) + ": " + *problem +
                         "; no further report written");
            return false;
        }
        ++written;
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
        out.append(checkHelp().substr(1));
        return finishOutput(out, messages, EXIT_OK, EXIT_PROBLEM);
    }
    if (options->version) {
        out.append("velmoro-log " VELMORO_VERSION "\n");
        return finishOutput(out, messages, EXIT_OK, EXIT_PROBLEM);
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
    std::vector<check::ContestLog> logs;
    RepeatedProblems lineProblems(messages, "lines");
    std::optional<std::string> firstFolder;
    std::string contestName;
    for (const std::string& file : found.files) {
        auto read = readWholeFile(file);
        if (read.index() == 1) {
            messages.say("cannot read " + named(file) + ": " + std::get<1>(read) + "; left out");
            status = EXIT_PROBLEM;
            continue;
        }
        const std::string& text = std::get<0>(read);
        if (!edi::isEdiLog(std::string_view(text).substr(0, EDI_SIGNATURE_BYTES))) {
            messages.say(named(file) + ": not an EDI log (no [REG1TEST;1] line); left out");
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

    check::ContestRules rules = check::iaruRegion1Rules();
    rules.windowMinutes = options->minutes;
    const check::ContestCheck checked = check::checkContest(std::move(logs), rules);
    const std::string folder =
        options->out ? *options->out : *firstFolder + "/" + check::reportFolderName(contestName);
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
