// Qt's own texts in the window (the editors' context menu, the open dialog) come in Japanese
// once the program's translation is installed, and the program starts in English without it.
//
// The slots run in the order written: the first one, before any translation is installed,
// checks the missing file; the rest run with Qt's Japanese translation, installed as main()
// installs it.

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include "ui/window/dialogs.h"
#include "ui/editor/lyric_editor.h"
#include "ui/window/qt_translations.h"
#include "window_fixture.h"

using namespace quilmere::ui;
using namespace quilmere::ui::testing;

namespace {

// Menu and dialog texts are read from real widgets as plain strings and compared with the expected
// English or Japanese. The window is new for every run of a test, but the application and its
// installed translation are shared, so what one slot installs is still there for the next. This
// list is filled only while record_message is installed, and the slot that uses it clears it
// first.
QStringList messages;

// qInstallMessageHandler takes a plain function pointer, so this cannot capture a local list and
// has to write to the file-level one.
void record_message(QtMsgType, const QMessageLogContext&, const QString& message) {
    messages.append(message);
}

// The texts of a menu's items, without their shortcut texts.
QStringList item_texts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator()) {
            // "&Undo\tCtrl+Z" gives "&Undo"; a text without a tab is kept whole. The & stays, so
            // expected texts must include it.
            texts.append(action->text().section(QLatin1Char('\t'), 0, 0));
        }
    }
    return texts;
}

QStringList input_context_menu(const MainWindow& window) {
    // The caller owns the menu Qt returns. Its texts are copied out before it is deleted.
    const std::unique_ptr<QMenu> menu(window.input_text()->createStandardContextMenu());
    return item_texts(*menu);
}

}  // namespace

class QtTranslationsTest : public QObject {
    Q_OBJECT

  private slots:
    // Windows are destroyed between tests, and without this the closing of the last one could make
    // the application quit mid-run.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    // QtTest calls this before each data row too, so rows never share a window.
    void init() { fresh_ = std::make_unique<FreshWindow>(); }
    void cleanup() { fresh_.reset(); }

    void missing_translation_starts_in_english_silently() {
        const QTemporaryDir empty;
        messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(record_message);
        const bool installed = install_qt_translations(empty.path());
        // Restored before the first check, because a failing QVERIFY returns from the slot at once
        // and would leave the recorder installed.
        qInstallMessageHandler(previous);
        MainWindow& window = fresh_->show();
        QVERIFY(!installed);
        QVERIFY(window.isVisible());
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
        const QStringList items = input_context_menu(window);
        QVERIFY2(items.contains(QStringLiteral("&Undo")), qPrintable(items.join(QLatin1Char('|'))));
        QVERIFY(items.contains(QStringLiteral("Select All")));
    }

    // The Japanese checks below rely on this call's effect lasting; selecting one of them alone by
    // name skips it.
    void installs_from_qt_translations_folder() { QVERIFY(install_qt_translations()); }

    void input_context_menu_is_japanese_data() {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("japanese");
        QTest::newRow("undo") << QStringLiteral("&Undo") << QStringLiteral("元に戻す(&U)");
        QTest::newRow("redo") << QStringLiteral("&Redo") << QStringLiteral("やり直す(&R)");
        QTest::newRow("cut") << QStringLiteral("Cu&t") << QStringLiteral("切り取り(&T)");
        QTest::newRow("copy") << QStringLiteral("&Copy") << QStringLiteral("コピー(&C)");
        QTest::newRow("paste") << QStringLiteral("&Paste") << QStringLiteral("貼り付け(&P)");
        QTest::newRow("delete") << QStringLiteral("Delete") << QStringLiteral("削除");
        QTest::newRow("select all")
            << QStringLiteral("Select All") << QStringLiteral("すべてを選択");
    }
    void input_context_menu_is_japanese() {
        QFETCH(QString, english);
        QFETCH(QString, japanese);
        MainWindow& window = fresh_->show();
        const QStringList items = input_context_menu(window);
        QVERIFY2(items.contains(japanese), qPrintable(items.join(QLatin1Char('|'))));
        // The list compares whole items, so this fails if the untranslated entry is still there
        // beside the Japanese one.
        QVERIFY(!items.contains(english));
    }

    void open_dialog_is_japanese() {
        MainWindow& window = fresh_->show();
        const std::unique_ptr<QFileDialog> dialog =
            create_open_dialog(&window, QStringLiteral("テキストファイルを開く"),
                               QStringLiteral("Text File (*.txt);;All Files (*.*)"));
        // Qt's own dialog, whose texts are Qt's, also where the desktop would offer its own.
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        // This title comes from the caller, not from the translation.
        QCOMPARE(dialog->windowTitle(), QStringLiteral("テキストファイルを開く"));

        // The names are object names inside Qt's dialog. A missing label yields "(no
        // lookInLabel)", so the comparison fails with a readable text instead of dereferencing
        // null.
        const auto label = [&dialog](const char* name) {
            const auto* found = dialog->findChild<QLabel*>(QString::fromLatin1(name));
            return found != nullptr ? found->text() : QStringLiteral("(no %1)").arg(name);
        };
        QCOMPARE(label("lookInLabel"), QStringLiteral("アドレス:"));
        QCOMPARE(label("fileNameLabel"), QStringLiteral("ファイル名(&N):"));
        QCOMPARE(label("fileTypeLabel"), QStringLiteral("ファイルの種類:"));

        QStringList buttons;
        for (const QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons()) {
            buttons.append(button->text());
        }
        QVERIFY2(buttons.contains(QStringLiteral("キャンセル")),
                 qPrintable(buttons.join(QLatin1Char('|'))));
        QVERIFY2(buttons.contains(QStringLiteral("開く(&O)")),
                 qPrintable(buttons.join(QLatin1Char('|'))));
    }

  private:
    // Null outside init() to cleanup(), so initTestCase() cannot use it.
    std::unique_ptr<FreshWindow> fresh_;
};

// Creates the one QApplication that all slots run in.
QTEST_MAIN(QtTranslationsTest)
#include "qt_translations_test.moc"
