#pragma once

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <deque>
#include <memory>
#include <optional>

#include "ui/pauses/pause_column.h"
#include "ui/session/format_parameters.h"
#include "ui/session/session.h"
#include "ui/window/dialogs.h"
#include "ui/window/file_commands.h"
#include "ui/window/main_window.h"

namespace quilmere::ui::testing {

// Answers dialogs from queues and records what the program asked for.
class FakeDialogs : public Dialogs {
  public:
    std::deque<QString> open_answers;
    std::deque<QString> save_answers;
    QStringList open_titles;
    QStringList open_filters;
    QStringList save_filters;
    QStringList save_suffixes;
    QStringList save_names;  // the file name each save dialog offered
    QStringList errors;
    QStringList informations;  // the information boxes' messages
    QList<QUrl> opened_urls;
    bool desktop_opens = true;  // what open_url answers
    // The time shift dialog: what it was asked each time, and the answers (none: cancel).
    QList<ShiftQuestion> shift_questions;
    std::deque<std::optional<ShiftAnswer>> shift_answers;
    // The error box with offers: what it offered and showed, and whether to press the first
    // offer (offer_answers) or which one to press (offer_choices, first; -1: OK).
    QStringList offers;
    QStringList previews;
    std::deque<bool> offer_answers;
    std::deque<int> offer_choices;
    // The encoding choice: the labels and the one chosen at first, each label's preview, and
    // the index to answer (-1: cancel).
    QStringList encoding_labels;
    QList<int> encoding_selected;
    QStringList encoding_previews;
    QList<bool> encoding_readable;  // whether each encoding could be chosen
    std::deque<int> encoding_answers;
    QStringList start_folders;  // each folder the dialogs were told to start in

    QString open_file_name(QWidget*, const QString& title, const QString& filters) override {
        open_titles.append(title);
        open_filters.append(filters);
        return take(open_answers);
    }
    QString save_file_name(QWidget*, const QString& filters, const QString& default_suffix,
                           const QString& suggested_name) override {
        save_filters.append(filters);
        save_suffixes.append(default_suffix);
        save_names.append(suggested_name);
        return take(save_answers);
    }
    void show_error(QWidget*, const QString& message) override { errors.append(message); }
    void show_information(QWidget*, const QString& message) override {
        informations.append(message);
    }
    std::optional<ShiftAnswer> ask_shift(QWidget*, const ShiftQuestion& question) override {
        shift_questions.append(question);
        if (shift_answers.empty()) {
            return std::nullopt;
        }
        const std::optional<ShiftAnswer> answer = shift_answers.front();
        shift_answers.pop_front();
        return answer;
    }
    int show_error_with_offers(QWidget*, const QString& message, const QStringList& offered,
                               const QStringList& shown) override {
        errors.append(message);
        offers.append(offered);
        previews.append(shown);
        if (!offer_choices.empty()) {
            const int choice = offer_choices.front();
            offer_choices.pop_front();
            return choice;
        }
        if (offer_answers.empty()) {
            return -1;
        }
        const bool answer = offer_answers.front();
        offer_answers.pop_front();
        return answer ? 0 : -1;
    }
    int choose_encoding(QWidget*, const QStringList& labels, int selected,
                        const std::function<QString(int)>& preview,
                        const std::function<bool(int)>& readable) override {
        encoding_labels = labels;
        encoding_selected.append(selected);
        encoding_previews.clear();
        encoding_readable.clear();
        for (int i = 0; i < labels.size(); ++i) {
            encoding_previews.append(preview(i));
            encoding_readable.append(readable(i));
        }
        if (encoding_answers.empty()) {
            return -1;
        }
        const int answer = encoding_answers.front();
        encoding_answers.pop_front();
        return answer;
    }
    void start_in(const QString& folder) override { start_folders.append(folder); }
    bool open_url(const QUrl& url) override {
        opened_urls.append(url);
        return desktop_opens;
    }

  private:
    static QString take(std::deque<QString>& answers) {
        if (answers.empty()) {
            return {};
        }
        QString answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Runs each test in a fresh working directory, where the window keeps settings.json; the
// preferences kept through QSettings go there too, away from the user's own.
class ScopedWorkingDirectory {
  public:
    ScopedWorkingDirectory() : previous_(QDir::currentPath()) {
        QDir::setCurrent(directory_.path());
        // The window's QSettings (view state, recent files) go here too, never to the user's own.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, directory_.path());
    }
    ~ScopedWorkingDirectory() { QDir::setCurrent(previous_); }
    QString path() const { return directory_.path(); }
    QString file(const QString& name) const { return directory_.filePath(name); }

  private:
    QTemporaryDir directory_;
    QString previous_;
};

inline std::unique_ptr<MainWindow> show_window(std::shared_ptr<FakeDialogs> dialogs) {
    auto window = std::make_unique<MainWindow>(std::move(dialogs));
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get())) {
        qWarning("the main window did not become active");
    }
    return window;
}

// One test function's window, set up afresh: a working directory of its own (for
// settings.json) and dialogs that answer from queues. The window goes first when it ends.
struct FreshWindow {
    ScopedWorkingDirectory directory;
    std::shared_ptr<FakeDialogs> dialogs = std::make_shared<FakeDialogs>();
    std::unique_ptr<MainWindow> window;

    MainWindow& show() {
        window = show_window(dialogs);
        return *window;
    }
};

// Lets the window catch up with what was just done, as the event loop does between two of the
// user's actions: the panes' posted refreshes and the session's announcements.
inline void settle(MainWindow& window) {
    QCoreApplication::processEvents();
    window.session().settle();
}

// The button with exactly this text.
inline QPushButton* button(const MainWindow& window, const QString& text) {
    for (QPushButton* candidate : window.findChildren<QPushButton*>()) {
        if (candidate->text() == text) {
            return candidate;
        }
    }
    return nullptr;
}

// The menu item "text" of the menu "menu", matched without its accelerator text.
inline QAction* menu_item(const MainWindow& window, const QString& menu, const QString& text) {
    for (QAction* top : window.menuBar()->actions()) {
        if (top->menu() == nullptr || top->text() != menu) {
            continue;
        }
        for (QAction* item : top->menu()->actions()) {
            if (item->text().section(QLatin1Char('\t'), 0, 0) == text) {
                return item;
            }
        }
    }
    return nullptr;
}

inline void write_file(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write the fixture %s", qPrintable(path));
    }
}

inline QByteArray read_file(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

}  // namespace quilmere::ui::testing
