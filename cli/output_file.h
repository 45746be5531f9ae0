// A whole file written where a user named it, never swapped for something else: a regular file
// is replaced only once its new contents are complete, and anything that is not a regular file
// (a FIFO, a device) is written into as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmoro::cli {

/// Writes `bytes` to the file `path` names, the path's bytes taken as they are (no text encoding
/// between). A symbolic link is followed to the file it names. A regular file, or a name with no
/// file yet, is written to a temporary file beside it that is renamed over it once complete and
/// synced: a failure leaves the old file as it was, and a replaced file keeps its permissions. A
/// FIFO, a device or any other kind of file is opened and written into directly. Returns the
/// reason when the bytes could not all be written, such as "No space left on device". On Windows
/// the path is UTF-8 and the temporary file replaces the old one with MoveFileExW. Not for
/// several threads at once: a new file's mode is read from the umask by setting it.
std::optional<std::string> writeWholeFile(const std::string& path, std::string_view bytes);

/// Writes `bytes` into a new file `path`, failing when anything is there already: for the files
/// of a folder the program made itself, which no other file can be lost to. It is not synced
/// (syncFileSystem does that for the whole folder) except on Windows, where it is flushed.
/// Returns the reason when the bytes could not all be written.
std::optional<std::string> writeNewFile(const std::string& path, std::string_view bytes);

/// Writes to disk everything written on the file system that holds `folder`, as files written
/// with writeNewFile need; returns the reason when that fails, such as "No space left on device".
/// Nothing is left to do on Windows, where each file was flushed as it was written.
std::optional<std::string> syncFileSystem(const std::string& folder);

}  // namespace velmoro::cli
