#include "cli/log/report_folder.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <system_error>

#include "cli/output.h"
#include "cli/output_file.h"
#include "cli/parallel.h"
#include "cli/platform.h"

namespace velmoro::cli {

namespace {

namespace fs = std::filesystem;

constexpr int NAME_TRIES = 100;  // hidden names taken already before one is free: give up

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

/// Whether the file begins with `start`.
bool beginsWith(const fs::path& file, std::string_view start) {
    std::ifstream in(file, std::ios::binary);
    std::string head(start.size(), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    return in && head == start;
}

/// Whether a file in the folder is a report written by a check: a *.tsv under one of the
/// reports' headings, ranking.html, or a station page beside its *.tsv, each as the check begins
/// them. A name alone would take someone's own index.html or budget.tsv for a report.
bool isReport(const fs::path& folder, const std::string& name) {
    const fs::path file = folder / filesystemPath(name);
    if (name.ends_with(".tsv")) {
        return beginsWith(file, "line\tdate\ttime\tcall\t") ||
               beginsWith(file, "section\trank\tcall\t");
    }
    if (!name.ends_with(".html")) {
        return false;
    }
    const std::string stem = name.substr(0, name.size() - 5);
    std::error_code error;
    return (name == "ranking.html" ||
            fs::is_regular_file(folder / filesystemPath(stem + ".tsv"), error)) &&
           beginsWith(file,
                      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n");
}

/// Why the folder may not be replaced by the reports, or nothing.
std::optional<std::string> notReplaceable(const fs::path& folder, bool& exists) {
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
    // The first by name is told, so that the message is the same on every file system.
    std::optional<std::string> foreign;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = pathBytes(entry->path().filename());
        std::error_code kindError;
        if ((!entry->is_regular_file(kindError) || entry->is_symlink(kindError) ||
             !isReport(folder, name)) &&
            (!foreign || name < *foreign)) {
            foreign = name;
        }
    }
    if (error) {
        return "cannot be listed: " + error.message();
    }
    if (foreign) {
        return "holds " + quotedPath(*foreign) +
               ", which is no report; give --out a new folder or one of reports only";
    }
    return std::nullopt;
}

/// Removes the reports written into a folder of ours, then the folder.
bool removeReports(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code removeError;
        if (!isReportName(pathBytes(entry->path().filename())) ||
            !fs::remove(entry->path(), removeError)) {
            return false;
        }
    }
    return !error && fs::remove(folder, error);
}

/// A hidden name beside `folder` that nothing holds, made as an empty folder when `make`.
std::optional<fs::path> nameBeside(const fs::path& folder, std::string_view purpose, bool make,
                                   std::error_code& error) {
    static constexpr char LETTERS[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 pick(seed());
    std::uniform_int_distribution<std::size_t> letter(0, sizeof LETTERS - 2);
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about "." + text in Release.
    std::string base = ".";
    base += pathBytes(folder.filename());
    base += '.';
    base += purpose;
    base += '-';
    for (int attempt = 0; attempt < NAME_TRIES; ++attempt) {
        std::string name = base;
        for (int i = 0; i < 6; ++i) {
            name += LETTERS[letter(pick)];
        }
        const fs::path candidate = folder.parent_path() / filesystemPath(name);
        if (make) {
            // create_directory is false for a folder there already: another name is tried.
            if (fs::create_directory(candidate, error)) {
                return candidate;
            }
            if (error) {
                return std::nullopt;
            }
        } else {
            std::error_code probe;  // set for a name that is not there, which is what is sought
            if (fs::symlink_status(candidate, probe).type() == fs::file_type::not_found) {
                return candidate;
            }
        }
    }
    error = std::make_error_code(std::errc::file_exists);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> replaceReportFolder(const std::string& requested,
                                               const std::vector<ReportToWrite>& reports,
                                               std::size_t& written) {
    const std::string targetText = withoutTrailingSlashes(requested);
    const fs::path target = filesystemPath(targetText);
    bool exists = false;
    if (const auto problem = notReplaceable(target, exists)) {
        return "the report folder " + quotedPath(targetText) + " " + *problem +
               "; no report written";
    }
    const std::string kept = exists ? "; " + quotedPath(targetText) + " is left as it was" : "";
    std::error_code error;
    const auto fresh = nameBeside(target, "new", true, error);
    if (!fresh) {
        return "cannot make a folder beside " + quotedPath(targetText) + ": " + error.message() +
               kept;
    }
    const std::string freshText = pathBytes(*fresh);
    // Made and written on every processor. Once one fails, those after it are not begun; those
    // before it still are, so that the first to fail in order is the one told, as when written
    // one after the other.
    constexpr std::size_t NONE_FAILED = std::numeric_limits<std::size_t>::max();
    std::atomic<std::size_t> firstFailed{NONE_FAILED};
    std::vector<std::string> problems(reports.size());
    forEachIndexInParallel(reports.size(), [&](std::size_t i) {
        if (i > firstFailed) {
            return;
        }
        if (auto problem = writeNewFile(freshText + "/" + reports[i].name, reports[i].bytes())) {
            problems[i] = std::move(*problem);
            std::size_t failed = firstFailed;
            while (i < failed && !firstFailed.compare_exchange_weak(failed, i)) {
            }
        }
    });
    if (firstFailed != NONE_FAILED) {
        removeReports(*fresh);
        return "cannot write " + quotedPath(targetText + "/" + reports[firstFailed].name) + ": " +
               problems[firstFailed] + "; no report written" + kept;
    }
    // Synced once for all: a sync per report would cost more than the whole check.
    if (const auto problem = syncFileSystem(freshText)) {
        removeReports(*fresh);
        return "cannot write the reports for " + quotedPath(targetText) + ": " + *problem + kept;
    }
    std::optional<fs::path> old;
    if (exists) {
        old = nameBeside(target, "old", false, error);
        if (old) {
            fs::rename(target, *old, error);
        }
        if (!old || error) {
            removeReports(*fresh);
            return "cannot move the old reports in " + quotedPath(targetText) +
                   " aside: " + error.message() + kept;
        }
    }
    fs::rename(*fresh, target, error);
    if (error) {
        std::error_code restoreError;
        if (old) {
            fs::rename(*old, target, restoreError);
        }
        removeReports(*fresh);
        return "cannot put the reports in " + quotedPath(targetText) + ": " + error.message() +
               (!old || !restoreError ? kept
                                      : "; the old reports are in " + quotedPath(pathBytes(*old)));
    }
    written = reports.size();
    if (const auto problem = syncFileSystem(targetText)) {
        return "cannot write the reports in " + quotedPath(targetText) + ": " + *problem;
    }
    if (old && !removeReports(*old)) {
        return "cannot remove the old reports in " + quotedPath(pathBytes(*old));
    }
    return std::nullopt;
}

}  // namespace velmoro::cli
