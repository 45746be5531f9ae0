#include "cli/log/check_tool.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "cli/log/check_options.h"
#include "cli/log/check_rules.h"
#include "cli/log/log_files.h"
#include "cli/log/report_folder.h"
#include "cli/output.h"
#include "cli/output_file.h"
#include "cli/parallel.h"
#include "cli/platform.h"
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

/// One log file read: the log, or why it is left out and the message that says so.
struct ReadLog {
    std::variant<check::ContestLog, check::RefusedLog> log;
    std::string leftOut;
};

ReadLog readLogFile(const std::string& file) {
    const auto bytes = readWholeFile(file);
    if (bytes.index() == 1) {
        const std::string& reason = std::get<1>(bytes);
        return {check::RefusedLog{file, "", "cannot be read: " + reason},
                "cannot read " + quotedPath(file) + ": " + reason + "; left out"};
    }
    const std::string& text = std::get<0>(bytes);
    if (!edi::isEdiLog(std::string_view(text).substr(0, EDI_SIGNATURE_BYTES))) {
        const std::string reason = "not an EDI log (no [REG1TEST;1] line)";
        return {check::RefusedLog{file, "", reason},
                quotedPath(file) + ": " + reason + "; left out"};
    }
    // Every report is UTF-8, whichever of the two a logger wrote.
    ReadLog read{check::readContestLog(file, convert::utf8FromEdi(text)), ""};
    if (const auto* refused = std::get_if<check::RefusedLog>(&read.log)) {
        read.leftOut = quotedPath(file) + ": " + refused->reason + "; left out";
    }
    return read;
}

/// For each file, nothing when it is to be read, else the message that says why not. A log named
/// twice, in a folder named too, or through a link, is one log: read twice, it would stand in for
/// itself as the station's later log and count twice for the contest's name. Of its names the
/// first by name is kept, so that the reports are the same in any order.
std::vector<std::optional<std::string>> filesReadOnce(const std::vector<std::string>& files) {
    std::vector<std::optional<std::filesystem::path>> wheres;
    std::map<std::filesystem::path, std::string> keptName;
    for (const std::string& file : files) {
        std::error_code whereError;
        auto where = std::filesystem::weakly_canonical(filesystemPath(file), whereError);
        if (whereError) {
            wheres.emplace_back();
            continue;
        }
        const auto [kept, isNew] = keptName.emplace(where, file);
        if (!isNew && file < kept->second) {
            kept->second = file;
        }
        wheres.emplace_back(std::move(where));
    }
    std::vector<std::optional<std::string>> notRead(files.size());
    std::set<std::filesystem::path> readOnce;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!wheres[i]) {
            continue;
        }
        const std::string& kept = keptName[*wheres[i]];
        if (kept != files[i] || !readOnce.insert(*wheres[i]).second) {
            notRead[i] = quotedPath(files[i]) +
                         (kept == files[i] ? " is named more than once"
                                           : " is the same file as " + quotedPath(kept)) +
                         "; read once";
        }
    }
    return notRead;
}

/// Writes every report into the folder, replacing what a former check wrote there.
bool writeReports(const std::string& folder, const check::ContestCheck& checked,
                  const check::ReportContext& context, Messages& messages, std::size_t& written) {
    const std::vector<check::ReportFile> files = check::reportFiles(checked);
    std::vector<ReportToWrite> reports;
    reports.reserve(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        reports.push_back({files[i].name, [&files, &checked, &context, i] {
                               return check::reportText(checked, files, files[i], context);
                           }});
    }
    if (const auto problem = replaceReportFolder(folder, reports, written)) {
        messages.say(*problem);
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
                         ? "the folder " + quotedPath(problem.folder) + " holds no EDI log (*.edi)"
                         : "cannot list the folder " + quotedPath(problem.folder) + ": " +
                               problem.cannotList);
        status = EXIT_PROBLEM;
    }
    for (const std::string& file : found.skipped) {
        messages.say(quotedPath(file) + " is no regular file; skipped");
    }
    std::vector<check::ContestLog> logs;
    check::ReportContext context;
    std::vector<std::string> contestNames;
    std::vector<std::string> readFiles;
    RepeatedProblems lineProblems(messages, "lines");
    const std::vector<std::optional<std::string>> notRead = filesReadOnce(found.files);
    std::vector<ReadLog> read(found.files.size());
    forEachIndexInParallel(found.files.size(), [&](std::size_t i) {
        if (!notRead[i]) {
            read[i] = readLogFile(found.files[i]);
        }
    });
    // Told in the order of the files, as if read one after the other.
    for (std::size_t i = 0; i < found.files.size(); ++i) {
        const std::string& file = found.files[i];
        if (notRead[i]) {
            messages.say(*notRead[i]);
            continue;
        }
        if (auto* refused = std::get_if<check::RefusedLog>(&read[i].log)) {
            messages.say(read[i].leftOut);
            context.refused.push_back(std::move(*refused));
            status = EXIT_PROBLEM;
            continue;
        }
        check::ContestLog& contestLog = std::get<check::ContestLog>(read[i].log);
        for (const check::LineProblem& problem : contestLog.problems) {
            lineProblems.say(quotedPath(file) + " line " + std::to_string(problem.line),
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
        check::checkContest(std::move(logs), std::get<check::ContestRules>(rules), context.refused,
                            [](std::size_t count, const std::function<void(std::size_t)>& judge) {
                                forEachIndexInParallel(count, judge);
                            });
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
               quotedPath(folder) + "\n");
    return finishOutput(out, messages, status, EXIT_PROBLEM);
}

}  // namespace velmoro::cli
