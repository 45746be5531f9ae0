/*
 * Turns the operands of a command line into the logs to read, and reads each one whole. logFiles
 * sorts every operand into `files`, `skipped` or `problems`: an existing entry that is neither a
 * folder nor a regular file is skipped, anything else that is not a folder is kept as given, and a
 * folder is listed for its .edi names. readWholeFile returns the text at index 0 of its variant or
 * a strerror message at index 1, and both alternatives are std::string, so callers must go by the
 * index. folderOf and firstByName pick a folder and one path from such lists.
 */
#include "cli/log/log_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <utility>

#include "cli/platform.h"
#include "core/constants.h"
#include "logs/contest_report.h"
#include "logs/log_text.h"

namespace velmoro::cli {

// The name must be longer than ".edi", so ".edi" alone is no EDI name; "a.EDI" passes, since 5 > 4
// and the last four bytes are compared by sameText.
bool isEdiName(std::string_view name) {
    constexpr std::string_view EXTENSION = ".edi";
    return name.size() > EXTENSION.size() &&
           logtext::sameText(name.substr(name.size() - EXTENSION.size()), EXTENSION);
}

LogFiles logFiles(const std::vector<std::string>& operands) {
    LogFiles found;
    for (const std::string& operand : operands) {
        std::error_code error;
        const std::filesystem::file_status status =
            std::filesystem::status(filesystemPath(operand), error);
        // status() with an error code gives a not-found status for a missing operand, so it fails
        // exists() and falls through to `files`, where reading it later reports why.
        if (std::filesystem::exists(status) && !std::filesystem::is_directory(status) &&
            !std::filesystem::is_regular_file(status)) {
            found.skipped.push_back(operand);
            continue;
        }
        if (!std::filesystem::is_directory(status)) {
            found.files.push_back(operand);  // a file, or a name whose reading will say why not
            continue;
        }
        std::vector<std::string> names;
        std::vector<std::string> skipped;
        // Listing stops at the first error; the folder then goes to `problems` with the message,
        // and the names gathered so far are dropped.
        for (std::filesystem::directory_iterator entry(filesystemPath(operand), error), end;
             !error && entry != end; entry.increment(error)) {
            const std::string name = pathBytes(entry->path().filename());
            std::error_code kindError;
            if (!isEdiName(name)) {
                continue;
            }
            (entry->is_regular_file(kindError) ? names : skipped).push_back(name);
        }
        if (error) {
            found.problems.push_back({operand, error.message()});
            continue;
        }
        // No `continue` here: a folder without any EDI log is a problem with an empty reason, yet
        // its skipped entries are still reported.
        if (names.empty()) {
            found.problems.push_back({operand, ""});
        }
        std::sort(names.begin(), names.end());
        std::sort(skipped.begin(), skipped.end());
        // "logs/" is kept as it is and "logs" becomes "logs/", so the joined paths never hold a
        // doubled slash.
        const std::string folder = operand.ends_with('/') ? operand : operand + "/";
        for (const std::string& name : names) {
            found.files.push_back(folder + name);
        }
        for (const std::string& name : skipped) {
            found.skipped.push_back(folder + name);
        }
    }
    return found;
}

std::variant<std::string, std::string> readWholeFile(const std::string& path) {
    std::FILE* in = openForReading(path);
    if (!in) {
        return std::variant<std::string, std::string>(std::in_place_index<1>, std::strerror(errno));
    }
    // Read straight into the text, with room for the whole file and one byte more where its size
    // is known, so that a single read finds its end; in blocks where it is not (a pipe).
    std::size_t room = READ_BLOCK_BYTES;
    // Seeking fails on a pipe, and `room` then stays at READ_BLOCK_BYTES. For a 100-byte file
    // `room` is 101, so fread returns 100 < 101 and the loop ends after one call; a file that grew
    // meanwhile fills `room` and is read on in blocks.
    if (std::fseek(in, 0, SEEK_END) == 0) {
        const long size = std::ftell(in);
        if (size >= 0) {
            room = static_cast<std::size_t>(size) + 1;
        }
        std::rewind(in);
    }
    std::string text;
    while (true) {
        const std::size_t had = text.size();
        text.resize(had + room);
        const std::size_t got = std::fread(text.data() + had, 1, room, in);
        // Shrinking back to the bytes actually read keeps `text` exactly the file's content after
        // each pass.
        text.resize(had + got);
        if (got < room) {
            break;
        }
        room = READ_BLOCK_BYTES;
    }
    const bool failed = std::ferror(in) != 0;
    // errno is taken before fclose, which may change it.
    const int error = errno;
    std::fclose(in);
    if (failed) {
        return std::variant<std::string, std::string>(std::in_place_index<1>, std::strerror(error));
    }
    return std::variant<std::string, std::string>(std::in_place_index<0>, std::move(text));
}

std::string folderOf(const std::string& path) {
    // Examples: "a/b/c.edi" gives "a/b", "/c.edi" gives "/", and "c.edi" gives ".".
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string firstByName(const std::vector<std::string>& paths) {
    const auto byName = [](const std::string& a, const std::string& b) {
        // The file name is compared first and the whole path only on a tie, so "z/a.edi" comes
        // before "a/b.edi".
        return std::make_pair(check::fileNameOf(a), std::string_view(a)) <
               std::make_pair(check::fileNameOf(b), std::string_view(b));
    };
    const auto first = std::min_element(paths.begin(), paths.end(), byName);
    return first == paths.end() ? std::string() : *first;
}

}  // namespace velmoro::cli
