/*
 * Entry point of velmoro-path: sets the standard streams to binary, collects the arguments and
 * runs the tool on stdin, stdout and stderr.
 */
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/path/path_tool.h"
#include "cli/platform.h"

int main(int argc, char** argv) {
    velmoro::cli::useBinaryStandardStreams();
    const std::vector<std::string> arguments = velmoro::cli::commandLineArguments(argc, argv);
    const std::vector<std::string_view> args(arguments.begin(), arguments.end());
    return velmoro::cli::runPathTool(args, stdin, stdout, stderr);
}
