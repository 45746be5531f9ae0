// The streaming ADIF reader on arbitrary bytes, read in blocks of many sizes and with small
// limits so that long units pass through: never a crash, the pieces are the input byte for byte,
// and the log written back is the input with only whole DISTANCE and ANT_AZ fields added or
// written into empty ones.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_text.h"
#include "logs/adif_distance.h"
#include "logs/adif_reader.h"
#include "tests/support/adif_insertions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte sets the block size and how much of a unit is held.
    constexpr std::size_t MOST_BLOCK = 64;
    constexpr std::size_t SMALLEST_UNIT = 16;
    const std::size_t block = 1 + data[0] % MOST_BLOCK;
    const std::size_t largestUnit = SMALLEST_UNIT + data[0];
    const std::string_view input = velmoro::fuzz::bytesOf(data + 1, size - 1);

    std::size_t given = 0;
    velmoro::adif::AdifReader reader(
        [&](char* buffer, std::size_t room) {
            const std::size_t count = std::min({room, block, input.size() - given});
            std::memcpy(buffer, input.data() + given, count);
            given += count;
            return count;
        },
        {}, largestUnit, 4);
    const velmoro::adif::DistanceOptions options{velmoro::gridCentre(U"JN61FV"), false, true};
    std::string pieces;
    std::string written;
    while (const velmoro::adif::Piece* piece = reader.next()) {
        pieces += piece->bytes;
        const velmoro::adif::Unit& unit = piece->unit;
        if (unit.malformed.kept > unit.malformed.count || piece->bytes.empty()) {
            std::abort();
        }
        if (piece->kind == velmoro::adif::Piece::Kind::Record && unit.endTag) {
            velmoro::adif::writeRecord(piece->bytes, unit,
                                       velmoro::adif::planDistance(unit, options), written);
        } else {
            written += piece->bytes;
        }
    }
    if (pieces != input || !velmoro::testing::onlyFieldsAdded(input, written)) {
        std::abort();
    }
    return 0;
}
