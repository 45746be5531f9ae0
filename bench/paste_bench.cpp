// A megabyte pasted into each of the window's four visible fields: how long the field takes to
// take it (cut at its limit) and to show it, median of several pastes. Goal: under 100 ms a field.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "ui/main_window.h"

namespace {

constexpr int PASTES = 7;  // odd, for a true median
constexpr qsizetype MEGABYTE = 1 << 20;

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    velmoro::MainWindow window;
    window.show();
    QString megabyte;
    while (megabyte.size() < MEGABYTE) {
        megabyte += QStringLiteral("jn45ab");
    }
    QApplication::clipboard()->setText(megabyte);

    std::printf("field   median paste of 1 MB (goal: under 100 ms)\n");
    for (const char* name : {"Text3", "Text5", "Text6", "Text1"}) {
        auto* field = window.findChild<QLineEdit*>(QLatin1String(name));
        std::vector<double> ms;
        for (int i = 0; i < PASTES; ++i) {
            // A calculation must not start: Locatore 2 is never left at six characters here.
            field->clear();
            QElapsedTimer elapsed;
            elapsed.start();
            field->paste();
            window.repaint();
            ms.push_back(elapsed.nsecsElapsed() / 1e6);
            if (field->text().size() != velmoro::MainWindow::MAX_FIELD_LENGTH) {
                std::fprintf(stderr, "%s holds %lld characters\n", name,
                             static_cast<long long>(field->text().size()));
                return 1;
            }
        }
        std::sort(ms.begin(), ms.end());
        std::printf("%-6s  %.1f ms\n", name, ms[ms.size() / 2]);
    }
    return 0;
}
