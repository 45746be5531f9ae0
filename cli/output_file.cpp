#include "cli/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace velmoro::cli {

namespace {

constexpr int MOST_LINKS_FOLLOWED = 40;  // as the kernel's own limit on a path's symbolic links
constexpr mode_t NEW_FILE_MODE = 0666;   // before the umask, as any program creating a file

std::string reasonOf(int errorNumber) {
    return std::strerror(errorNumber);
}

/// What a path names once its symbolic links are followed.
struct Destination {
    std::string path;  ///< with no symbolic link left at its end
    bool exists = false;
    struct stat status {};
};

/// The path a symbolic link holds, or empty with errno set.
std::string linkTarget(const std::string& link) {
    // Some links report no size (those under /proc): the room grows until the path fits.
    std::vector<char> room(256);
    while (true) {
        const ssize_t length = readlink(link.c_str(), room.data(), room.size());
        if (length < 0) {
            return {};
        }
        if (static_cast<std::size_t>(length) < room.size()) {
            return std::string(room.data(), static_cast<std::size_t>(length));
        }
        room.resize(room.size() * 2);
    }
}

std::optional<Destination> followLinks(std::string path, std::string& problem) {
    for (int links = 0; links <= MOST_LINKS_FOLLOWED; ++links) {
        Destination destination;
        destination.path = path;
        if (lstat(path.c_str(), &destination.status) != 0) {
            if (errno == ENOENT) {
                return destination;
            }
            problem = reasonOf(errno);
            return std::nullopt;
        }
        destination.exists = true;
        if (!S_ISLNK(destination.status.st_mode)) {
            return destination;
        }
        const std::string named = linkTarget(path);
        if (named.empty()) {
            problem = reasonOf(errno);
            return std::nullopt;
        }
        const std::size_t slash = path.rfind('/');
        // A relative link is read from the folder the link itself is in.
        path = named.starts_with('/') || slash == std::string::npos
                   ? named
                   : path.substr(0, slash + 1) + named;
    }
    problem = reasonOf(ELOOP);
    return std::nullopt;
}

/// Writes all of `bytes` to an open file, through short writes and interruptions.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::optional<std::string> writeInto(const std::string& path, std::string_view bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return reasonOf(errno);
    }
    if (!writeAll(fd, bytes)) {
        const int error = errno;
        close(fd);
        return reasonOf(error);
    }
    if (close(fd) != 0) {
        return reasonOf(errno);
    }
    return std::nullopt;
}

std::optional<std::string> replaceWhole(const Destination& destination, std::string_view bytes) {
    const std::size_t slash = destination.path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : destination.path.substr(0, slash + 1);
    const std::string name = destination.path.substr(slash == std::string::npos ? 0 : slash + 1);
    std::string temporary = folder + "." + name + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return reasonOf(errno);
    }
    mode_t mode = 0;
    if (destination.exists) {
        mode = destination.status.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = NEW_FILE_MODE & ~mask;
    }
    int error = 0;
    if (fchmod(fd, mode) != 0 || !writeAll(fd, bytes) || fsync(fd) != 0) {
        error = errno;
    }
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && rename(temporary.c_str(), destination.path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        unlink(temporary.c_str());
        return reasonOf(error);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> writeWholeFile(const std::string& path, std::string_view bytes) {
    std::string problem;
    const auto destination = followLinks(path, problem);
    if (!destination) {
        return problem;
    }
    if (!destination->exists || S_ISREG(destination->status.st_mode)) {
        return replaceWhole(*destination, bytes);
    }
    return writeInto(destination->path, bytes);
}

std::optional<std::string> writeNewFile(const std::string& path, std::string_view bytes) {
    // The mode is left to the umask, as for any file a program creates.
    const int fd =
        open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, NEW_FILE_MODE);
    if (fd < 0) {
        return reasonOf(errno);
    }
    int error = writeAll(fd, bytes) ? 0 : errno;
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        unlink(path.c_str());
        return reasonOf(error);
    }
    return std::nullopt;
}

std::optional<std::string> syncFileSystem(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return reasonOf(errno);
    }
    const int error = syncfs(fd) == 0 ? 0 : errno;
    close(fd);
    return error == 0 ? std::nullopt : std::optional<std::string>(reasonOf(error));
}

}  // namespace velmoro::cli
