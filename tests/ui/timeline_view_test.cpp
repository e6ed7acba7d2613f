// The timeline on a real widget with a clock moved by hand: spans, page bands and the waveform
// where their times put them, read back through its layout and from grabbed pixels; a click
// seeks, Ctrl+wheel zooms around the mouse within its bounds, the wheel scrolls, a double-click
// names the line; the finding marks' tooltips, the blank lines' colours by reason, the playhead,
// and a refused text's one line in place of the lines.

#include <QImage>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>
#include <cmath>
#include <memory>

#include "hover_probe.h"
#include "media/playback_clock.h"
#include "ui/pages/page_marks.h"
#include "ui/text_bridge.h"
#include "ui/timeline/timeline_geometry.h"
#include "ui/timeline/timeline_look.h"
#include "ui/timeline/timeline_view.h"
#include "ui/timeline/waveform_columns.h"

using namespace quilmere;
using namespace quilmere::ui;

namespace {

constexpr int WIDTH = 1200;
constexpr int HEIGHT = 150;

// Three pages over 12 s, so that at 1200 px a pixel is 10 ms:
//   lines [1, 3) s and [3, 4) s; a gap of 4 s, so the second page counts down from 5 s;
//   lines [8, 9) s and [9.5, 10) s; the third page comes 1 s before its line at 10.5 s,
//   which ends at 12 s.
const QString SONG = QStringLiteral(
    "[00:01:00]あいうえおかきくけこ[00:02:00]さしすせそ[00:03:00]\n"
    "[00:03:00]かきく[00:04:00]\n"
    "\n"
    "[00:08:00]さしす[00:09:00]\n"
    "[00:09:50]たち[00:10:00]\n"
    "\n"
    "[00:10:50]なに[00:12:00]\n");

std::size_t offset_of(const QString& text, const QString& line) {
    return static_cast<std::size_t>(text.indexOf(line));
}

bool near(QRgb pixel, const QColor& color, int tolerance = 12) {
    return std::abs(qRed(pixel) - color.red()) <= tolerance &&
           std::abs(qGreen(pixel) - color.green()) <= tolerance &&
           std::abs(qBlue(pixel) - color.blue()) <= tolerance;
}

int count(const QImage& image, const QRectF& rect, const QColor& color, int tolerance = 12) {
    int found = 0;
    const QRect pixels = rect.toAlignedRect().intersected(image.rect());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            found += near(image.pixel(x, y), color, tolerance) ? 1 : 0;
        }
    }
    return found;
}

void wheel(QWidget& widget, QPointF at, int notches, Qt::KeyboardModifiers modifiers) {
    QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, notches * 120), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

}  // namespace

class TimelineViewTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        clock_ = std::make_unique<media::ManualClock>();
        view_ = std::make_unique<TimelineView>(*clock_);
        view_->resize(WIDTH, HEIGHT);
        view_->show();
        QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
        view_->set_text(SONG, text::TagForm::standard);
    }
    void cleanup() {
        view_.reset();
        clock_.reset();
    }

    // At 10 ms a pixel without a song: the whole text, from 0 to its last end at 12 s.
    void spans_and_bands_stand_at_their_times_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        QTest::addColumn<int>("lane");
        QTest::newRow("first line") << 0 << 100.0 << 300.0 << 0;
        QTest::newRow("second line, the other lane") << 1 << 300.0 << 400.0 << 1;
        QTest::newRow("a new page's first line, back in the first lane")
            << 2 << 800.0 << 900.0 << 0;
        QTest::newRow("the last line") << 4 << 1050.0 << 1200.0 << 0;
    }
    void spans_and_bands_stand_at_their_times() {
        QFETCH(int, line);
        QFETCH(double, left);
        QFETCH(double, right);
        QFETCH(int, lane);
        const QRectF span = view_->span_rect(static_cast<std::size_t>(line));
        QCOMPARE(span.left(), left);
        QCOMPARE(span.right(), right);
        QCOMPARE(span.top(), TimelineRows{HEIGHT}.lane_top(static_cast<std::size_t>(lane)));
        // Drawn there, filled inside its edge, and not past its end.
        const QImage image = view_->grab().toImage();
        const int y = static_cast<int>(span.top()) + 1;  // above the label
        QVERIFY(near(image.pixel(static_cast<int>(left) + 5, y), SPAN_FILL));
        QVERIFY(near(image.pixel(static_cast<int>(right) - 3, y), SPAN_FILL));
        if (right + 3 < WIDTH) {
            QVERIFY(!near(image.pixel(static_cast<int>(right) + 3, y), SPAN_FILL));
        }
    }

    void pages_alternate_in_bands_from_their_shown_time() {
        QCOMPARE(view_->page_rect(0).left(), 0.0);
        QCOMPARE(view_->page_rect(0).right(), 400.0);
        QCOMPARE(view_->page_rect(1).left(), 500.0);  // counts down from 3 s before its 8 s
        QCOMPARE(view_->page_rect(1).right(), 1000.0);
        QCOMPARE(view_->page_rect(2).left(), 1000.0);
        const QImage image = view_->grab().toImage();
        const int y = static_cast<int>(TimelineRows{HEIGHT}.wave_top()) + 10;
        QVERIFY(near(image.pixel(200, y), PAGE_BAND_EVEN));
        QVERIFY(near(image.pixel(450, y), TIMELINE_GROUND));  // shown nothing from 4 s to 5 s
        QVERIFY(near(image.pixel(700, y), PAGE_BAND_ODD));
        QVERIFY(near(image.pixel(1100, y), PAGE_BAND_EVEN));
    }

    // A span wide enough carries the line's first characters in white; the text's tags are
    // not among them: the label is the sung text, elided.
    void a_wide_span_is_labelled() {
        const QRectF span = view_->span_rect(0);
        const QImage image = view_->grab().toImage();
        QVERIFY(count(image, span.adjusted(2, 2, -2, -2), SPAN_LABEL, 60) > 20);
    }

    // A tone from 6 s to 7 s of an otherwise silent song shows there and nowhere else.
    void the_waveform_stands_at_the_song_s_times() {
        std::vector<media::Peak> peaks(12000);
        for (std::size_t ms = 6000; ms < 7000; ++ms) {
            peaks[ms] = {-0.8F, 0.8F};
        }
        const media::Waveform waveform(std::move(peaks));
        view_->set_song(&waveform, waveform.duration());
        const QImage image = view_->grab().toImage();
        const TimelineRows rows{HEIGHT};
        const qreal quarter = rows.wave_top() + (rows.wave_bottom() - rows.wave_top()) / 4;
        QVERIFY(near(image.pixel(650, static_cast<int>(quarter)), WAVE_INK));
        QVERIFY(!near(image.pixel(550, static_cast<int>(quarter)), WAVE_INK));
        QVERIFY(!near(image.pixel(750, static_cast<int>(quarter)), WAVE_INK));
        view_->set_song(nullptr, 0);
    }

    // A long song seen whole reads its coarse peaks: a tone and a click shorter than a column
    // stand in the columns the fine peaks put them in, or the one beside.
    void the_whole_of_a_long_song_shows_its_peaks_in_their_columns() {
        std::vector<media::Peak> peaks(600000);
        for (std::size_t ms = 100000; ms < 101000; ++ms) {
            peaks[ms] = {-0.9F, 0.9F};
        }
        for (std::size_t ms = 300000; ms < 300050; ++ms) {
            peaks[ms] = {-0.9F, 0.9F};
        }
        const media::Waveform waveform(std::move(peaks));
        WaveformColumns columns;
        columns.set_waveform(&waveform);
        const std::vector<media::Peak> fine = waveform.columns(0, 600000, 1600);
        const std::vector<media::Peak> coarse = columns.columns(0, 600000, 1600);
        QCOMPARE(coarse.size(), fine.size());
        const auto loud = [](const std::vector<media::Peak>& at, std::size_t column) {
            return column < at.size() && at[column].high > 0.5F;
        };
        int loud_columns = 0;
        for (std::size_t column = 0; column < coarse.size(); ++column) {
            const bool near_fine = loud(fine, column) || loud(fine, column + 1) ||
                                   (column > 0 && loud(fine, column - 1));
            QVERIFY2(loud(coarse, column) <= near_fine, qPrintable(QString::number(column)));
            loud_columns += loud(coarse, column) ? 1 : 0;
        }
        QVERIFY(loud(coarse, 266) && loud(coarse, 800));
        QVERIFY(loud_columns >= 3 && loud_columns <= 6);
        columns.set_waveform(nullptr);
        QVERIFY(columns.columns(0, 600000, 1600).empty());
    }

    // The song sets the whole when it is longer than the text.
    void a_longer_song_widens_the_whole() {
        view_->set_song(nullptr, 24000);
        QCOMPARE(view_->span_rect(0).left(), 50.0);
        QCOMPARE(view_->scale().whole(), 24000.0);
    }

    void a_click_seeks_the_clock() {
        QTest::mouseClick(view_.get(), Qt::LeftButton, {}, QPoint(600, 40));
        QCOMPARE(clock_->position(), 6000);
        QTest::mouseClick(view_.get(), Qt::LeftButton, {}, QPoint(1, 40));
        QCOMPARE(clock_->position(), 10);
    }

    // The time under the mouse stays under it; the span narrows by the step, down to 2 s
    // across and back up to the whole, never past the ends.
    void ctrl_wheel_zooms_around_the_mouse_within_bounds() {
        const QPointF at(300, 40);
        const double before = view_->time_at(at.x());
        wheel(*view_, at, 1, Qt::ControlModifier);
        QCOMPARE(view_->time_at(at.x()), before);
        QCOMPARE(view_->scale().span(), 12000 / 1.25);
        wheel(*view_, at, 30, Qt::ControlModifier);
        QCOMPARE(view_->scale().span(), 2000.0);
        QCOMPARE(view_->time_at(at.x()), before);
        QCOMPARE(view_->span_rect(0).width(), 2000 / 2000.0 * WIDTH);
        wheel(*view_, at, -40, Qt::ControlModifier);
        QCOMPARE(view_->scale().span(), 12000.0);
        QCOMPARE(view_->scale().from(), 0.0);
        // Near the end, zooming in holds the view inside the whole as well.
        wheel(*view_, QPointF(WIDTH - 1, 40), 3, Qt::ControlModifier);
        QVERIFY(view_->scale().to() <= 12000.0);
        QVERIFY(std::abs(view_->time_at(WIDTH - 1) - 11990) < 1);
    }

    // One notch scrolls a tenth of what is shown: towards the end turning the wheel down,
    // never before 0 nor past the whole.
    void the_wheel_scrolls_in_time() {
        view_->show_time(4000, 6000);
        wheel(*view_, QPointF(300, 40), -1, Qt::NoModifier);
        QCOMPARE(view_->scale().from(), 4200.0);
        QCOMPARE(view_->scale().span(), 2000.0);
        wheel(*view_, QPointF(300, 40), 100, Qt::NoModifier);
        QCOMPARE(view_->scale().from(), 0.0);
        wheel(*view_, QPointF(300, 40), -100, Qt::NoModifier);
        QCOMPARE(view_->scale().to(), 12000.0);
    }

    void a_double_click_on_a_span_names_its_line() {
        QSignalSpy activated(view_.get(), &TimelineView::line_activated);
        QTest::mouseDClick(view_.get(), Qt::LeftButton, {}, view_->span_rect(3).center().toPoint());
        QCOMPARE(activated.count(), 1);
        QCOMPARE(activated.at(0).at(0).value<std::size_t>(),
                 offset_of(SONG, QStringLiteral("[00:09:50]")));
        // Between the spans, over the waveform: no line.
        QTest::mouseDClick(view_.get(), Qt::LeftButton, {}, QPoint(600, 40));
        QTest::mouseDClick(view_.get(), Qt::LeftButton, {},
                           QPoint(450, static_cast<int>(view_->span_rect(0).center().y())));
        QCOMPARE(activated.count(), 1);
    }

    // The mark sits over the line's start and says what the gutter says.
    void a_finding_mark_tells_its_findings() {
        const text::LineFinding short_page{offset_of(SONG, QStringLiteral("[00:08:00]")),
                                           text::FindingKind::short_page, 1200};
        const text::LineFinding overlap{short_page.start, text::FindingKind::overlap, 350};
        view_->set_findings({short_page, overlap});
        QVERIFY(!view_->mark_rect(0));
        const auto mark = view_->mark_rect(2);
        QVERIFY(mark);
        QCOMPARE(mark->center().x(), 800.0);
        const QImage image = view_->grab().toImage();
        QVERIFY(count(image, *mark, FINDING_MARK, 30) > 4);
        QCOMPARE(testing::tip_at(*view_, mark->center().toPoint()),
                 finding_tip(short_page) + QLatin1Char('\n') + finding_tip(overlap));
        // Away from marks and markers, the legend.
        QCOMPARE(testing::tip_at(*view_, QPoint(200, 40)), timeline_legend());
    }

    // Each reason has its own colour, at the turn: the next page's shown time.
    void blank_line_markers_are_coloured_by_reason_data() {
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("balanced");
        QTest::addColumn<int>("kind");
        QTest::newRow("pause") << int(text::BreakReason::pause) << false << int(MarkerKind::pause);
        QTest::newRow("count") << int(text::BreakReason::count) << false << int(MarkerKind::count);
        QTest::newRow("balanced") << int(text::BreakReason::count) << true
                                  << int(MarkerKind::balanced);
        QTest::newRow("by hand") << int(text::BreakReason::none) << false
                                 << int(MarkerKind::by_hand);
    }
    void blank_line_markers_are_coloured_by_reason() {
        QFETCH(int, reason);
        QFETCH(bool, balanced);
        QFETCH(int, kind);
        const std::size_t blank = offset_of(SONG, QStringLiteral("\n\n")) + 1;
        view_->set_blank_lines({{2, blank, static_cast<text::BreakReason>(reason), 4000, false}},
                               2100, balanced);
        const auto flag = view_->marker_rect(0);
        QVERIFY(flag);
        QCOMPARE(flag->center().x(), 500.0);
        const QImage image = view_->grab().toImage();
        const QColor color = marker_color(static_cast<MarkerKind>(kind));
        QVERIFY(near(image.pixel(flag->center().toPoint()), color));
        // Its line runs down through the lanes.
        QVERIFY(
            near(image.pixel(500, static_cast<int>(TimelineRows{HEIGHT}.lane_top(1)) + 5), color));
        QVERIFY(testing::tip_at(*view_, flag->center().toPoint())
                    .contains(marker_color_name(static_cast<MarkerKind>(kind))));
    }

    // The four reasons' colours are far apart, and apart from the finding marks' red.
    void the_reasons_colours_differ() {
        const std::vector<QColor> colours = {
            marker_color(MarkerKind::pause), marker_color(MarkerKind::count),
            marker_color(MarkerKind::balanced), marker_color(MarkerKind::by_hand), FINDING_MARK};
        for (std::size_t a = 0; a < colours.size(); ++a) {
            for (std::size_t b = a + 1; b < colours.size(); ++b) {
                QVERIFY2(!near(colours[a].rgb(), colours[b], 60),
                         qPrintable(colours[a].name() + QLatin1Char(' ') + colours[b].name()));
            }
        }
    }

    // The 4 s pause before the second page, over a 2.10 s threshold, is hatched from 4 s to
    // 8 s; the 0.5 s one before the third is not.
    void pauses_at_or_over_the_threshold_are_hatched() {
        const std::size_t first = offset_of(SONG, QStringLiteral("\n\n")) + 1;
        const std::size_t second = static_cast<std::size_t>(
            SONG.indexOf(QStringLiteral("\n\n"), static_cast<qsizetype>(first)) + 1);
        view_->set_blank_lines({{2, first, text::BreakReason::pause, 4000, false},
                                {5, second, text::BreakReason::count, 500, false}},
                               2100, false);
        const QImage image = view_->grab().toImage();
        const TimelineRows rows{HEIGHT};
        const QRectF band(0, rows.wave_top() + 2, 1, rows.wave_bottom() - rows.wave_top() - 4);
        QVERIFY(count(image, band.translated(440, 0).adjusted(0, 0, 20, 0), PAUSE_HATCH, 20) > 20);
        QCOMPARE(count(image, band.translated(1010, 0).adjusted(0, 0, 20, 0), PAUSE_HATCH, 20), 0);
    }

    // The playhead stands at the clock's time and the frame timer runs while the clock plays.
    void the_playhead_follows_the_clock() {
        clock_->seek(3000);
        QImage image = view_->grab().toImage();
        QVERIFY(near(image.pixel(300, 40), PLAYHEAD));
        QVERIFY(!view_->frame_timer().isActive());
        clock_->play();
        QVERIFY(view_->frame_timer().isActive());
        clock_->advance(1000);
        image = view_->grab().toImage();
        QVERIFY(near(image.pixel(400, 40), PLAYHEAD));
        QVERIFY(!near(image.pixel(300, 40), PLAYHEAD));
        clock_->pause();
        QVERIFY(!view_->frame_timer().isActive());
    }

    // A line that starts before the one above it: no spans, and one line that says why.
    void a_refused_text_says_why_in_one_line() {
        view_->set_text(QStringLiteral("[00:05:00]あ[00:06:00]\n[00:02:00]い[00:03:00]\n"),
                        text::TagForm::standard);
        QVERIFY(!view_->timing().done());
        QVERIFY(view_->refusal().contains(QStringLiteral("2 行目")));
        QVERIFY(!view_->refusal().contains(QLatin1Char('\n')));
        const QImage image = view_->grab().toImage();
        const TimelineRows rows{HEIGHT};
        const QRectF lanes(0, rows.lanes_top(), WIDTH, rows.height - rows.lanes_top());
        QCOMPARE(count(image, lanes, SPAN_FILL), 0);
        QVERIFY(count(image, lanes, REFUSAL_INK, 60) > 20);
        QSignalSpy activated(view_.get(), &TimelineView::line_activated);
        QTest::mouseDClick(view_.get(), Qt::LeftButton, {}, lanes.center().toPoint());
        QCOMPARE(activated.count(), 0);
    }

  private:
    std::unique_ptr<media::ManualClock> clock_;
    std::unique_ptr<TimelineView> view_;
};

QTEST_MAIN(TimelineViewTest)
#include "timeline_view_test.moc"
