// Typing and opening in the editor panes, measured on real widgets (offscreen):
//  - one typed character, key press and release with the refresh of the pane and the repaint
//    that follows, in texts of 1,000 and 100,000 lines with two tags a line; and in the output
//    of the main window, whose page check follows each edit;
//  - "open to formatted": a 10 MB lyric file opened in the main window and auto-formatted, both
//    panes refreshed and painted; then the same text in Shift_JIS, opened through the offer of
//    the error box, against it.
// Prints medians in milliseconds and the targets they are held to.

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "generated_wav.h"
#include "lyric_generator.h"
#include "media/waveform_decoder.h"
#include "memory_reuse.h"
#include "shift_jis_file.h"
#include "text/lyrics/formatting/stanza_formatter.h"
#include "ui/editor/editor_pane.h"
#include "ui/editor/line_number_gutter.h"
#include "ui/editor/lyric_editor.h"
#include "ui/pages/page_marks.h"
#include "ui/pauses/pause_column.h"
#include "ui/session/format_parameters.h"
#include "ui/session/session.h"
#include "ui/window/dialogs.h"
#include "ui/window/file_commands.h"
#include "ui/window/main_window.h"

namespace {

using Clock = std::chrono::steady_clock;
using quilmere::bench::to_shift_jis;
using quilmere::bench::write_bytes;
using quilmere::ui::EditorPane;
using quilmere::ui::MainWindow;
using quilmere::ui::PauseColumn;

// The benchmark opens files by path and expects no dialog but the offer to open a file that is
// not UTF-8 in the encoding the program tells, which it takes, as a user would.
class NoDialogs : public quilmere::ui::Dialogs {
  public:
    QString open_file_name(QWidget*, const QString&, const QString&) override { return {}; }
    QString save_file_name(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    void show_error(QWidget*, const QString& message) override {
        std::fprintf(stderr, "error box: %s\n", qPrintable(message));
    }
    void show_information(QWidget*, const QString&) override {}
    // The likeliest encoding, first.
    int show_error_with_offers(QWidget*, const QString&, const QStringList&,
                               const QStringList&) override {
        return 0;
    }
    bool open_url(const QUrl&) override { return true; }
};

constexpr int KEYSTROKES = 201;
constexpr double FRAME_MS = 16.0;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Lines of lyrics with two tags each, 2.50 s apart. With `early_every`, every such line starts
// 2.00 s early, before the line before it ends.
QString tagged_lines(int count, int early_every = 0) {
    QString text;
    text.reserve(count * 40);
    for (int i = 0; i < count; ++i) {
        const int cs = i * 250 - (early_every > 0 && i > 0 && i % early_every == 0 ? 200 : 0);
        text += QStringLiteral("[%1:%2:%3]夜空に歌う line %4 [%5:%6:00]\n")
                    .arg(cs / 6000 % 100, 2, 10, QChar('0'))
                    .arg(cs / 100 % 60, 2, 10, QChar('0'))
                    .arg(cs % 100, 2, 10, QChar('0'))
                    .arg(i)
                    .arg((cs + 200) / 6000 % 100, 2, 10, QChar('0'))
                    .arg((cs + 200) / 100 % 60, 2, 10, QChar('0'));
    }
    return text;
}

// Lines of an LRC song: header lines, then lines with word tags, some with their start only,
// each fourth followed by an empty timed line.
QString lrc_lines(int count) {
    const auto tag = [](int cs) {
        return QStringLiteral("%1:%2.%3")
            .arg(cs / 6000, 2, 10, QChar('0'))
            .arg(cs / 100 % 60, 2, 10, QChar('0'))
            .arg(cs % 100, 2, 10, QChar('0'));
    };
    QString text = QStringLiteral("[ti:Bench]\n[ar:Someone]\n[offset:+200]\n");
    text.reserve(count * 50);
    for (int i = 3; i < count; ++i) {
        const int cs = i * 250;
        if (i % 4 == 0) {
            text += QStringLiteral("[%1]\n").arg(tag(cs - 20));
        } else if (i % 3 == 0) {
            text += QStringLiteral("[%1]夜空に歌う line %2\n").arg(tag(cs)).arg(i);
        } else {
            text += QStringLiteral("[%1]<%1>夜空に <%2>歌う line %3<%4>\n")
                        .arg(tag(cs), tag(cs + 80))
                        .arg(i)
                        .arg(tag(cs + 200));
        }
    }
    return text;
}

// Everything a keystroke sets off, up to the pixels: the refresh at the key release, then the
// paint of the editor and of its gutter.
void settle(EditorPane& pane) {
    QCoreApplication::processEvents();
    pane.editor()->viewport()->repaint();
    pane.line_numbers()->repaint();
    QWidget* column = pane.editor()->side_column();
    if (column != nullptr && column->isVisible()) {
        column->repaint();
    }
}

// Median time of one typed character at the end of the middle line of the pane's text.
double middle_line_typing_ms(EditorPane& pane) {
    QTextDocument& document = *pane.editor()->document();
    QTextCursor cursor(document.findBlockByNumber(document.blockCount() / 2));
    cursor.movePosition(QTextCursor::EndOfBlock);
    pane.editor()->setTextCursor(cursor);
    pane.editor()->centerCursor();
    pane.editor()->setFocus();
    settle(pane);

    std::vector<double> times;
    for (int i = 0; i < KEYSTROKES; ++i) {
        // Letters, and now and then a space.
        const Qt::Key key = i % 10 == 9 ? Qt::Key_Space : Qt::Key(Qt::Key_A + i % 26);
        const auto start = Clock::now();
        QTest::keyClick(pane.editor(), key);
        settle(pane);
        times.push_back(ms_since(start));
    }
    return median(times);
}

// Median time of one typed character, typed in the middle of a text of `lines` lines. With
// `inner_breaks`, every tenth line holds a U+2028, so that the numbers need the counts of the
// breaks inside blocks above the view. With `pause_column`, the column of pauses is shown. In
// the LRC form the text is an LRC song.
double typing_median_ms(int lines, bool inner_breaks = false, bool pause_column = false,
                        quilmere::text::TagForm form = quilmere::text::TagForm::standard) {
    EditorPane pane;
    if (pause_column) {
        new PauseColumn(pane.editor());
        pane.editor()->set_side_column_shown(true);
    }
    pane.editor()->set_tag_form(form);
    pane.resize(1000, 700);
    pane.show();
    if (!QTest::qWaitForWindowExposed(&pane)) {
        std::fprintf(stderr, "the pane was never shown\n");
        return -1;
    }
    QString text = form == quilmere::text::TagForm::lrc ? lrc_lines(lines) : tagged_lines(lines);
    if (inner_breaks) {
        for (qsizetype at = 0, line = 0; (at = text.indexOf(QLatin1Char('\n'), at)) >= 0; ++at) {
            if (++line % 10 == 0) {
                text[at - 1] = QChar::LineSeparator;
            }
        }
    }
    pane.replace_text(text);
    pane.refresh_visuals();
    return middle_line_typing_ms(pane);
}

struct CheckedTyping {
    double median_ms = 0;
    std::size_t findings = 0;
};

// One typed character in the middle of the output of a song of `lines` lines, formatted in the
// main window, whose page check follows every edit of the output, with the pause column shown;
// every hundredth line starts early, so that the check has findings to keep.
CheckedTyping typing_in_checked_output(int lines) {
    MainWindow window(std::make_shared<NoDialogs>());
    window.resize(1400, 900);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window was never shown\n");
        return {-1, 0};
    }
    if (!window.commands().show_pause_column->isChecked()) {
        window.commands().show_pause_column->trigger();
    }
    window.input_pane().replace_text(tagged_lines(lines, 100));
    window.commands().auto_format->trigger();
    const double typing = middle_line_typing_ms(window.output_pane());
    return {typing, window.page_marks().count()};
}

// One typed character in the middle of the output of a song of `lines` lines, as in
// typing_in_checked_output, while the waveform of the 5-minute song at `song` is decoded on its
// own thread, over and over, so that every keystroke meets a decode under way. The decodes done
// meanwhile are counted in `decodes`.
double typing_while_decoding(int lines, const QString& song, int& decodes) {
    MainWindow window(std::make_shared<NoDialogs>());
    window.resize(1400, 900);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window was never shown\n");
        return -1;
    }
    window.input_pane().replace_text(tagged_lines(lines, 100));
    window.commands().auto_format->trigger();
    quilmere::media::WaveformDecoder decoder;
    decodes = 0;
    QObject::connect(&decoder, &quilmere::media::WaveformDecoder::finished, &decoder,
                     [&decoder, &decodes, song] {
                         ++decodes;
                         decoder.decode(song);
                     });
    decoder.decode(song);
    const double typing = middle_line_typing_ms(window.output_pane());
    decoder.disconnect();
    decoder.cancel();
    return typing;
}

struct OpenTimes {
    double open = 0;
    double format = 0;
    double refresh_and_paint = 0;
    double total() const { return open + format + refresh_and_paint; }
};

// As a user does it: "開く..." on a lyric file, then "自動整形", in the real window.
OpenTimes open_to_formatted(const QString& path) {
    MainWindow window(std::make_shared<NoDialogs>());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window was never shown\n");
    }
    OpenTimes times;
    auto start = Clock::now();
    if (!window.files().open_path(path)) {
        std::fprintf(stderr, "could not open %s\n", qPrintable(path));
    }
    times.open = ms_since(start);

    start = Clock::now();
    window.commands().auto_format->trigger();
    times.format = ms_since(start);

    start = Clock::now();
    settle(window.input_pane());
    settle(window.output_pane());
    times.refresh_and_paint = ms_since(start);
    return times;
}

// What Qt alone takes to put the text into a bare document, for comparison with the panes.
double bare_document_ms(const QString& text) {
    QTextDocument document;
    const auto start = Clock::now();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    cursor.insertText(text);
    cursor.endEditBlock();
    return ms_since(start);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // As the program's own start-up does.
    quilmere::keep_freed_memory_for_reuse();
    QApplication app(argc, argv);

    const double small = typing_median_ms(1'000);
    const double large = typing_median_ms(100'000);
    std::printf("typing, 1,000 lines:    median %7.3f ms per character\n", small);
    std::printf("typing, 100,000 lines:  median %7.3f ms per character (target <= %.0f ms)\n",
                large, FRAME_MS);
    std::printf("typing, 100k / 1k:      %7.2f (target <= 2)\n", large / small);
    const double with_breaks = typing_median_ms(100'000, true);
    std::printf("typing, 100,000 lines, U+2028 in every tenth: median %7.3f ms per character\n",
                with_breaks);

    const double with_column = typing_median_ms(100'000, false, true);
    std::printf(
        "typing, 100,000 lines, pause column on: median %7.3f ms per character (target "
        "<= %.0f ms)\n",
        with_column, FRAME_MS);
    const double lrc_with_column =
        typing_median_ms(100'000, false, true, quilmere::text::TagForm::lrc);
    std::printf(
        "typing, 100,000 lines of LRC in the LRC form, pause column on: median %7.3f ms per "
        "character (target <= %.0f ms)\n",
        lrc_with_column, FRAME_MS);

    const std::string utf8 = quilmere::testdata::make_lyrics(10 * 1000 * 1000, 1);
    const QString lyrics = QString::fromUtf8(utf8);
    // The window keeps settings.json in the working directory: give it a folder of its own.
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    // And the recent files of its QSettings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    const QString path = folder.filePath(QStringLiteral("lyrics.txt"));
    // The same text in Shift_JIS, opened through the error box's offer.
    const QString sjis_path = folder.filePath(QStringLiteral("lyrics-sjis.txt"));
    if (!write_bytes(path, utf8) || !write_bytes(sjis_path, to_shift_jis(utf8))) {
        std::fprintf(stderr, "cannot write the lyric files in %s\n", qPrintable(folder.path()));
        return 1;
    }
    // In the window's folder, where it keeps its settings.
    const CheckedTyping checked = typing_in_checked_output(100'000);
    std::printf(
        "typing in the output of 100,000 lines, page check on (%zu findings): median %7.3f ms "
        "per character (target <= %.0f ms)\n",
        checked.findings, checked.median_ms, FRAME_MS);

    const QString song = folder.filePath(QStringLiteral("song.wav"));
    if (!quilmere::testing::write_tone_wav(song.toStdString(), 300)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(song));
        return 1;
    }
    int decodes = 0;
    const double decoding = typing_while_decoding(100'000, song, decodes);
    std::printf(
        "typing in the output of 100,000 lines while a 5-minute song's waveform is decoded "
        "(%d decodes meanwhile): median %7.3f ms per character (target <= %.0f ms)\n",
        decodes, decoding, FRAME_MS);

    std::vector<OpenTimes> runs;
    std::vector<OpenTimes> sjis_runs;
    // Taken in turns, so that both see the same state of the machine.
    for (int i = 0; i < 5; ++i) {
        runs.push_back(open_to_formatted(path));
        sjis_runs.push_back(open_to_formatted(sjis_path));
    }
    const double first_run = runs.front().total();
    std::sort(runs.begin(), runs.end(),
              [](const OpenTimes& a, const OpenTimes& b) { return a.total() < b.total(); });
    const OpenTimes& mid = runs[runs.size() / 2];
    std::printf(
        "open to formatted, %.1f MB, %lld lines: median %7.1f ms (target <= 1000 ms)\n"
        "    opened %.1f, formatted %.1f, refreshed and painted %.1f\n",
        utf8.size() / 1e6, static_cast<long long>(lyrics.count(QLatin1Char('\n'))), mid.total(),
        mid.open, mid.format, mid.refresh_and_paint);

    std::sort(sjis_runs.begin(), sjis_runs.end(),
              [](const OpenTimes& a, const OpenTimes& b) { return a.total() < b.total(); });
    const OpenTimes& sjis_mid = sjis_runs[sjis_runs.size() / 2];
    const double sjis_ratio = sjis_mid.total() / mid.total();
    std::printf(
        "open to formatted, the same text in Shift_JIS (through the offer): median %7.1f ms, "
        "%.2f x UTF-8 (target <= 1.5)\n"
        "    opened %.1f, formatted %.1f, refreshed and painted %.1f\n",
        sjis_mid.total(), sjis_ratio, sjis_mid.open, sjis_mid.format, sjis_mid.refresh_and_paint);

    std::printf("    the first run, with no freed memory yet to reuse: %.1f ms\n", first_run);
    std::printf("    for comparison, Qt inserting the input into a bare QTextDocument: %.1f ms\n",
                bare_document_ms(lyrics));

    const bool met = large <= FRAME_MS && large <= 2 * small && with_breaks <= FRAME_MS &&
                     with_column <= FRAME_MS && lrc_with_column <= FRAME_MS &&
                     checked.median_ms >= 0 && checked.median_ms <= FRAME_MS && decoding >= 0 &&
                     decoding <= FRAME_MS && mid.total() <= 1000 && sjis_ratio <= 1.5;
    std::printf("%s\n", met ? "all targets met" : "TARGET MISSED");
    return 0;
}
