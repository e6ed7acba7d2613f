#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <cstdio>

#include "memory_reuse.h"
#include "ui/window/command_line.h"
#include "ui/window/main_window.h"
#include "ui/window/qt_translations.h"

int main(int argc, char* argv[]) {
    // The cost: memory freed after a long text is kept by the process until it exits instead of
    // going back to the system. The gain, measured on a 10 MB lyric text from open to formatted
    // output: median 0.62-0.76 s with it, 1.1-1.4 s without.
    quilmere::keep_freed_memory_for_reuse();
    QApplication app(argc, argv);
    quilmere::ui::install_qt_translations();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quilmere.png")));
    quilmere::ui::MainWindow window;
    window.show();
    // QApplication has taken its own options (-style, -platform...) out of the arguments; what
    // is left names the file to open. Opened once the window is up, so that an error box has
    // the window beneath it.
    QTimer::singleShot(0, &window, [&window] {
        quilmere::ui::open_command_line_files(
            window, QApplication::arguments().mid(1), [](const QString& warning) {
                std::fprintf(stderr, "%s\n", warning.toLocal8Bit().constData());
            });
    });
    return app.exec();
}
