// ADIF records from arbitrary EDI bytes: never a crash, and what is written reads back through
// the ADIF reader without a malformed place, one whole record with a CALL for each contact.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_text.h"
#include "logs/adif_reader.h"
#include "logs/edi_contacts.h"
#include "logs/edi_to_adif.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmoro;
    const std::string_view input = fuzz::bytesOf(data, size);
    convert::AdifFromEdi conversion;
    // The whole input is read through one text source, and each line it yields is either a contact
    // or a line handed to the conversion as header.
    logs::EdiContactReader reader(logs::textSource(input));
    std::string written = convert::adifHeader("fuzz", "1.0");
    std::size_t records = 0;
    while (reader.next()) {
        const logs::Contact* contact = reader.contact();
        if (!contact) {
            conversion.readHeader(reader.read());
            continue;
        }
        const convert::AdifRecord record = conversion.record(*contact);
        // Each record must carry exactly one of error and text: a written record with no error, or
        // an error with nothing written.
        if (record.error.empty() == record.text.empty()) {
            std::abort();
        }
        written += record.text;
        // Only written records are counted, so the ADIF read-back below must find exactly this
        // many.
        records += record.text.empty() ? 0 : 1;
    }
    conversion.headerNotes();

    std::size_t at = 0;
    // The source hands out the written text from position at, at most wanted bytes per call, and
    // returns 0 once all of it has been given.
    adif::AdifReader adifReader([&](char* buffer, std::size_t wanted) {
        const std::size_t given = std::min(wanted, written.size() - at);
        written.copy(buffer, given, at);
        at += given;
        return given;
    });
    std::size_t readBack = 0;
    bool header = false;
    while (const adif::Piece* piece = adifReader.next()) {
        if (piece->unit.malformed.count != 0) {
            std::abort();
        }
        switch (piece->kind) {
            case adif::Piece::Kind::Header:
                // The header counts only if the last header piece seen is closed by an end tag.
                header = piece->unit.endTag.has_value();
                break;
            case adif::Piece::Kind::Record:
                if (!piece->unit.endTag || !adif::fieldData(piece->unit, "CALL")) {
                    std::abort();
                }
                ++readBack;
                break;
            case adif::Piece::Kind::Text:
                // Text between header and records may hold only line breaks and spaces; anything
                // else means stray bytes were written.
                if (piece->bytes.find_first_not_of("\r\n ") != std::string_view::npos) {
                    std::abort();
                }
                break;
            // Any other kind of piece means the writer produced something that is neither header,
            // record nor blank text.
            default:
                std::abort();
        }
    }
    // A missing closed header or a record count that differs from the written count fails the
    // whole input.
    if (!header || readBack != records) {
        std::abort();
    }
    return 0;
}
