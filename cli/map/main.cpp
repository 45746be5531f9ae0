#include <QGuiApplication>

#include <unistd.h>

#include <cstdio>
#include <string_view>
#include <vector>

#include "cli/map/map_tool.h"

namespace {

/// Qt's own notes (a missing XDG_RUNTIME_DIR, a font it falls back from) are not the program's
/// messages and stay off standard error; only a fatal one, which ends the program, is said.
void keepQtQuiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "velmoro-map: %s\n", message.toLocal8Bit().constData());
    }
}

}  // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(keepQtQuiet);
    // The map is drawn without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return velmoro::cli::runMapTool(args, stdin, stdout, stderr, isatty(STDIN_FILENO) != 0);
}
