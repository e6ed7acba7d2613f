// The window's keys and focus as a keyboard user meets them: Alt with a menu's letter opens the
// menu and types nothing, a clicked button leaves the focus in the editor, and Ctrl+Tab leaves
// an editor where Tab types a tab.

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

#include "ui/editor/editor_pane.h"
#include "ui/editor/lyric_editor.h"
#include "ui/pauses/pause_chart.h"
#include "window_fixture.h"

using namespace quilmere::ui;
using namespace quilmere::ui::testing;

class KeysAndFocusTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() { fresh_ = std::make_unique<FreshWindow>(); }
    void cleanup() {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        }
        fresh_.reset();
    }

    void alt_with_a_menus_letter_opens_it_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("menu");
        QTest::newRow("Alt+F") << int(Qt::Key_F) << QStringLiteral("ファイル");
        QTest::newRow("Alt+E") << int(Qt::Key_E) << QStringLiteral("編集");
        QTest::newRow("Alt+T") << int(Qt::Key_T) << QStringLiteral("ツール");
        QTest::newRow("Alt+V") << int(Qt::Key_V) << QStringLiteral("表示");
        QTest::newRow("Alt+P") << int(Qt::Key_P) << QStringLiteral("再生");
        QTest::newRow("Alt+H") << int(Qt::Key_H) << QStringLiteral("ヘルプ");
    }
    void alt_with_a_menus_letter_opens_it() {
        QFETCH(int, key);
        QFETCH(QString, menu);
        MainWindow& window = fresh_->show();
        QTest::keyClicks(window.input_text(), QStringLiteral("ab"));
        QTest::keyClick(window.input_text(), Qt::Key(key), Qt::AltModifier);
        QCOMPARE(window.input_pane().text(), QStringLiteral("ab"));
        auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(open != nullptr);
        QCOMPARE(open->title(), menu);
        // The menus keep their texts: no letter of theirs is marked as a mnemonic.
        for (const QAction* top : window.menuBar()->actions()) {
            QVERIFY(!top->text().contains(QLatin1Char('&')));
        }
    }

    // An Alt+letter that opens nothing types nothing either, in either editor.
    void no_alt_letter_types_into_an_editor() {
        MainWindow& window = fresh_->show();
        for (EditorPane* pane : window.areas()) {
            LyricEditor* editor = pane->editor();
            editor->setFocus();
            QTest::keyClick(editor, Qt::Key_Q, Qt::AltModifier);
            QTest::keyClick(editor, Qt::Key_1, Qt::AltModifier);
            QTest::keyClick(editor, Qt::Key_X);
            QCOMPARE(pane->text(), QStringLiteral("x"));
        }
    }

    // クリア clicked with the mouse: the input keeps the focus, and Ctrl+Z there brings its
    // text back.
    void a_clicked_button_leaves_the_focus_in_the_editor() {
        MainWindow& window = fresh_->show();
        QTest::keyClicks(window.input_text(), QStringLiteral("[00:01:00]a"));
        QTest::mouseClick(button(window, QStringLiteral("クリア")), Qt::LeftButton);
        QCOMPARE(window.input_pane().text(), QString());
        QCOMPARE(QApplication::focusWidget(), window.input_text());
        QTest::keyClick(window.input_text(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window.input_pane().text(), QStringLiteral("[00:01:00]a"));
    }

    // Tab types a tab; Ctrl+Tab leaves for the buttons, and on from them the output and the
    // dock; Ctrl+Shift+Tab leaves backwards.
    void ctrl_tab_leaves_an_editor() {
        MainWindow& window = fresh_->show();
        window.commands().show_pause_chart->trigger();
        LyricEditor* input = window.input_text();
        QTest::keyClick(input, Qt::Key_Tab);
        QCOMPARE(window.input_pane().text(), QStringLiteral("\t"));

        QList<QWidget*> visited;
        QWidget* focus = input;
        for (int step = 0; step < 30 && !visited.contains(window.pause_chart()); ++step) {
            // Ctrl+Tab out of an editor, Tab everywhere else.
            const bool editor = qobject_cast<LyricEditor*>(focus) != nullptr;
            QTest::keyClick(focus, Qt::Key_Tab, editor ? Qt::ControlModifier : Qt::NoModifier);
            focus = QApplication::focusWidget();
            QVERIFY(focus != nullptr);
            visited << focus;
        }
        QVERIFY(visited.contains(button(window, QStringLiteral("自動整形"))));
        QVERIFY(visited.contains(window.output_text()));
        QVERIFY(visited.contains(window.pause_chart()));
        QVERIFY(visited.indexOf(button(window, QStringLiteral("自動整形"))) <
                visited.indexOf(window.output_text()));
        QCOMPARE(window.input_pane().text(), QStringLiteral("\t"));
        QCOMPARE(window.output_pane().text(), QString());

        window.output_text()->setFocus();
        QTest::keyClick(window.output_text(), Qt::Key_Backtab,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(QApplication::focusWidget() != window.output_text());
        QCOMPARE(window.output_pane().text(), QString());
    }

  private:
    std::unique_ptr<FreshWindow> fresh_;
};

QTEST_MAIN(KeysAndFocusTest)
#include "keys_and_focus_test.moc"
