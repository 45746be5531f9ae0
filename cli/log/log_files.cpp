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
#include "logs/log_text.h"

namespace velmoro::cli {

bool isEdiName(std::string_view name) {
    constexpr std::string_view EXTENSION = ".edi";
    return name.size() > EXTENSION.size() &&
           logtext::sameText(name.substr(name.size() - EXTENSION.size()), EXTENSION);
}

LogFiles logFiles(const std::vector<std::string>& operands) {
    LogFiles found;
    for (const std::string& operand : operands) {
        std::error_code error;
        if (!std::filesystem::is_directory(filesystemPath(operand), error)) {
            found.files.push_back(operand);
            continue;
        }
        std::vector<std::string> names;
        for (std::filesystem::directory_iterator entry(filesystemPath(operand), error), end;
             !error && entry != end; entry.increment(error)) {
            const std::string name = pathBytes(entry->path().filename());
            std::error_code kindError;
            // A folder or a pipe named *.edi is no log; a pipe would wait for a writer forever.
            if (isEdiName(name) && !entry->is_directory(kindError) && !entry->is_other(kindError)) {
                names.push_back(name);
            }
        }
        if (error) {
            found.problems.push_back({operand, error.message()});
            continue;
        }
        if (names.empty()) {
            found.problems.push_back({operand, ""});
        }
        std::sort(names.begin(), names.end());
        const std::string folder = operand.ends_with('/') ? operand : operand + "/";
        for (const std::string& name : names) {
            found.files.push_back(folder + name);
        }
    }
    return found;
}

std::variant<std::string, std::string> readWholeFile(const std::string& path) {
    std::FILE* in = openForReading(path);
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

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace velmoro::cli
