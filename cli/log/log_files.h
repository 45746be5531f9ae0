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
    /// *.edi entries of a folder, and operands, that are no regular file (a folder, a pipe, a
    /// socket, a device): passed over, since reading a pipe would wait for a writer for ever.
    std::vector<std::string> skipped;
};

/// Whether a file name ends in .edi, in any case.
bool isEdiName(std::string_view name);

/// The logs the operands name: a file as given, a folder as its *.edi files (any case) in name
/// order; what is no regular file is skipped.
LogFiles logFiles(const std::vector<std::string>& operands);

/// The whole file, or the reason it cannot be read.
std::variant<std::string, std::string> readWholeFile(const std::string& path);

/// The folder a path's file lies in, "." for a bare name.
std::string folderOf(const std::string& path);

/// The path whose file name comes first (byte order; the whole path breaks a tie), so that the
/// logs named in any order give one answer; empty when there is none.
std::string firstByName(const std::vector<std::string>& paths);

}  // namespace velmoro::cli
