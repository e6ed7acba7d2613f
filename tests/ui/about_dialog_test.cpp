#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include "ui/window/about_dialog.h"
#include "ui/window/dialogs.h"
#include "ui/window/readme.h"

using quilmere::ui::AboutDialog;
using quilmere::ui::AboutInfo;

namespace {

// Answers nothing, remembers everything it was asked.
class RecordingDialogs final : public quilmere::ui::Dialogs {
  public:
    QString open_file_name(QWidget*, const QString&, const QString&) override { return {}; }
    QString save_file_name(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    void show_error(QWidget* parent, const QString& message) override {
        error_parents.append(parent);
        errors.append(message);
    }
    void show_information(QWidget*, const QString& message) override { errors.append(message); }
    bool open_url(const QUrl& url) override {
        urls.append(url);
        return true;
    }

    // Not owned, kept for comparing addresses only. The pointers go stale when cleanup() destroys
    // the window, and init() replaces the lists before the next test.
    QList<QWidget*> error_parents;
    QStringList errors;
    QList<QUrl> urls;
};

// The values are positional: the author, then the X address, then the YouTube address. rows_data()
// spells the same strings out again, so a change here needs the same change there.
const AboutInfo INFO{QStringLiteral("テスト作者"), QStringLiteral("https://x.com/example"),
                     QStringLiteral("https://www.youtube.com/@example")};

// The dialog's items from top to bottom.
QList<QWidget*> items_top_down(const AboutDialog& dialog) {
    QList<QWidget*> items;
    const QLayout* layout = dialog.layout();
    for (int i = 0; i < layout->count(); ++i) {
        // widget() is null for spacers and nested layouts, so these are skipped and the returned
        // indexes count widgets only. The tests rely on that: index 0 is the title and index 8 the
        // button, whatever spacing lies between them.
        if (QWidget* widget = layout->itemAt(i)->widget()) {
            items.append(widget);
        }
    }
    return items;
}

// Searches the dialog's children recursively for an exact match and returns the first one, or null
// when there is none, so callers check the result before using it. The dialog keeps ownership.
QLabel* label_with_text(const AboutDialog& dialog, const QString& text) {
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text() == text) {
            return label;
        }
    }
    return nullptr;
}

}  // namespace

class AboutDialogTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs init() and cleanup() around every data row, not just around every function, so
    // no row sees a window or a recorded call left by the row before.
    void init();
    void cleanup();

    // Qt Test pairs a slot with its table by name: X_data() fills the rows and X() then runs once
    // for each. Renaming one without the other leaves the test without its data.
    void rows_data();
    void rows();
    void title_follows_the_main_window();
    void every_item_is_centred();
    void size_is_fixed();
    void link_opens_its_address_data();
    void link_opens_its_address();
    void close_button_destroys_the_dialog();
    void title_bar_close_destroys_the_dialog();
    void is_modal_for_the_main_window();
    void every_call_creates_a_new_dialog();

    void centred_position_data();
    void centred_position();
    void placed_on_the_main_window_data();
    void placed_on_the_main_window();

    void readme_data();
    void readme();
    void app_dir_is_the_program_directory();

  private:
    // The returned dialog belongs to the main window, not to the test, and deletes itself once
    // closed. Tests that close it therefore hold it in a QPointer instead of a raw pointer.
    AboutDialog* show_about() {
        return quilmere::ui::show_about_dialog(main_window_.get(), dialogs_, INFO);
    }

    // Members are destroyed in reverse order, which would end the recorder before the window.
    // cleanup() resets the window earlier, so no dialog is left that could still use the recorder.
    std::unique_ptr<QMainWindow> main_window_;
    RecordingDialogs dialogs_;
};

void AboutDialogTest::init() {
    main_window_ = std::make_unique<QMainWindow>();
    main_window_->setWindowTitle(QStringLiteral("Quilmere v1.3"));
    main_window_->setGeometry(100, 80, 1000, 700);
    main_window_->show();
    // Waits until the window system has really shown the window, because later tests click through
    // its window handle. A failure here makes Qt Test skip the test function itself.
    QVERIFY(QTest::qWaitForWindowExposed(main_window_.get()));
    // Assigning a new recorder empties the lists but keeps the object at the same address.
    dialogs_ = RecordingDialogs();
}

void AboutDialogTest::cleanup() {
    main_window_.reset();
}  // takes any open dialog with it

void AboutDialogTest::rows_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("point_size");  // 0: the default size
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("link");

    // This title must be the one init() sets. The rows cover indexes 0 to 7; the button at index 8
    // is no label and is checked at the end of rows().
    QTest::newRow("title") << 0 << "Quilmere v1.3" << 12 << true << false;
    QTest::newRow("author") << 1 << "作者名：テスト作者" << 0 << false << false;
    QTest::newRow("gap 1") << 2 << "" << 0 << false << false;
    QTest::newRow("X") << 3 << "X" << 10 << true << false;
    QTest::newRow("X link") << 4 << "https://x.com/example" << 9 << false << true;
    QTest::newRow("gap 2") << 5 << "" << 0 << false << false;
    QTest::newRow("YouTube") << 6 << "YouTube" << 10 << true << false;
    QTest::newRow("YouTube link") << 7 << "https://www.youtube.com/@example" << 9 << false << true;
}

void AboutDialogTest::rows() {
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(int, point_size);
    QFETCH(bool, bold);
    QFETCH(bool, link);

    AboutDialog* dialog = show_about();
    const QList<QWidget*> items = items_top_down(*dialog);
    // A wrong count leaves the function here, so neither `items[row]` nor `items[8]` can run past
    // the end of the list.
    QCOMPARE(items.size(), 9);
    auto* label = qobject_cast<QLabel*>(items[row]);
    QVERIFY(label != nullptr);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    // Zero in the table stands for the font size the application gives this kind of widget, looked
    // up at run time, so the test does not depend on the desktop's default font.
    QCOMPARE(label->font().pointSize(),
             point_size == 0 ? QApplication::font(label).pointSize() : point_size);
    QCOMPARE(label->font().bold(), bold);
    QCOMPARE(label->font().underline(), link);
    QCOMPARE(label->font().family(), QApplication::font(label).family());
    if (link) {
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
    } else {
        // The attribute is tested because cursor() on a widget without its own cursor reports the
        // parent's, which would not show whether the label had set one.
        QVERIFY(!label->testAttribute(Qt::WA_SetCursor));
    }
    if (text.isEmpty()) {  // a blank line, not a collapsed gap
        QCOMPARE(label->height(), label->fontMetrics().height());
    }

    auto* button = qobject_cast<QPushButton*>(items[8]);
    QVERIFY(button != nullptr);
    QCOMPARE(button->text(), QStringLiteral("閉じる"));
}

void AboutDialogTest::title_follows_the_main_window() {
    // Changes the title after init() has set another one, so a dialog that used a fixed text or a
    // title remembered from earlier would fail.
    main_window_->setWindowTitle(QStringLiteral("別の題 v2"));
    AboutDialog* dialog = show_about();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("別の題 v2"));
    QVERIFY(label_with_text(*dialog, QStringLiteral("別の題 v2")) != nullptr);
}

void AboutDialogTest::every_item_is_centred() {
    AboutDialog* dialog = show_about();
    for (QWidget* item : items_top_down(*dialog)) {
        // QRect::right() is left + width - 1, so this sum is twice the centre and avoids halves.
        // An item 100 wide in the 500 wide dialog spans 200 to 299 and gives 500. One 101 wide
        // cannot be centred exactly: 199 to 299 gives 499, hence the tolerance of 1.
        const int centre_twice = item->geometry().left() + item->geometry().right() + 1;
        QVERIFY2(qAbs(centre_twice - dialog->width()) <= 1, item->metaObject()->className());
    }
    // The title keeps 15 px above it and the button 15 px above and below.
    const QList<QWidget*> items = items_top_down(*dialog);
    QCOMPARE(items[0]->geometry().top(), 15);
    // bottom() is the last row inside the item, so the extra 1 is needed to get the free pixels
    // between two items: a bottom of 34 and a next top of 45 leave 10.
    QCOMPARE(items[1]->geometry().top() - items[0]->geometry().bottom() - 1, 10);
    QCOMPARE(items[8]->geometry().top() - items[7]->geometry().bottom() - 1, 15);
    // A lower bound only, because the dialog's height is fixed and what the items do not use may
    // end up below the button.
    QVERIFY(dialog->height() - items[8]->geometry().bottom() - 1 >= 15);
}

void AboutDialogTest::size_is_fixed() {
    AboutDialog* dialog = show_about();
    QCOMPARE(dialog->size(), QSize(500, 260));
    QCOMPARE(dialog->minimumSize(), dialog->size());
    QCOMPARE(dialog->maximumSize(), dialog->size());
    // Qt limits resize() to the minimum and maximum size, so with both equal to 500 x 260 the
    // request must have no effect.
    dialog->resize(800, 600);
    QCOMPARE(dialog->size(), QSize(500, 260));
    // Nothing to maximise or minimise: a title and a close button.
    const Qt::WindowFlags flags = dialog->windowFlags();
    // Qt::Dialog shares a bit with Qt::Window, so the whole type field is masked out and compared;
    // testing single flags could confuse the two.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
}

void AboutDialogTest::link_opens_its_address_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("opens");

    // The address serves twice: as the label text that finds the link, and as the URL expected to
    // be opened.
    QTest::newRow("X, left") << INFO.x_url << Qt::LeftButton << true;
    QTest::newRow("YouTube, left") << INFO.youtube_url << Qt::LeftButton << true;
    QTest::newRow("X, right") << INFO.x_url << Qt::RightButton << false;
    QTest::newRow("YouTube, middle") << INFO.youtube_url << Qt::MiddleButton << false;
}

void AboutDialogTest::link_opens_its_address() {
    QFETCH(QString, address);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, opens);

    // A QPointer turns null if the click destroys the dialog, which is what makes the isNull()
    // check at the end meaningful.
    QPointer<AboutDialog> dialog = show_about();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.data()));
    QLabel* link = label_with_text(*dialog, address);
    QVERIFY(link != nullptr);
    // Through the dialog's window, so that the press and the release find the label themselves.
    QTest::mouseClick(dialog->windowHandle(), button, Qt::NoModifier,
                      link->mapTo(dialog.data(), link->rect().center()));
    // Comparing the whole list also catches a link that opens twice. Right and middle clicks must
    // leave it empty.
    QCOMPARE(dialogs_.urls, opens ? QList<QUrl>{QUrl(address)} : QList<QUrl>{});
    QVERIFY(!dialog.isNull());
    QVERIFY(dialog->isVisible());
}

void AboutDialogTest::close_button_destroys_the_dialog() {
    QPointer<AboutDialog> dialog = show_about();
    auto* button = dialog->findChild<QPushButton*>();
    QTest::mouseClick(button, Qt::LeftButton);
    // The deletion may be deferred to the event loop, so this keeps processing events until the
    // pointer is null or the time runs out. A plain QVERIFY could look too early.
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void AboutDialogTest::title_bar_close_destroys_the_dialog() {
    QPointer<AboutDialog> dialog = show_about();
    // close() returns whether the close was accepted, and it sends the same close event that the
    // title bar button leads to.
    QVERIFY(dialog->close());
    QTRY_VERIFY(dialog.isNull());
}

void AboutDialogTest::is_modal_for_the_main_window() {
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    auto* other_button = new QPushButton(QStringLiteral("other"));
    layout->addWidget(other_button);
    main_window_->setCentralWidget(central);
    QSignalSpy clicked(other_button, &QPushButton::clicked);
    // The window is already visible when the button is added, so its layout is done later in the
    // event loop. Until then the button has no usable centre to click.
    QTRY_VERIFY(other_button->isVisible() && !other_button->geometry().isEmpty());
    // Through the window system, where a modal dialog blocks input, not straight to the widget.
    const auto click_other_button = [&] {
        QTest::mouseClick(main_window_->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          other_button->mapTo(main_window_.get(), other_button->rect().center()));
    };
    // This first click proves that the simulated click reaches the button at all. Without it, an
    // unchanged count under the dialog could also mean a click that missed.
    click_other_button();
    QCOMPARE(clicked.count(), 1);

    QPointer<AboutDialog> dialog = show_about();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.data()));
    QCOMPARE(dialog->parentWidget(), main_window_.get());
    QVERIFY(dialog->isWindow());
    QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
    QCOMPARE(QApplication::activeModalWidget(), dialog.data());
    click_other_button();
    QCOMPARE(clicked.count(), 1);

    dialog->close();
    QTRY_VERIFY(dialog.isNull());
    // The count rises again only if closing the dialog has lifted the block on the main window.
    click_other_button();
    QCOMPARE(clicked.count(), 2);
}

void AboutDialogTest::every_call_creates_a_new_dialog() {
    QPointer<AboutDialog> first = show_about();
    // Opened while the first dialog is still there, so reusing or replacing the first one would
    // fail the checks below.
    QPointer<AboutDialog> second = show_about();
    QVERIFY(first != second);
    QVERIFY(!first.isNull() && !second.isNull());
    QCOMPARE(main_window_->findChildren<AboutDialog*>().size(), 2);
}

void AboutDialogTest::centred_position_data() {
    QTest::addColumn<QRect>("owner");
    QTest::addColumn<QPoint>("expected");

    // The expected point is the owner's corner plus half the size difference: 100 + (1000 - 500) /
    // 2 = 350 and 80 + (700 - 260) / 2 = 300.
    QTest::newRow("larger owner") << QRect(100, 80, 1000, 700) << QPoint(350, 300);
    QTest::newRow("odd difference rounds down") << QRect(0, 0, 1001, 701) << QPoint(250, 220);
    QTest::newRow("same size") << QRect(7, 9, 500, 260) << QPoint(7, 9);
    QTest::newRow("smaller owner") << QRect(300, 300, 200, 100) << QPoint(150, 220);
    // -299 / 2 and -159 / 2 round towards minus infinity, not towards zero.
    QTest::newRow("smaller owner, odd") << QRect(300, 300, 201, 101) << QPoint(150, 220);
    // Positions off the screen are expected as they are: (100 - 500) / 2 = -200 and (100 - 260) /
    // 2 = -80, with no clamping to zero.
    QTest::newRow("corner above and left") << QRect(0, 0, 100, 100) << QPoint(-200, -80);
    // Both differences are odd and negative: -401 / 2 rounds down to -201, giving -50 - 201 =
    // -251, and -201 / 2 to -101, giving -40 - 101 = -141. Rounding towards zero would give -250
    // and -140.
    QTest::newRow("negative owner") << QRect(-50, -40, 99, 59) << QPoint(-251, -141);
}

void AboutDialogTest::centred_position() {
    QFETCH(QRect, owner);
    QFETCH(QPoint, expected);
    QCOMPARE(quilmere::ui::centred_position(owner, QSize(500, 260)), expected);
}

void AboutDialogTest::placed_on_the_main_window_data() {
    QTest::addColumn<QRect>("main_geometry");
    QTest::addColumn<QPoint>("expected");

    QTest::newRow("larger main window") << QRect(100, 80, 1000, 700) << QPoint(350, 300);
    QTest::newRow("smaller main window") << QRect(300, 300, 201, 101) << QPoint(150, 220);
    QTest::newRow("corner off screen") << QRect(0, 0, 100, 100) << QPoint(-200, -80);
}

void AboutDialogTest::placed_on_the_main_window() {
    QFETCH(QRect, main_geometry);
    QFETCH(QPoint, expected);

    // Without an explicit minimum, the window's own layout could refuse the smallest sizes in the
    // table.
    main_window_->setMinimumSize(1, 1);
    main_window_->setGeometry(main_geometry);
    // Confirms that the window took the requested geometry, so a failure further down points at
    // the dialog's placement and not at the window.
    QCOMPARE(main_window_->geometry(), main_geometry);
    AboutDialog* dialog = show_about();
    QCOMPARE(dialog->geometry(), QRect(expected, QSize(500, 260)));
}

void AboutDialogTest::readme_data() {
    // What "read me.txt" is beside the program (the build tree) and in the installed data
    // folder ../share/quilmere, and which of the two opens.
    QTest::addColumn<QString>("beside");
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QString>("opens");  // "beside", "installed" or empty for the error box

    QTest::newRow("file beside") << "file"
                                 << "missing"
                                 << "beside";
    // An empty file still counts as found; only its presence matters, not its content.
    QTest::newRow("empty file beside") << "empty file"
                                       << "missing"
                                       << "beside";
    QTest::newRow("missing everywhere") << "missing"
                                        << "missing"
                                        << "";
    QTest::newRow("directory beside") << "directory"
                                      << "missing"
                                      << "";
    // "Other name" makes "readme.txt", without the space, which must not be accepted in place of
    // "read me.txt".
    QTest::newRow("other name only") << "other name"
                                     << "missing"
                                     << "";
    QTest::newRow("installed") << "missing"
                               << "file"
                               << "installed";
    QTest::newRow("installed, empty") << "missing"
                                      << "empty file"
                                      << "installed";
    QTest::newRow("beside comes first") << "file"
                                        << "file"
                                        << "beside";
    // A directory of the right name does not end the search; the installed folder is still tried.
    QTest::newRow("directory beside, file installed") << "directory"
                                                      << "file"
                                                      << "installed";
    QTest::newRow("installed is a directory") << "missing"
                                              << "directory"
                                              << "";
    QTest::newRow("installed under another name") << "missing"
                                                  << "other name"
                                                  << "";
}

namespace {

// Makes `entry` of readme_data() in `folder`, creating the folder.
void make_readme_entry(const QString& folder, const QString& entry) {
    // The folder is made for "missing" too. That entry matches neither branch below, so it means
    // an existing folder without the file.
    QVERIFY(QDir().mkpath(folder));
    const QDir dir(folder);
    if (entry == "file" || entry == "empty file" || entry == "other name") {
        QFile file(dir.filePath(entry == "other name" ? QStringLiteral("readme.txt")
                                                      : QStringLiteral("read me.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (entry == "file") {
            file.write("使い方\n");
        }
    } else if (entry == "directory") {
        QVERIFY(dir.mkdir(QStringLiteral("read me.txt")));
    }
}

}  // namespace

void AboutDialogTest::readme() {
    QFETCH(QString, beside);
    QFETCH(QString, installed);
    QFETCH(QString, opens);

    // The temporary prefix copies the installed layout, so ../share/quilmere seen from bin is
    // `data_dir`. The folder and its content are removed when this object goes out of scope.
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    const QString app_dir = prefix.filePath(QStringLiteral("bin"));
    const QString data_dir = prefix.filePath(QStringLiteral("share/quilmere"));
    make_readme_entry(app_dir, beside);
    make_readme_entry(data_dir, installed);

    quilmere::ui::open_readme_in(app_dir, main_window_.get(), dialogs_);
    if (!opens.isEmpty()) {
        const QString folder = opens == "beside" ? app_dir : data_dir;
        // The expected URL holds the plain path. One that still contained "bin/.." would not
        // compare equal, even though it leads to the same file.
        QCOMPARE(dialogs_.urls,
                 QList<QUrl>{QUrl::fromLocalFile(folder + QStringLiteral("/read me.txt"))});
        QVERIFY(dialogs_.errors.isEmpty());
    } else {
        QVERIFY(dialogs_.urls.isEmpty());
        QCOMPARE(dialogs_.errors, QStringList{QStringLiteral("read me.txt が見つかりません")});
        QCOMPARE(dialogs_.error_parents, QList<QWidget*>{main_window_.get()});
    }
}

void AboutDialogTest::app_dir_is_the_program_directory() {
    QCOMPARE(quilmere::ui::get_app_dir(),
             QFileInfo(QCoreApplication::applicationFilePath()).path());
}

// Supplies main() with a QApplication. The .moc file is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(AboutDialogTest)
#include "about_dialog_test.moc"
