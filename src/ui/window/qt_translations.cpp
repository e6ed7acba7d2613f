#include "ui/window/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace quilmere::ui {

bool install_qt_translations() {
    return install_qt_translations(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool install_qt_translations(const QString& directory) {
    // Always Japanese, whatever the desktop's language: the window's own texts are.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_ja"), directory)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace quilmere::ui
