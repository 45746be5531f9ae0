// The EDI line reader on arbitrary bytes: never a crash, the lines are the input byte for byte,
// and a fixed log keeps every line, with only contact lines, header lines and section lines
// rewritten.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_text.h"
#include "logs/edi.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using velmoro::edi::Line;
    const std::string_view input = velmoro::fuzz::bytesOf(data, size);
    velmoro::edi::Reader reader;
    velmoro::edi::Lines lines(input);
    velmoro::edi::LogLine line;
    std::string joined;
    while (lines.next(line)) {
        joined += line.lead;
        joined += line.text;
        joined += line.ending;
        if (line.text.find_first_of("\r\n") != std::string_view::npos) {
            std::abort();
        }
        reader.read(line.text);
    }
    if (joined != input || reader.contacts() > reader.contactLines()) {
        std::abort();
    }
    // Read in small blocks with a small line limit, the same lines come out, but for those
    // longer than the limit, which come out without their text.
    constexpr std::size_t BLOCK = 5;
    constexpr std::size_t LONGEST = 40;
    std::size_t given = 0;
    velmoro::edi::LineReader streamed(
        [&](char* buffer, std::size_t room) {
            const std::size_t count = std::min({room, BLOCK, input.size() - given});
            std::copy_n(input.data() + given, count, buffer);
            given += count;
            return count;
        },
        {}, LONGEST);
    velmoro::edi::Lines whole(input);
    velmoro::edi::LogLine held;
    while (streamed.next(line)) {
        if (!whole.next(held) || line.lead != held.lead || line.ending != held.ending ||
            line.tooLong != (held.text.size() > LONGEST) ||
            (!line.tooLong && line.text != held.text)) {
            std::abort();
        }
    }
    if (whole.next(held)) {
        std::abort();
    }

    velmoro::edi::Reader again;
    velmoro::edi::Lines fixing(input);
    while (fixing.next(line)) {
        const Line read = again.read(line.text);
        const bool mayChange = read.kind == Line::Kind::Section ||
                               read.kind == Line::Kind::Header || read.kind == Line::Kind::Contact;
        const std::string fixed = velmoro::edi::fixedLine(line.text, read, reader);
        if (!mayChange && fixed != line.text) {
            std::abort();
        }
    }
    return 0;
}
