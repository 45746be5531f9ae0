// The contact readers on arbitrary bytes, read in small blocks with small limits: never a crash,
// every line and piece handed out is the input's bytes where its offset says, and every field a
// contact gives stands in the input where its span says.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_text.h"
#include "logs/adif_contacts.h"
#include "logs/edi_contacts.h"

namespace {

using velmoro::logs::Contact;

constexpr std::size_t BLOCK = 7;
constexpr std::size_t LONGEST = 64;
constexpr std::size_t MOST_FIELDS = 8;

/// A source that hands out the input a few bytes at a time.
velmoro::logs::EdiContactReader::Source smallBlocks(std::string_view input) {
    return [input](char* buffer, std::size_t room) mutable {
        const std::size_t count = std::min({room, BLOCK, input.size()});
        std::copy_n(input.data(), count, buffer);
        input.remove_prefix(count);
        return count;
    };
}

void checkSpans(const Contact& contact, std::string_view input) {
    for (std::size_t i = 0; i < velmoro::logs::FIELD_COUNT; ++i) {
        const auto field = static_cast<velmoro::logs::Field>(i);
        const auto span = contact.span(field);
        if (span &&
            (contact.offset + span->start + span->length > input.size() ||
             input.substr(contact.offset + span->start, span->length) != contact.written(field))) {
            std::abort();
        }
    }
    for (std::size_t i = 0; i < contact.problemCount(); ++i) {
        velmoro::logs::describe(contact.problem(i));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = velmoro::fuzz::bytesOf(data, size);

    velmoro::logs::EdiContactReader edi(smallBlocks(input), {}, LONGEST);
    std::uint64_t lineStart = 0;
    while (edi.next()) {
        const velmoro::edi::LogLine& line = edi.line();
        if (line.offset < lineStart) {
            std::abort();
        }
        lineStart = line.offset;
        const std::string bytes =
            std::string(line.lead) + std::string(line.text) + std::string(line.ending);
        if (!line.tooLong && input.substr(line.offset, bytes.size()) != bytes) {
            std::abort();
        }
        if (const Contact* contact = edi.contact()) {
            checkSpans(*contact, input);
        }
    }

    velmoro::logs::AdifContactReader adif(smallBlocks(input), {},
                                          velmoro::logs::AdifContactReader::Positions::Read,
                                          LONGEST, MOST_FIELDS);
    std::string joined;
    while (const velmoro::adif::Piece* piece = adif.next()) {
        if (piece->offset != joined.size()) {
            std::abort();
        }
        joined += piece->bytes;
        if (const Contact* contact = adif.contact()) {
            checkSpans(*contact, input);
        }
    }
    if (joined != input) {
        std::abort();
    }
    return 0;
}
