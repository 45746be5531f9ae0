// Turns fuzzer bytes into field texts: UTF-8 where the bytes are UTF-8, otherwise one character
// per byte, so that both ASCII and other scripts reach the code under test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "core/text.h"

namespace velmoro::fuzz {

inline Text textFromBytes(std::string_view bytes) {
    if (auto decoded = decodeUtf8(bytes)) {
        return *decoded;
    }
    Text text;
    for (unsigned char byte : bytes) {
        text.push_back(byte);
    }
    return text;
}

inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// What a command-line tool writes to standard output when it reads `input` on standard input,
/// and its exit status.
struct ToolRun {
    std::string output;
    int status;
};

template <typename Tool>
ToolRun runOnMemory(Tool tool, std::string_view input, std::span<const std::string_view> args) {
    std::string buffer(input);
    // fmemopen cannot open an empty buffer; an empty input is an empty file.
    std::FILE* in =
        buffer.empty() ? std::fopen("/dev/null", "r") : fmemopen(buffer.data(), buffer.size(), "r");
    char* outData = nullptr;
    std::size_t outSize = 0;
    std::FILE* out = open_memstream(&outData, &outSize);
    std::FILE* err = std::fopen("/dev/null", "w");
    const int status = tool(args, in, out, err);
    std::fclose(in);
    std::fclose(out);
    std::fclose(err);
    ToolRun run{std::string(outData, outSize), status};
    std::free(outData);
    return run;
}

}  // namespace velmoro::fuzz
