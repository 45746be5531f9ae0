#include <QGuiApplication>

#include <unistd.h>

#include <cstdio>
#include <string_view>
#include <vector>

#include "cli/map/map_tool.h"

int main(int argc, char** argv) {
    // The map is drawn without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return velmoro::cli::runMapTool(args, stdin, stdout, stderr, isatty(STDIN_FILENO) != 0);
}
