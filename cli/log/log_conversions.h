// velmoro-log's conversions between a general logbook and a contest entry: `edi --from-adif`
// writes one band of an ADIF log as a REG1TEST (EDI) entry, `adif --from-edi` the contacts of an
// EDI log as ADIF records. The logs/ library does the work; this reads, writes and tells.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "cli/output.h"
#include "logs/adif_to_edi.h"

namespace velmoro::cli {

/// What the command line says about the entry.
struct EntryRequest {
    const convert::ContestBand* band = nullptr;  ///< null: the one band the log is on
    convert::TimeWindow window;
    convert::EntryOverrides overrides;
    /// The header file's name, for messages, and its text; none when no --header was given.
    std::optional<std::string> headerName;
    std::string headerText;
};

/// Reads the ADIF log from `in` as it streams and writes the entry to `out`, or nothing when it
/// cannot be made; records that cannot be entered are named on `messages` and left out. True when
/// nothing went wrong.
bool writeEntryFromAdif(const EntryRequest& request, std::FILE* in, Output& out,
                        Messages& messages);

/// Writes the contacts of the EDI log `log` (the whole input) to `out` as ADIF records after an
/// ADIF header; lines that cannot be read are named on `messages` and left out. True when
/// nothing went wrong.
bool writeAdifFromEdi(std::string_view log, Output& out, Messages& messages);

}  // namespace velmoro::cli
