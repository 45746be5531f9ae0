// The Windows side of platform.h and output_file.h: every path is UTF-8 turned into UTF-16 for the
// wide (W) functions, so that a name in any script opens whatever the code page.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cli/output.h"
#include "cli/output_file.h"
#include "cli/platform.h"

namespace velmoro::cli {

namespace {

constexpr DWORD MOST_BYTES_PER_WRITE = 1 << 30;  // WriteFile takes a 32-bit count
constexpr int TEMPORARY_NAME_TRIES = 100;        // names taken by others before giving up

std::wstring wide(const std::string& utf8) {
    if (utf8.empty()) {
        return {};
    }
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), length);
    return text;
}

std::string utf8(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

/// The reason for a Windows error in the words the POSIX build uses where there are such words,
/// so that a message reads the same on both; Windows' own text for the rest.
std::string reasonOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
            return std::strerror(ENOENT);
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
            return std::strerror(EACCES);
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return std::strerror(ENOSPC);
        case ERROR_ALREADY_EXISTS:
        case ERROR_FILE_EXISTS:
            return std::strerror(EEXIST);
        case ERROR_DIRECTORY:
            return std::strerror(ENOTDIR);
        case ERROR_FILENAME_EXCED_RANGE:
            return std::strerror(ENAMETOOLONG);
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA:
        case ERROR_PIPE_NOT_CONNECTED:
            return std::strerror(EPIPE);
        default:
            break;
    }
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || text == nullptr) {
        return "Windows error " + std::to_string(error);
    }
    std::string reason = utf8(std::wstring(text, length));
    LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == ' ' || reason.back() == '.')) {
        reason.pop_back();
    }
    return reason;
}

bool writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD count =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size(), MOST_BYTES_PER_WRITE));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), count, &written, nullptr)) {
            return false;
        }
        if (written == 0) {
            // A device that takes nothing would keep this loop going for ever.
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

/// Writes all of `bytes` into a new file, flushes it to the disk and closes it: the first error,
/// or 0.
DWORD writeFlushAndClose(HANDLE file, std::string_view bytes) {
    DWORD error = 0;
    if (!writeAll(file, bytes) || !FlushFileBuffers(file)) {
        error = GetLastError();
    }
    if (!CloseHandle(file) && error == 0) {
        error = GetLastError();
    }
    return error;
}

std::optional<std::string> writeInto(const std::wstring& path, std::string_view bytes) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return reasonOf(GetLastError());
    }
    const DWORD error = writeAll(file, bytes) ? 0 : GetLastError();
    CloseHandle(file);
    return error == 0 ? std::nullopt : std::optional<std::string>(reasonOf(error));
}

/// Where a temporary file beside `path` begins: its folder, a dot and its name.
std::wstring temporaryStem(const std::wstring& path) {
    const std::size_t cut = path.find_last_of(L"/\\:");
    const std::size_t start = cut == std::wstring::npos ? 0 : cut + 1;
    return path.substr(0, start) + L"." + path.substr(start) + L".";
}

std::optional<std::string> replaceWhole(const std::wstring& path, std::string_view bytes) {
    const std::wstring stem = temporaryStem(path);
    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    unsigned long long seed =
        GetTickCount64() ^ (static_cast<unsigned long long>(GetCurrentProcessId()) << 20);
    for (int tries = 0; tries < TEMPORARY_NAME_TRIES && file == INVALID_HANDLE_VALUE; ++tries) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        temporary = stem + std::to_wstring(seed >> 40);
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) {
            break;
        }
    }
    if (file == INVALID_HANDLE_VALUE) {
        return reasonOf(GetLastError());
    }
    DWORD error = writeFlushAndClose(file, bytes);
    if (error == 0 && !MoveFileExW(temporary.c_str(), path.c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = GetLastError();
    }
    if (error != 0) {
        DeleteFileW(temporary.c_str());
        return reasonOf(error);
    }
    return std::nullopt;
}

/// The path a symbolic link leads to, or the path itself when it is no link.
std::wstring followedPath(const std::wstring& path, HANDLE opened) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        return path;
    }
    std::wstring target(MAX_PATH, L'\0');
    DWORD length =
        GetFinalPathNameByHandleW(opened, target.data(), static_cast<DWORD>(target.size()), 0);
    if (length >= target.size()) {
        target.resize(length);
        length =
            GetFinalPathNameByHandleW(opened, target.data(), static_cast<DWORD>(target.size()), 0);
    }
    if (length == 0 || length >= target.size()) {
        return path;
    }
    target.resize(length);
    return target;
}

}  // namespace

std::vector<std::string> commandLineArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr) {
        return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
    }
    std::vector<std::string> result;
    for (int i = 1; i < count; ++i) {
        result.push_back(utf8(arguments[i]));
    }
    LocalFree(arguments);
    return result;
}

void useBinaryStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

std::FILE* openForReading(const std::string& path) {
    return _wfopen(wide(path).c_str(), L"rb");
}

std::filesystem::path filesystemPath(const std::string& path) {
    return std::filesystem::path(wide(path));
}

std::string pathBytes(const std::filesystem::path& path) {
    return utf8(path.native());
}

std::optional<std::string> makeFolder(const std::string& folder) {
    const std::wstring path = wide(folder);
    if (CreateDirectoryW(path.c_str(), nullptr)) {
        return std::nullopt;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS) {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            return std::nullopt;
        }
        return std::string(std::strerror(ENOTDIR));
    }
    return reasonOf(error);
}

bool sameRegularFile(std::FILE* input, std::FILE* output) {
    const int in = _fileno(input);
    const int out = _fileno(output);
    if (in < 0 || out < 0) {
        return false;
    }
    const auto inHandle = reinterpret_cast<HANDLE>(_get_osfhandle(in));
    const auto outHandle = reinterpret_cast<HANDLE>(_get_osfhandle(out));
    if (inHandle == INVALID_HANDLE_VALUE || outHandle == INVALID_HANDLE_VALUE ||
        GetFileType(inHandle) != FILE_TYPE_DISK || GetFileType(outHandle) != FILE_TYPE_DISK) {
        return false;
    }
    // The 128-bit file id with its volume's serial number: the older 64-bit file index is not
    // unique on every file system, and Wine gives none for standard streams. Wine gives those a
    // volume serial number of 0, so 0 stands for any volume: at worst a run is refused.
    FILE_ID_INFO inId{};
    FILE_ID_INFO outId{};
    FILE_STANDARD_INFO outFile{};
    if (!GetFileInformationByHandleEx(inHandle, FileIdInfo, &inId, sizeof inId) ||
        !GetFileInformationByHandleEx(outHandle, FileIdInfo, &outId, sizeof outId) ||
        !GetFileInformationByHandleEx(outHandle, FileStandardInfo, &outFile, sizeof outFile)) {
        return false;
    }
    const bool sameVolume = inId.VolumeSerialNumber == outId.VolumeSerialNumber ||
                            inId.VolumeSerialNumber == 0 || outId.VolumeSerialNumber == 0;
    return !outFile.Directory && sameVolume &&
           std::memcmp(&inId.FileId, &outId.FileId, sizeof inId.FileId) == 0;
}

int writeErrorNumber() {
    // The C library calls a pipe whose reader has gone EINVAL; POSIX and its users say EPIPE.
    const DWORD error = GetLastError();
    return error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED
               ? EPIPE
               : errno;
}

// Windows lets no ordinary user flush a whole volume, so each file is flushed as it is written
// and syncFileSystem has nothing left to do.
std::optional<std::string> writeWholeFile(const std::string& path, std::string_view bytes) {
    const std::wstring name = wide(path);
    const HANDLE probe = CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) {
            return replaceWhole(name, bytes);
        }
        return reasonOf(error);
    }
    const DWORD type = GetFileType(probe);
    FILE_STANDARD_INFO file{};
    const bool known =
        GetFileInformationByHandleEx(probe, FileStandardInfo, &file, sizeof file) != 0;
    const std::wstring destination = followedPath(name, probe);
    CloseHandle(probe);
    if (type != FILE_TYPE_DISK) {
        // A device such as NUL, or a pipe: written into as it is.
        return writeInto(name, bytes);
    }
    if (known && file.Directory) {
        return std::string(std::strerror(EISDIR));
    }
    return replaceWhole(destination, bytes);
}

std::optional<std::string> writeNewFile(const std::string& path, std::string_view bytes) {
    const std::wstring name = wide(path);
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return reasonOf(GetLastError());
    }
    const DWORD error = writeFlushAndClose(file, bytes);
    if (error != 0) {
        DeleteFileW(name.c_str());
        return reasonOf(error);
    }
    return std::nullopt;
}

std::optional<std::string> syncFileSystem(const std::string&) {
    return std::nullopt;
}

}  // namespace velmoro::cli
