#include "cli/path/path_tool.h"

#include <vector>

#include "cli/output.h"
#include "cli/path/path_help.h"
#include "core/locator.h"

namespace velmoro::cli {

namespace {

/// The exit status once the output is written: a failed write is reported and fails the run.
int finish(Output& out, Messages& messages, int status) {
    return finishOutput(out, messages, status, EXIT_INVALID);
}

/// The record's fields as the window's fields would hold them: typing upper-cases locators.
void upperCaseLocators(const Options& options, Text& text) {
    if (options.mode != Options::Mode::ToLocator) {
        for (char32_t& c : text) {
            c = upperCaseCharacter(c);
        }
    }
}

int runSingle(const Options& options, Output& out, Messages& messages) {
    std::vector<Text> texts;
    for (std::size_t i = 0; i < options.operands.size(); ++i) {
        auto decoded = decodeUtf8(options.operands[i]);
        if (!decoded) {
            messages.say("argument " + std::to_string(i + 1) + " is not valid UTF-8");
            return finish(out, messages, EXIT_INVALID);
        }
        upperCaseLocators(options, *decoded);
        texts.push_back(std::move(*decoded));
    }
    const std::vector<std::u32string_view> fields(texts.begin(), texts.end());
    std::vector<std::string> problems;
    const Calculator calculator(options);
    if (!calculator.compute(fields, out.buffer(), problems)) {
        for (const std::string& problem : problems) {
            messages.say(problem);
        }
        return finish(out, messages, EXIT_INVALID);
    }
    out.buffer() += '\n';
    return finish(out, messages, EXIT_OK);
}

}  // namespace

int runPathTool(std::span<const std::string_view> args, std::FILE* in, std::FILE* outStream,
                std::FILE* err) {
    Output out(outStream);
    Messages messages(err, "velmoro-path");
    const auto parsed = parseOptions(args);
    if (const auto* usageError = std::get_if<std::string>(&parsed)) {
        messages.say(*usageError);
        messages.write(PATH_USAGE);
        messages.write("Try 'velmoro-path --help' for more information.\n");
        return EXIT_USAGE;
    }
    const Options& options = std::get<Options>(parsed);
    if (options.help) {
        out.append(pathHelp());
        return finish(out, messages, EXIT_OK);
    }
    if (options.version) {
        out.append("velmoro-path " VELMORO_VERSION "\n");
        return finish(out, messages, EXIT_OK);
    }
    if (options.operands.empty() && sameRegularFile(in, outStream)) {
        // Each result line would be read back as a record: the output would grow for as long as
        // there is disk.
        messages.say("standard input: input file is output file");
        return EXIT_INVALID;
    }
    return options.operands.empty() ? runBatch(options, in, out, messages)
                                    : runSingle(options, out, messages);
}

}  // namespace velmoro::cli