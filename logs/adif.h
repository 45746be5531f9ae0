// ADIF logs in the ADI form: an optional header ending at <EOH>, then records ending at <EOR>,
// each field written <NAME:LENGTH> or <NAME:LENGTH:TYPE> followed by LENGTH bytes of data. The
// reader works on bytes held by the caller and hands out views into them, so that every byte,
// between fields too, can be written back exactly as it came.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geo/grid.h"

namespace velmoro::adif {

/// One field of a unit (the header or a record), offsets counted from the unit's first byte.
struct Field {
    std::string_view name;  ///< as written, in any case
    std::string_view type;  ///< the type indicator as written; empty when there is none
    std::string_view data;
    std::size_t start;      ///< the field's '<'
    std::size_t end;        ///< just past its data
};

/// A place the reader could not read, offset from the unit's first byte.
struct Malformed {
    std::size_t offset;
    std::string reason;
};

/// The header or one record: its bytes from the end of the one before through its end tag.
struct Unit {
    std::size_t length = 0;                 ///< bytes of the unit
    std::vector<Field> fields;
    std::optional<std::size_t> endTag;      ///< offset of its <EOR> or <EOH>; none at the end of input
    std::vector<Malformed> malformed;
};

/// The next unit at the start of `bytes`, or nothing when `bytes` ends before the unit does and
/// more input may follow. With `endOfInput`, whatever is left is the last unit. A header ends at
/// <EOH>, a record at <EOR>. `fields` and `malformed` are reused, to keep their storage.
bool readUnit(std::string_view bytes, bool header, bool endOfInput, Unit& unit);

/// Where reading stopped in bytes that hold no whole unit: everything before `resumeAt` is read,
/// and `dataLeft` bytes of the field there are still to come (0 when it stopped between fields or
/// in a field specifier).
struct Progress {
    std::size_t resumeAt;
    std::size_t dataLeft;
};
Progress readProgress(std::string_view bytes);

/// What a log needs to measure a contact.
struct Contact {
    std::optional<GridPosition> own;   ///< from MY_LAT/MY_LON, MY_GRIDSQUARE(_EXT), or the home
    std::optional<GridPosition> other; ///< from LAT/LON or GRIDSQUARE(_EXT)
    std::string problem;               ///< why a position is missing, for the report
    bool longPath = false;             ///< ANT_PATH is L
};

/// The positions of a record's two stations: each from its latitude and longitude when both are
/// present and valid, else from its grid square (4, 6 or 8 characters, 10 with the _EXT field) at
/// the centre of the cell it names; the own station last from `home`.
Contact readContact(const Unit& record, std::optional<GridPosition> home);

/// Whether an ADI file has a header: it has one unless its first byte is '<'.
inline bool startsWithHeader(std::string_view firstBytes) {
    return !firstBytes.empty() && firstBytes.front() != '<';
}

/// Field names compare without regard to case.
bool sameName(std::string_view a, std::string_view b);

/// The data of a record's first field of that name, if it has one.
std::optional<std::string_view> fieldData(const Unit& unit, std::string_view name);

/// A position in ADIF's form, such as "N045 28.750": N, S, E or W, three digits of degrees, a blank
/// and minutes with decimals. Nothing when the text is not one, or lies beyond 90 (latitude) or 180
/// (longitude) degrees.
std::optional<double> readAdifCoordinate(std::string_view text, bool latitude);

}  // namespace velmoro::adif
