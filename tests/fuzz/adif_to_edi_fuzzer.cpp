// An EDI entry from arbitrary ADIF bytes: never a crash, and an entry that is written reads back
// through the EDI reader without a malformed line, with the contacts and points it was written
// with, and that --fix would leave byte for byte.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_text.h"
#include "logs/adif_reader.h"
#include "logs/adif_to_edi.h"
#include "logs/edi.h"

namespace {

using namespace velmoro;

void readBack(const convert::EntryResult& result) {
    edi::Reader reader;
    edi::Lines lines(result.text);
    edi::LogLine line;
    while (lines.next(line)) {
        if (line.ending != "\r\n" || reader.read(line.text).kind == edi::Line::Kind::Malformed) {
            std::abort();
        }
    }
    if (reader.contacts() != result.totals.contacts ||
        reader.computedSum() != result.totals.points ||
        reader.claimedSum() != result.totals.points) {
        std::abort();
    }
    edi::Reader again;
    edi::Lines fixing(result.text);
    while (fixing.next(line)) {
        if (edi::fixedLine(line.text, again.read(line.text), reader) != line.text) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte chooses the band (or none) and whether the command line names the station.
    const std::uint8_t choice = data[0];
    const std::string_view log = fuzz::bytesOf(data + 1, size - 1);
    const auto bands = convert::contestBands();
    const convert::ContestBand* band =
        choice % (bands.size() + 1) == 0 ? nullptr : &bands[choice % (bands.size() + 1) - 1];
    convert::EntryOverrides overrides;
    if (choice & 0x80) {
        overrides.call = "OK1ABC";
        overrides.locator = "JO65FR";
    }
    convert::HeaderFile header;
    if (choice & 0x40) {
        header = convert::readHeaderFile(log.substr(0, log.find('<')));
    }
    convert::EdiEntry entry(header, overrides, band, convert::TimeWindow{});
    std::size_t at = 0;
    adif::AdifReader reader([&](char* buffer, std::size_t wanted) {
        const std::size_t given = std::min(wanted, log.size() - at);
        log.copy(buffer, given, at);
        at += given;
        return given;
    });
    std::size_t records = 0;
    while (const adif::Piece* piece = reader.next()) {
        if (piece->kind == adif::Piece::Kind::Record && piece->unit.endTag &&
            piece->unit.malformed.count == 0) {
            entry.add(piece->unit, ++records);
        }
    }
    const convert::EntryResult result = entry.finish("fuzz");
    if (result.errors.empty() == result.text.empty()) {
        std::abort();
    }
    if (!result.text.empty()) {
        readBack(result);
    }
    return 0;
}
