// The EDI line reader on arbitrary bytes: never a crash, the lines are the input byte for byte,
// and a fixed log keeps every line, with only contact lines, header lines and section lines
// rewritten.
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
