// The streaming ADIF reader: a log of any size read in blocks and handed out one piece at a time
// (the header, each record, the text after the last one), with every byte of the input in exactly
// one piece, in order. A unit too long to hold is handed out in parts, as it comes, so that memory
// stays bounded whatever the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logs/adif.h"

namespace velmoro::adif {

/// A header or record is held whole up to this size, so that its fields can be read and its
/// DISTANCE placed; a longer one is handed out in parts.
inline constexpr std::size_t MAX_UNIT_BYTES = 1 << 20;

/// A unit is held whole up to this many fields: far more than ADIF defines, and it bounds what a
/// unit of tiny fields costs.
inline constexpr std::size_t MAX_UNIT_FIELDS = 1 << 14;

/// One piece of a log.
struct Piece {
    enum class Kind {
        Header,       ///< text and fields up to <EOH>; `unit.endTag` none when the input ends first
        Record,       ///< fields up to <EOR>; `unit.endTag` none when the input ends first
        Text,         ///< text after the last record, or a whole log that holds no field
        Oversized,    ///< the start of a header or record too long to hold
        PassThrough,  ///< more of that unit, as it comes, the last part through its end tag
    };
    Kind kind = Kind::Text;
    std::string_view bytes;      ///< valid until the next call of AdifReader::next
    std::uint64_t offset = 0;    ///< of bytes.front() in the input
    bool header = false;         ///< Oversized, PassThrough: of the header
    bool tooManyFields = false;  ///< Oversized: over MAX_UNIT_FIELDS rather than MAX_UNIT_BYTES
    /// Header, Record: its fields (offsets from bytes.front()) and end tag. Every kind: the
    /// malformed places found in its bytes.
    Unit unit;
};

/// Reads an ADIF log from a source of bytes. The log's first unit is its header when it ends at
/// <EOH>, whatever its first byte, and when its first byte other than a UTF-8 byte-order mark,
/// blanks and line ends is not '<'; a header text in which <EOR> comes before any <EOH>, or that
/// ends the input without one, is read as records from its first byte. An <EOH> after the first
/// unit is malformed.
class AdifReader {
public:
    /// Fills the buffer with up to `size` bytes and returns how many; 0 at the end of input.
    using Source = std::function<std::size_t(char* buffer, std::size_t size)>;

    /// `alreadyRead` are bytes taken from the source before; `largestUnit` and `mostFields` bound
    /// what is held (smaller figures only for tests).
    explicit AdifReader(Source source, std::string alreadyRead = {},
                        std::size_t largestUnit = MAX_UNIT_BYTES,
                        std::size_t mostFields = MAX_UNIT_FIELDS);

    /// The next piece, or nullptr at the end of input. The piece lives until the next call.
    const Piece* next();

    /// Bytes read from the source so far.
    std::uint64_t bytesRead() const { return heldOffset_ + held_.size(); }

private:
    friend void readUnit(std::string_view bytes, bool header, Unit& unit);

    enum class Phase { Start, Unit, PassThrough, Done };
    enum class Stop { EndTag, NeedMore, InputEnded, EndOfRecordInHeader, TooManyFields };

    struct RawField {
        std::size_t start, nameEnd, typeStart, typeEnd, dataStart, end;  // from the unit's start
    };

    /// Reading one unit, which may arrive in many blocks: each byte is looked at once.
    struct Scan {
        bool header = false;
        bool mayBeHeader = false;  // a record so far, but the header should <EOH> end it
        bool keepFields = true;    // false while passing through
        std::size_t mostFields = 0;
        std::uint64_t unitOffset = 0;  // the input's offset of the unit's first byte
        std::size_t base = 0;          // bytes of the unit before the window, handed out
        std::size_t at = 0;            // where reading goes on; past the window within a field
        std::vector<RawField> raw;
        std::optional<Malformed> pending;  // a passing-through field whose data is still to come
        MalformedPlaces malformed;
        std::size_t endTag = 0;
        std::size_t length = 0;  // when it stops at EndTag or InputEnded

        void begin(bool isHeader, std::uint64_t offset);
        /// Reads on in `window`, the unit's bytes from `base` on as far as they are held.
        Stop run(std::string_view window, bool endOfInput);
        /// The fields read, as views into the unit's bytes.
        void fieldsOf(std::string_view unitBytes, Unit& unit) const;
    };

    void readMore();
    void beginUnit(bool header);
    const Piece* deliverUnit(Piece::Kind kind, std::size_t length, bool ended);
    const Piece* deliverPart(Piece::Kind kind, std::size_t length);

    Source source_;
    std::size_t largestUnit_;
    std::unique_ptr<char[]> block_;  // what one read brings
    std::string held_;               // the unit being read, and what follows it
    std::size_t pos_ = 0;            // where the unit's bytes not yet handed out start in held_
    std::uint64_t heldOffset_ = 0;   // the input's offset of held_[0]
    bool endOfInput_ = false;
    Phase phase_ = Phase::Start;
    std::size_t partsGiven_ = 0;  // of the unit passing through
    Scan scan_;
    Piece piece_;
};

}  // namespace velmoro::adif
