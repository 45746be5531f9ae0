// The folder a contest check writes its reports into, replaced whole: the new reports are
// written into a hidden folder beside it, which takes its place only once all are written, so a
// rerun leaves nothing stale and a failure leaves the old reports as they were.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmoro::cli {

/// One file of the reports: its name in the folder and its bytes, made when it is written, on one
/// of several threads that make and write reports side by side.
struct ReportToWrite {
    std::string name;
    std::function<std::string()> bytes;
};

/// Writes every report into a new folder beside `folder` and puts that in the folder's place.
/// The folder must not be there yet, or be a folder (not a link) holding only reports a check
/// wrote, so that a folder of anything else, pages and tables of one's own too, is never deleted.
/// Returns what went wrong, in words that name the folder, or nothing; `written` counts the reports
/// in place.
std::optional<std::string> replaceReportFolder(const std::string& folder,
                                               const std::vector<ReportToWrite>& reports,
                                               std::size_t& written);

}  // namespace velmoro::cli
