// A whole file written where a user named it, never swapped for something else: a regular file
// is replaced only once its new contents are complete, and anything that is not a regular file
// (a FIFO, a device) is written into as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmoro::cli {

/// When a whole file's bytes reach the disk: before it replaces the old file, or at a later
/// syncFileSystem, for many files written together and synced once.
enum class Sync { Each, Later };

/// Writes `bytes` to the file `path` names, the path's bytes taken as they are (no text encoding
/// between). A symbolic link is followed to the file it names. A regular file, or a name with no
/// file yet, is written to a temporary file beside it that is renamed over it once complete and
/// synced: a failure leaves the old file as it was, and a replaced file keeps its permissions. A
/// FIFO, a device or any other kind of file is opened and written into directly. Returns the
/// reason when the bytes could not all be written, such as "No space left on device". On Windows
/// the path is UTF-8, the temporary file replaces the old one with MoveFileExW, and every file is
/// flushed before it does, whatever `sync` says.
std::optional<std::string> writeWholeFile(const std::string& path, std::string_view bytes,
                                          Sync sync = Sync::Each);

/// Writes to disk everything written on the file system that holds `folder`, as files written
/// with Sync::Later need; returns the reason when that fails, such as "No space left on device".
/// Nothing is left to do on Windows, where each file was flushed as it was written.
std::optional<std::string> syncFileSystem(const std::string& folder);

}  // namespace velmoro::cli
