// The open dialog that the program shows: its filters keep their labels, and "All Files" lists
// every file, also those without a dot in their names.

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QtTest>

#include "ui/window/dialogs.h"
#include "window_fixture.h"

using namespace quilmere::ui;
using namespace quilmere::ui::testing;

namespace {

// The names that the dialog's file list shows for its current folder.
QStringList listed_names(const QFileDialog& dialog) {
    // Qt names the child widgets of its own file dialog. A native dialog has no such child, so
    // callers set DontUseNativeDialog first.
    const auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    if (view == nullptr) {
        // The placeholder can't be mistaken for an empty folder, and it shows up in the
        // comparison's failure message.
        return {QStringLiteral("(no list)")};
    }
    QStringList names;
    const QAbstractItemModel* model = view->model();
    // Rows are counted under the view's root index, which stands for the folder on show; the
    // model's top level would be the file system's roots.
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        names.append(model->index(row, 0, view->rootIndex()).data().toString());
    }
    // Sorting makes the result independent of the view's order. It compares case-sensitively, so
    // "LYRICS" comes before "notes.md", and expected lists must be written in that order.
    names.sort();
    return names;
}

}  // namespace

// Qt Test runs each private slot as a test. A slot with the suffix _data fills the table for its
// namesake, which then runs once per row.
class OpenDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void filters_list_what_their_labels_say_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("text files")
            << QStringLiteral("Text File") << QStringList{QStringLiteral("song.txt")};
        // "LYRICS" and "verse" have no dot, so *.* taken literally as a wildcard would miss them.
        QTest::newRow("all files")
            << QStringLiteral("All Files")
            << QStringList{QStringLiteral("LYRICS"), QStringLiteral("notes.md"),
                           QStringLiteral("song.txt"), QStringLiteral("verse")};
    }
    void filters_list_what_their_labels_say() {
        QFETCH(QString, label);
        QFETCH(QStringList, listed);
        // Declared before the dialog, so the dialog is destroyed first and the folder is deleted
        // after it.
        const QTemporaryDir folder;
        for (const char* name : {"LYRICS", "notes.md", "song.txt", "verse"}) {
            write_file(QDir(folder.path()).filePath(QString::fromLatin1(name)), "x");
        }

        // Built exactly as the program's open command has it built.
        const std::unique_ptr<QFileDialog> dialog =
            create_open_dialog(nullptr, QStringLiteral("テキストファイルを開く"),
                               QStringLiteral("Text File (*.txt);;All Files (*.*)"));
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setDirectory(folder.path());

        QString filter;
        for (const QString& candidate : dialog->nameFilters()) {
            // Cuts the filter at " (", so "Text File (*.txt)" gives "Text File". Matching by label
            // leaves the pattern free to differ from the one passed in.
            if (candidate.section(QStringLiteral(" ("), 0, 0) == label) {
                filter = candidate;
            }
        }
        QVERIFY2(!filter.isEmpty(), qPrintable(dialog->nameFilters().join(QStringLiteral(";;"))));
        dialog->selectNameFilter(filter);
        // Confirms that the selection took hold, so that the list below is judged under the
        // intended filter.
        QCOMPARE(dialog->selectedNameFilter(), filter);
        // The folder is read in the background.
        QTRY_COMPARE(listed_names(*dialog), listed);
    }

    // A typed name of an existing file enables the open button whatever the filter hides, and
    // the button opens it; a name of no file leaves it greyed out.
    void a_typed_name_of_an_existing_file_enables_open_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("lyric file the filter hides") << QStringLiteral("song.lrc") << true;
        QTest::newRow("picture the filter hides") << QStringLiteral("picture.png") << true;
        QTest::newRow("shown text file") << QStringLiteral("song.txt") << true;
        QTest::newRow("no such file") << QStringLiteral("missing.lrc") << false;
        // "song.lr" is the start of "song.lrc", so a mere prefix match must not enable the button.
        QTest::newRow("part of a name") << QStringLiteral("song.lr") << false;
    }
    void a_typed_name_of_an_existing_file_enables_open() {
        QFETCH(QString, typed);
        QFETCH(bool, enabled);
        const QTemporaryDir folder;
        for (const char* name : {"song.lrc", "picture.png", "song.txt"}) {
            write_file(QDir(folder.path()).filePath(QString::fromLatin1(name)), "x");
        }
        const std::unique_ptr<QFileDialog> dialog =
            create_open_dialog(nullptr, QStringLiteral("テキストファイルを開く"),
                               QStringLiteral("Text File (*.txt);;All Files (*.*)"));
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setDirectory(folder.path());
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // Waits until the folder is read, and shows that the first filter is in force: of the
        // three files only song.txt is listed.
        QTRY_COMPARE(listed_names(*dialog), QStringList{QStringLiteral("song.txt")});

        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QVERIFY(name != nullptr && buttons != nullptr);
        QPushButton* open = buttons->button(QDialogButtonBox::Open);
        QVERIFY(open != nullptr);
        // The button starts out disabled, so if it is enabled later, the typing did it.
        QVERIFY(!open->isEnabled());
        // Key events go through the line edit as a user's typing does, which setText() would
        // bypass.
        QTest::keyClicks(name, typed);
        QCoreApplication::processEvents();
        QCOMPARE(open->isEnabled(), enabled);
        if (enabled) {
            // Switching the filter back and forth keeps it so.
            dialog->selectNameFilter(dialog->nameFilters().constLast());
            // Ends on the *.txt filter again, so song.lrc and picture.png are hidden once more
            // when the button is clicked.
            dialog->selectNameFilter(dialog->nameFilters().constFirst());
            QCoreApplication::processEvents();
            QVERIFY(open->isEnabled());
            QTest::mouseClick(open, Qt::LeftButton);
            QCOMPARE(dialog->result(), int(QDialog::Accepted));
            // Exactly one path is expected, the typed name inside the folder, with no suffix
            // added.
            QCOMPARE(dialog->selectedFiles(), QStringList{QDir(folder.path()).filePath(typed)});
        }
    }

    void both_filters_keep_their_labels_in_order() {
        const std::unique_ptr<QFileDialog> dialog =
            create_open_dialog(nullptr, QStringLiteral("テキストファイルを開く"),
                               QStringLiteral("Text File (*.txt);;All Files (*.*)"));
        QStringList labels;
        for (const QString& filter : dialog->nameFilters()) {
            labels.append(filter.section(QStringLiteral(" ("), 0, 0));
        }
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        QCOMPARE(labels, (QStringList{QStringLiteral("Text File"), QStringLiteral("All Files")}));
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
    }
};

// Supplies a main() that creates the application object widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(OpenDialogTest)
#include "open_dialog_test.moc"
