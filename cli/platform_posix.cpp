/*
 * The POSIX side of the platform functions. Arguments and paths pass through as the bytes given,
 * and the standard streams need no mode change. Folders are made with mkdir and checked with stat,
 * and two streams are compared with fstat.
 */
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "cli/output.h"
#include "cli/platform.h"

namespace velmoro::cli {

namespace {

constexpr mode_t NEW_FOLDER_MODE = 0777;  // before the umask, as mkdir(1)

}  // namespace

std::vector<std::string> commandLineArguments(int argc, char** argv) {
    // With argc 0 both ends are argv itself, so the list is empty rather than starting past the
    // end.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void useBinaryStandardStreams() {}

std::FILE* openForReading(const std::string& path) {
    return std::fopen(path.c_str(), "rb");
}

std::filesystem::path filesystemPath(const std::string& path) {
    return std::filesystem::path(path);
}

std::string pathBytes(const std::filesystem::path& path) {
    return path.native();
}

std::optional<std::string> makeFolder(const std::string& folder) {
    if (mkdir(folder.c_str(), NEW_FOLDER_MODE) == 0) {
        return std::nullopt;
    }
    // errno is kept before stat, which may overwrite it. An existing thing that is not a folder is
    // then reported with ENOTDIR's text.
    const int error = errno;
    struct stat status {};
    if (error == EEXIST && stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        return std::nullopt;
    }
    return std::string(std::strerror(error == EEXIST ? ENOTDIR : error));
}

bool sameRegularFile(std::FILE* input, std::FILE* output) {
    const int in = fileno(input);
    const int out = fileno(output);
    struct stat inStatus {};
    struct stat outStatus {};
    if (in < 0 || out < 0 || fstat(in, &inStatus) != 0 || fstat(out, &outStatus) != 0) {
        return false;
    }
    // Only the output has to be a regular file. A failed fileno or fstat on either stream gives
    // false.
    return S_ISREG(outStatus.st_mode) && inStatus.st_dev == outStatus.st_dev &&
           inStatus.st_ino == outStatus.st_ino;
}

int writeErrorNumber() {
    return errno;
}

}  // namespace velmoro::cli
