// The floor velmoro-path's batch is measured against: a plain program that reads pairs of
// well-formed six-character upper-case locators, "LOC1 LOC2" a line, with read(2) in large blocks,
// calls the core's decoder and path directly, and writes the tool's bytes with write(2). It checks
// nothing and handles nothing else: what it costs is the arithmetic and the plainest I/O.
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/locator.h"
#include "core/path.h"

namespace {

constexpr std::size_t BLOCK_BYTES = 1 << 20;
constexpr std::size_t LOCATOR_CHARACTERS = 6;

void writeAll(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(STDOUT_FILENO, data, size);
        if (written <= 0) {
            _exit(1);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

velmoro::DecodedLocator decode(std::string_view ascii) {
    char32_t wide[LOCATOR_CHARACTERS];
    for (std::size_t i = 0; i < LOCATOR_CHARACTERS; ++i) {
        wide[i] = static_cast<unsigned char>(ascii[i]);
    }
    return velmoro::decodeLocator(std::u32string_view(wide, LOCATOR_CHARACTERS));
}

char* appendLine(char* out, std::string_view line) {
    const std::string_view from = line.substr(0, LOCATOR_CHARACTERS);
    const std::string_view to = line.substr(LOCATOR_CHARACTERS + 1, LOCATOR_CHARACTERS);
    const velmoro::DecodedLocator a = decode(from);
    const velmoro::DecodedLocator b = decode(to);
    const velmoro::PathResult path =
        velmoro::computePath(a.latitude, a.longitude, b.latitude, b.longitude);
    const long azimuth = from == to ? 0 : static_cast<long>(path.azimuthDeg);
    std::memcpy(out, from.data(), LOCATOR_CHARACTERS);
    out[LOCATOR_CHARACTERS] = '\t';
    std::memcpy(out + LOCATOR_CHARACTERS + 1, to.data(), LOCATOR_CHARACTERS);
    out += 2 * LOCATOR_CHARACTERS + 1;
    *out++ = '\t';
    out = std::to_chars(out, out + 8, static_cast<long>(path.distanceKm)).ptr;
    *out++ = '\t';
    out = std::to_chars(out, out + 8, azimuth).ptr;
    *out++ = '\n';
    return out;
}

}  // namespace

int main() {
    std::vector<char> input(BLOCK_BYTES);
    std::vector<char> output(2 * BLOCK_BYTES);
    std::size_t kept = 0;  // the start of a line cut by the end of the last block
    char* out = output.data();
    while (true) {
        const ssize_t got = read(STDIN_FILENO, input.data() + kept, input.size() - kept);
        if (got <= 0) {
            break;
        }
        const std::string_view block(input.data(), kept + static_cast<std::size_t>(got));
        std::size_t start = 0;
        for (std::size_t end = block.find('\n'); end != std::string_view::npos;
             end = block.find('\n', start)) {
            out = appendLine(out, block.substr(start, end - start));
            start = end + 1;
            if (static_cast<std::size_t>(out - output.data()) >= BLOCK_BYTES) {
                writeAll(output.data(), static_cast<std::size_t>(out - output.data()));
                out = output.data();
            }
        }
        kept = block.size() - start;
        std::memmove(input.data(), block.data() + start, kept);
    }
    writeAll(output.data(), static_cast<std::size_t>(out - output.data()));
    return 0;
}
