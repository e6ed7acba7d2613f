// Opening a 50 MB lyric file in Shift_JIS in the real main window (offscreen):
//  - through 文字コードを指定して開く...: each change of the choice in the real encoding dialog,
//    up to its preview painted, over every encoding, three rounds;
//  - through the offer of the error box (開く...): how many times the file is converted whole.
// Prints medians in milliseconds and the targets they are held to.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "lyric_generator.h"
#include "memory_reuse.h"
#include "shift_jis_file.h"
#include "text/encoding/strict_decoder.h"
#include "ui/files/encoding_dialog.h"
#include "ui/pauses/pause_column.h"
#include "ui/session/format_parameters.h"
#include "ui/session/session.h"
#include "ui/window/dialogs.h"
#include "ui/window/file_commands.h"
#include "ui/window/main_window.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double PREVIEW_TARGET_MS = 100;
constexpr int ROUNDS = 3;
constexpr std::size_t FILE_SIZE = 50 * 1000 * 1000;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Opens the file it is given; the encoding choice is the real dialog, driven as a user would
// through its list, and answered with Shift_JIS; the offer is taken.
class BenchDialogs : public quilmere::ui::Dialogs {
  public:
    QString path;
    std::vector<double> changes;        // ms per change of the choice
    std::vector<double> first_changes;  // the changes to an encoding not shown before

    QString open_file_name(QWidget*, const QString&, const QString&) override { return path; }
    QString save_file_name(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    void show_error(QWidget*, const QString& message) override {
        std::fprintf(stderr, "error box: %s\n", qPrintable(message));
    }
    int show_error_with_offers(QWidget*, const QString&, const QStringList&,
                               const QStringList&) override {
        return 0;
    }
    void show_information(QWidget*, const QString&) override {}
    bool open_url(const QUrl&) override { return true; }

    int choose_encoding(QWidget* parent, const QStringList& labels, int selected,
                        const std::function<QString(int)>& preview,
                        const std::function<bool(int)>& readable) override {
        quilmere::ui::EncodingDialog dialog(labels, selected, preview, readable, parent);
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog)) {
            std::fprintf(stderr, "the dialog was never shown\n");
        }
        std::vector<bool> shown(static_cast<std::size_t>(labels.size()), false);
        shown[static_cast<std::size_t>(selected)] = true;
        const int count = static_cast<int>(labels.size());
        for (int round = 0; round < ROUNDS; ++round) {
            for (int step = 1; step <= count; ++step) {
                const int index = (selected + step) % count;
                const auto start = Clock::now();
                dialog.choice()->setCurrentIndex(index);
                QCoreApplication::processEvents();
                dialog.preview_text()->viewport()->repaint();
                const double ms = ms_since(start);
                changes.push_back(ms);
                if (!shown[static_cast<std::size_t>(index)]) {
                    first_changes.push_back(ms);
                    shown[static_cast<std::size_t>(index)] = true;
                }
            }
        }
        return dialog.chosen();
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    quilmere::keep_freed_memory_for_reuse();
    QApplication app(argc, argv);

    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    const QString path = folder.filePath(QStringLiteral("lyrics-sjis.txt"));
    // Kana and kanji take two bytes in Shift_JIS and three in UTF-8: the UTF-8 text is made
    // larger by as much as its Shift_JIS falls short of 50 MB.
    std::string sjis = quilmere::bench::to_shift_jis(quilmere::testdata::make_lyrics(FILE_SIZE, 1));
    if (!sjis.empty() && sjis.size() < FILE_SIZE) {
        const double grown = FILE_SIZE * FILE_SIZE / static_cast<double>(sjis.size());
        sjis = quilmere::bench::to_shift_jis(
            quilmere::testdata::make_lyrics(static_cast<std::size_t>(grown), 1));
    }
    if (sjis.empty() || !quilmere::bench::write_bytes(path, sjis)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }

    auto dialogs = std::make_shared<BenchDialogs>();
    dialogs->path = path;
    quilmere::ui::MainWindow window(dialogs);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window was never shown\n");
    }

    auto start = Clock::now();
    window.commands().open_file_with_encoding->trigger();
    const double chosen_ms = ms_since(start);
    const double preview = median(dialogs->changes);
    const bool preview_met = preview <= PREVIEW_TARGET_MS;
    std::printf(
        "encoding dialog, %.1f MB in Shift_JIS: changing the choice updates the preview in "
        "median %.1f ms over %zu changes (target <= %.0f ms): %s\n"
        "    the first change to each encoding: median %.1f ms, at most %.1f ms; at most %.1f ms "
        "in all\n"
        "    from the menu item to the text in the input, the changes included: %.1f ms\n",
        sjis.size() / 1e6, preview, dialogs->changes.size(), PREVIEW_TARGET_MS,
        preview_met ? "met" : "NOT MET", median(dialogs->first_changes),
        *std::max_element(dialogs->first_changes.begin(), dialogs->first_changes.end()),
        *std::max_element(dialogs->changes.begin(), dialogs->changes.end()), chosen_ms);

    const std::size_t before = quilmere::text::whole_decodes();
    start = Clock::now();
    if (!window.files().open_path(path)) {
        std::fprintf(stderr, "could not open %s through the offer\n", qPrintable(path));
    }
    const double offer_ms = ms_since(start);
    const std::size_t decodes = quilmere::text::whole_decodes() - before;
    std::printf(
        "opening it through the offer: converted whole %zu time(s) (target 1): %s; %.1f ms\n",
        decodes, decodes == 1 ? "met" : "NOT MET", offer_ms);
    return 0;
}
