// ADIF logs in the ADI form: an optional header ending at <EOH>, then records ending at <EOR>,
// each field written <NAME:LENGTH> or <NAME:LENGTH:TYPE> followed by LENGTH bytes of data. The
// reader works on bytes held by the caller and hands out views into them, so that every byte,
// between fields too, can be written back exactly as it came.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geo/grid.h"

namespace velmoro::adif {

/// A field specifier longer than this cannot be read: far beyond any name, length and type.
inline constexpr std::size_t LONGEST_SPECIFIER = 128;

/// One field of a unit (the header or a record), offsets counted from the unit's first byte.
struct Field {
    std::string_view name;  ///< as written, in any case
    std::string_view type;  ///< the type indicator as written; empty when there is none
    std::string_view data;
    std::size_t start;  ///< the field's '<'
    std::size_t end;    ///< just past its data
};

/// What makes a place in a log unreadable.
enum class Fault : std::uint8_t {
    UnreadableSpecifier,  ///< a '<' that starts no field specifier that can be read
    MisplacedTag,         ///< a tag other than the unit's end tag
    PastTheEnd,           ///< a field whose length runs past the end of the input
};

/// A place the reader could not read. It holds its own copy of the name it quotes, so that it
/// costs no memory of its own and outlives the bytes it was found in.
struct Malformed {
    std::uint64_t offset = 0;  ///< of its '<', from the first byte of the input
    Fault fault = Fault::UnreadableSpecifier;
    bool header = false;       ///< found in the header, where <EOH> ends the unit
    std::uint64_t length = 0;  ///< a PastTheEnd field's length
    std::uint8_t nameLength = 0;
    std::array<char, LONGEST_SPECIFIER> name{};  ///< a tag's or field's name

    std::string_view nameText() const { return {name.data(), nameLength}; }
};

/// What is wrong at a malformed place, such as "a field specifier that cannot be read".
std::string describe(const Malformed& malformed);

/// The malformed places of a unit: the first few kept, all of them counted, so that a unit of
/// nothing but '<' costs no more memory than a good one.
struct MalformedPlaces {
    static constexpr std::size_t KEPT = 10;  // as many as a person reads before the count
    std::array<Malformed, KEPT> first{};
    std::size_t kept = 0;
    std::uint64_t count = 0;

    void add(const Malformed& place) {
        if (kept < KEPT) {
            first[kept++] = place;
        }
        ++count;
    }
    void clear() {
        kept = 0;
        count = 0;
    }
};

/// The malformed places of a whole log as a person is told them: the first KEPT places named, the
/// rest counted.
class MalformedTally {
public:
    /// Calls `name` for each place of `places` that is still to be named, and counts the others.
    template <typename Name>
    void add(const MalformedPlaces& places, Name name) {
        for (std::size_t i = 0; i < places.kept; ++i) {
            if (named_ < MalformedPlaces::KEPT) {
                ++named_;
                name(places.first[i]);
            } else {
                ++unnamed_;
            }
        }
        unnamed_ += places.count - places.kept;
    }

    /// How many places were counted and not named.
    std::uint64_t unnamed() const { return unnamed_; }

private:
    std::uint64_t named_ = 0;
    std::uint64_t unnamed_ = 0;
};

/// The header or one record: its bytes from the end of the one before through its end tag.
struct Unit {
    std::size_t length = 0;  ///< bytes of the unit
    std::vector<Field> fields;
    std::optional<std::size_t> endTag;  ///< offset of its <EOR> or <EOH>; none at the end of input
    MalformedPlaces malformed;
};

/// The first unit of `bytes`, which hold the whole rest of a log: a header ends at <EOH>, a record
/// at <EOR>; without one, the unit runs to the end. `fields` is reused, to keep its storage.
/// Offsets of malformed places count from the first byte of `bytes`.
void readUnit(std::string_view bytes, bool header, Unit& unit);

/// What a log needs to measure a contact.
struct Contact {
    std::optional<GridPosition> own;    ///< from MY_LAT/MY_LON, MY_GRIDSQUARE(_EXT), or the home
    std::optional<GridPosition> other;  ///< from LAT/LON or GRIDSQUARE(_EXT)
    std::string problem;                ///< why a position is missing, for the report
    std::string ownProblem;             ///< why `own` is missing, without the home
    std::string otherProblem;           ///< why `other` is missing
    std::string note;                   ///< what was read otherwise than written, or empty
    bool longPath = false;              ///< ANT_PATH is L
};

/// The positions of a record's two stations, read without the blanks around the values: each
/// from its latitude and longitude when both are present and valid, else from its grid square (4, 6
/// or 8 characters, 10 with the _EXT field) at the centre of the cell it names; the own station
/// last from `home`. An eight-character square whose _EXT is no pair of letters A to X is taken at
/// its eight characters, with a note.
Contact readContact(const Unit& record, std::optional<GridPosition> home);

/// Where the first field of a log without a header may stand: after a UTF-8 byte-order mark and
/// blanks or line ends. Returns the offset of the first other byte, or nothing when `firstBytes`
/// hold only those (more input may decide).
std::optional<std::size_t> firstContentOffset(std::string_view firstBytes);

/// Appends a new field as ADIF writes it: <NAME:LENGTH>, then the data, its length in bytes.
void appendField(std::string& out, std::string_view name, std::string_view data);

/// Field names compare without regard to case.
bool sameName(std::string_view a, std::string_view b);

/// The data of a record's first field of that name, if it has one.
std::optional<std::string_view> fieldData(const Unit& unit, std::string_view name);

/// The same without the blanks and tabs around it, as loggers pad values (`<GRIDSQUARE:6> FN31 `).
std::optional<std::string_view> trimmedFieldData(const Unit& unit, std::string_view name);

/// Whether field data is empty or only blanks and tabs: a value left out.
bool isBlank(std::string_view data);

/// A position in ADIF's form, such as "N045 28.750": N, S, E or W, three digits of degrees, a blank
/// and minutes with decimals. Nothing when the text is not one, or lies beyond 90 (latitude) or 180
/// (longitude) degrees.
std::optional<double> readAdifCoordinate(std::string_view text, bool latitude);

}  // namespace velmoro::adif
