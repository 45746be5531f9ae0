// The logs a command line names, found and read: a file stands for itself, a folder for the EDI
// logs in it.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velmoro::cli {

/// A folder named among the logs that gave none.
struct FolderProblem {
    std::string folder;
    std::string cannotList;  ///< why it cannot be listed; empty when it holds no EDI log
};

struct LogFiles {
    std::vector<std::string> files;
    std::vector<FolderProblem> problems;
};

/// Whether a file name ends in .edi, in any case.
bool isEdiName(std::string_view name);

/// The logs the operands name: a file as given, a folder as its *.edi files (any case) in name
/// order.
LogFiles logFiles(const std::vector<std::string>& operands);

/// The whole file, or the reason it cannot be read.
std::variant<std::string, std::string> readWholeFile(const std::string& path);

/// The folder a path's file lies in, "." for a bare name.
std::string folderOf(const std::string& path);

}  // namespace velmoro::cli
