#include <QApplication>
#include <QIcon>

#include "ui/main_window.h"
#include "ui/memory_reuse.h"
#include "ui/qt_translations.h"

int main(int argc, char* argv[]) {
    quilmere::ui::keep_freed_memory_for_reuse();
    QApplication app(argc, argv);
    quilmere::ui::install_qt_translations();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quilmere.png")));
    quilmere::ui::MainWindow window;
    window.show();
    return app.exec();
}
