// What the command-line programs need from the operating system beyond standard C++: the command
// line, the standard streams, files and folders named in UTF-8. platform_posix.cpp is the POSIX
// side (with output_file.cpp for whole files written); platform_windows.cpp is the whole Windows
// side, output_file.h's functions and sameRegularFile of output.h included.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmoro::cli {

/// The program's arguments after its name, each as the bytes the user typed: as given on POSIX,
/// in UTF-8 on Windows (read from the wide command line, whatever the console's code page).
std::vector<std::string> commandLineArguments(int argc, char** argv);

/// Standard input, output and error pass bytes as they are: on Windows they would otherwise turn
/// each line break into CR LF and stop reading at a Ctrl-Z. Nothing to do on POSIX.
void useBinaryStandardStreams();

/// Opens the file a path names for reading its bytes; null with errno set when it cannot. The path
/// is taken as it is on POSIX and as UTF-8 on Windows.
std::FILE* openForReading(const std::string& path);

/// A path for std::filesystem from a path's bytes (UTF-8 on Windows), and back.
std::filesystem::path filesystemPath(const std::string& path);
std::string pathBytes(const std::filesystem::path& path);

/// Makes the folder unless it is one already; returns the reason when it can be neither, such as
/// "Not a directory". A new folder gets the default permissions (before the umask on POSIX).
std::optional<std::string> makeFolder(const std::string& folder);

/// The errno of the write to a stream that has just failed: on Windows the C library's EINVAL
/// for a pipe whose reader has gone is EPIPE, as on POSIX.
int writeErrorNumber();

}  // namespace velmoro::cli
