// The session behind the window: one announcement for each burst of edits, analyses that are
// current whenever they are read, and the last format remembered until the output is touched.

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include "ui/session/session.h"

using quilmere::ui::FormatParameters;
using quilmere::ui::Session;

namespace {

QString tagged_lines(int count) {
    QString text;
    for (int i = 0; i < count; ++i) {
        text += QStringLiteral("[00:%1:00]line %2\n").arg(i % 60, 2, 10, QLatin1Char('0')).arg(i);
    }
    return text;
}

}  // namespace

class SessionTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        input_ = std::make_unique<QPlainTextEdit>();
        output_ = std::make_unique<QPlainTextEdit>();
        session_ = std::make_unique<Session>(input_->document(), output_->document());
    }
    void cleanup() {
        session_.reset();
        input_.reset();
        output_.reset();
    }

    // A paste of many lines, a whole replacement, or several edits before the event loop runs
    // again are each announced once, when it runs; the other side hears nothing.
    void a_burst_of_edits_is_one_announcement() {
        QSignalSpy input(session_.get(), &Session::input_changed);
        QSignalSpy output(session_.get(), &Session::output_changed);

        QApplication::clipboard()->setText(tagged_lines(100000));
        input_->paste();
        QCOMPARE(input.count(), 0);
        QTRY_COMPARE(input.count(), 1);

        QTextCursor cursor(input_->document());
        cursor.insertText(QStringLiteral("a"));
        cursor.insertText(QStringLiteral("\nb"));
        input_->undo();
        QTRY_COMPARE(input.count(), 2);
        QCoreApplication::processEvents();
        QCOMPARE(input.count(), 2);
        QCOMPARE(output.count(), 0);
    }

    // settle() announces what is pending at once, and the event loop then has nothing more.
    void settling_announces_at_once() {
        QSignalSpy output(session_.get(), &Session::output_changed);
        session_->settle();
        QCOMPARE(output.count(), 0);
        QTextCursor(output_->document()).insertText(QStringLiteral("[00:01:00]x"));
        session_->settle();
        QCOMPARE(output.count(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(output.count(), 1);
    }

    // An analysis read right after an edit is of the edited text, before any announcement; it
    // is made once and shared until the text or the form changes.
    void analyses_are_current_when_read() {
        input_->setPlainText(QStringLiteral("[00:01:00]a\n[00:03:00]b"));
        const auto first = session_->input_pauses();
        QCOMPARE(first->lines.size(), std::size_t{2});
        QCOMPARE(first->lines[0].pause, std::optional<quilmere::text::Milliseconds>(2000));
        QCOMPARE(session_->input_pauses(), first);

        QTextCursor cursor(input_->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("\n[00:04:50]c"));
        const auto edited = session_->input_pauses();
        QVERIFY(edited != first);
        QCOMPARE(edited->lines.size(), std::size_t{3});
        QCOMPARE(edited->lines[1].pause, std::optional<quilmere::text::Milliseconds>(1500));

        // Another form reads the text again.
        session_->parameters().set_tag_form(quilmere::text::TagForm::lrc);
        const auto lrc = session_->input_pauses();
        QVERIFY(lrc != edited);
        QCOMPARE(lrc->form, quilmere::text::TagForm::lrc);
        QCOMPARE(session_->input_pauses(), lrc);
        QCOMPARE(session_->output_pauses()->lines.size(), std::size_t{0});
    }

    // The blank lines' reasons follow the output and every parameter they depend on, and are
    // none while the threshold does not parse.
    void blank_line_reasons_follow_the_text_and_the_parameters() {
        using quilmere::text::BreakReason;
        output_->setPlainText(QStringLiteral("[00:01:00]a\n\n[00:05:00]b\n[00:05:50]c"));
        FormatParameters& parameters = session_->parameters();
        parameters.set_threshold_text(QStringLiteral("00:02:00"));
        QCOMPARE(session_->output_blank_lines().size(), std::size_t{1});
        QCOMPARE(session_->output_blank_lines()[0].reason, BreakReason::pause);

        parameters.set_threshold_text(QStringLiteral("00:09:00"));
        QCOMPARE(session_->output_blank_lines()[0].reason, BreakReason::none);
        parameters.set_line_count_text(QStringLiteral("1"));
        QCOMPARE(session_->output_blank_lines()[0].reason, BreakReason::count);

        parameters.set_threshold_text(QStringLiteral("0:2"));
        QVERIFY(session_->output_blank_lines().empty());
        parameters.set_threshold_text(QStringLiteral("00:02:00"));
        QTextCursor(output_->document()).insertText(QStringLiteral("\n"));
        QCOMPARE(session_->output_blank_lines().size(), std::size_t{2});
        QCOMPARE(session_->output_blank_lines()[0].start, std::size_t{0});
    }

    // The output counts as untouched only while it is exactly what the last format wrote.
    void the_last_format_is_kept_until_the_output_is_touched() {
        QVERIFY(!session_->output_untouched());
        QSignalSpy formatted(session_.get(), &Session::formatted);
        output_->setPlainText(QStringLiteral("[00:01:00]a"));
        session_->record_format(QStringLiteral("[00:01:00]a"), {});
        QCOMPARE(formatted.count(), 1);
        QVERIFY(session_->output_untouched());
        QTextCursor(output_->document()).insertText(QStringLiteral("x"));
        QVERIFY(!session_->output_untouched());
        output_->undo();
        QVERIFY(session_->output_untouched());
    }

  private:
    std::unique_ptr<QPlainTextEdit> input_;
    std::unique_ptr<QPlainTextEdit> output_;
    std::unique_ptr<Session> session_;
};

QTEST_MAIN(SessionTest)
#include "session_test.moc"
