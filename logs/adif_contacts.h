// The ADIF contact reader: a log read as it streams, each piece handed out as the ADIF reader
// hands it out (so that every byte can be written back as it came), and each record's contact
// beside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "logs/adif_reader.h"
#include "logs/contact.h"

namespace velmoro::logs {

class AdifContactReader {
public:
    using Source = adif::AdifReader::Source;

    /// Whether each record's positions are read: a program that measures them itself need not.
    enum class Positions { Read, Skip };

    /// `alreadyRead` are bytes taken from the source before; `largestUnit` and `mostFields` bound
    /// what is held (smaller figures only for tests).
    explicit AdifContactReader(Source source, std::string alreadyRead = {},
                               Positions positions = Positions::Read,
                               std::size_t largestUnit = adif::MAX_UNIT_BYTES,
                               std::size_t mostFields = adif::MAX_UNIT_FIELDS);

    /// The next piece, or nullptr at the end of input; it lives until the next call.
    const adif::Piece* next();

    /// The contact of the piece just handed out when it is a record, or the start of one too long
    /// to hold (with only its number, offset and problem), else nullptr.
    const Contact* contact() const { return hasContact_ ? &contact_ : nullptr; }

    /// Records counted so far, those too long to hold included.
    std::uint64_t records() const { return records_; }

    /// Bytes read from the source so far.
    std::uint64_t bytesRead() const { return reader_.bytesRead(); }

private:
    void readContact(const adif::Piece& piece);

    adif::AdifReader reader_;
    Positions positions_;
    Contact contact_;
    bool hasContact_ = false;
    std::uint64_t records_ = 0;
    std::string ownProblem_;    // what a NoOwnPosition problem views
    std::string otherProblem_;  // what a NoOtherPosition problem views
};

/// A frequency in MHz as ADIF writes it ("144.300", "1296") in whole Hz; nothing when the text is
/// no such number, or 0, which loggers write when they know none.
std::optional<std::int64_t> frequencyHz(std::string_view megahertz);

}  // namespace velmoro::logs
