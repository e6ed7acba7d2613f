#include "ui/timeline/timeline_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "ui/timeline/timeline_look.h"
#include "ui/timeline/timeline_ruler.h"

namespace quilmere::ui {

namespace {

// A span narrower than this gets no label; one narrower than EDGED no edge.
constexpr qreal LABELLED = 18;
constexpr qreal EDGED = 4;
// A label is read from its first characters: no more are taken from the text.
constexpr qsizetype LABEL_UNITS = 40;

// Draws [left, right) as whole pixel columns, each column once: a thing narrower than a pixel
// that falls in a column already drawn is left out.
class ColumnRuns {
  public:
    // The columns to draw for [left, right), empty when all are drawn already.
    std::pair<int, int> take(qreal left, qreal right) {
        int first = static_cast<int>(std::floor(left));
        const int last = std::max(first + 1, static_cast<int>(std::ceil(right)));
        first = std::max(first, drawn_to_);
        if (first >= last) {
            return {0, 0};
        }
        drawn_to_ = last;
        return {first, last};
    }

  private:
    int drawn_to_ = std::numeric_limits<int>::min();
};

void paint_pages(QPainter& painter, const TimelinePicture& picture) {
    const text::TimingModel& model = picture.content.read.model;
    const auto first = std::partition_point(
        model.pages.begin(), model.pages.end(), [&picture](const text::TimedPage& page) {
            return static_cast<double>(page.shown_until) < picture.scale.from();
        });
    ColumnRuns runs;
    for (auto page = first; page != model.pages.end(); ++page) {
        if (static_cast<double>(page->shown_from) > picture.scale.to()) {
            break;
        }
        const QRectF band = page_rect(picture.scale, picture.rows, *page);
        const auto [left, right] = runs.take(band.left(), band.right());
        if (left < right) {
            const bool even = (page - model.pages.begin()) % 2 == 0;
            painter.fillRect(QRectF(left, band.top(), right - left, band.height()),
                             even ? PAGE_BAND_EVEN : PAGE_BAND_ODD);
        }
    }
}

void paint_shaded_pauses(QPainter& painter, const TimelinePicture& picture) {
    const std::vector<ShadedPause>& shaded = picture.content.shaded;
    const auto first =
        std::partition_point(shaded.begin(), shaded.end(), [&picture](const ShadedPause& pause) {
            return static_cast<double>(pause.to) < picture.scale.from();
        });
    const QBrush hatch(PAUSE_HATCH, Qt::BDiagPattern);
    const qreal top = picture.rows.wave_top();
    const qreal height = picture.rows.height - top;
    ColumnRuns runs;
    for (auto pause = first; pause != shaded.end(); ++pause) {
        if (static_cast<double>(pause->from) > picture.scale.to()) {
            break;
        }
        const auto [left, right] = runs.take(picture.scale.x_of(static_cast<double>(pause->from)),
                                             picture.scale.x_of(static_cast<double>(pause->to)));
        if (left < right) {
            painter.fillRect(QRectF(left, top, right - left, height), hatch);
        }
    }
}

void paint_waveform(QPainter& painter, const TimelinePicture& picture) {
    const qreal top = picture.rows.wave_top() + 1;
    const qreal half = (picture.rows.wave_bottom() - top) / 2;
    const qreal middle = top + half;
    for (std::size_t x = 0; x < picture.peaks.size(); ++x) {
        const media::Peak& peak = picture.peaks[x];
        const int high = static_cast<int>(std::floor(middle - peak.high * half));
        const int low = static_cast<int>(std::ceil(middle - peak.low * half));
        painter.fillRect(static_cast<int>(x), high, 1, std::max(1, low - high), WAVE_INK);
    }
}

// The line's sung text, without its tags, as far as a label can show.
QString label_of(const TimelinePicture& picture, const text::TimedLine& line) {
    QString label;
    for (const text::TimedSegment& segment : picture.content.read.model.segments_of(line)) {
        if (segment.end > static_cast<std::size_t>(picture.text.size())) {
            break;
        }
        label += picture.text.mid(static_cast<qsizetype>(segment.start),
                                  static_cast<qsizetype>(segment.end - segment.start));
        if (label.size() >= LABEL_UNITS) {
            break;
        }
    }
    return label;
}

void paint_spans(QPainter& painter, const TimelinePicture& picture) {
    const TimelineContent& content = picture.content;
    const text::TimingModel& model = content.read.model;
    const QFontMetricsF metrics(painter.font());
    ColumnRuns runs[2];
    for (std::size_t line = content.first_line_reaching(picture.scale.from());
         line < model.lines.size(); ++line) {
        if (static_cast<double>(model.lines[line].from) > picture.scale.to()) {
            break;
        }
        const QRectF span = span_rect(picture.scale, picture.rows, model, line);
        const auto [left, right] = runs[lane_of(model, line)].take(span.left(), span.right());
        if (left >= right) {
            continue;
        }
        if (span.width() < EDGED) {
            painter.fillRect(QRectF(left, span.top(), right - left, span.height()), SPAN_EDGE);
            continue;
        }
        painter.fillRect(span, SPAN_EDGE);
        painter.fillRect(span.adjusted(1, 1, -1, -1), SPAN_FILL);
        if (span.width() >= LABELLED) {
            // Held to the part in view, so that a long line scrolled half out keeps its label.
            const QRectF room =
                span.intersected(QRectF(0, span.top(), picture.scale.width(), span.height()))
                    .adjusted(3, 0, -3, 0);
            const QString label = metrics.elidedText(label_of(picture, model.lines[line]),
                                                     Qt::ElideRight, room.width());
            // An ellipsis alone says nothing.
            if (label != QStringLiteral("…")) {
                painter.setPen(SPAN_LABEL);
                painter.drawText(room, Qt::AlignVCenter | Qt::AlignLeft, label);
            }
        }
    }
}

void paint_markers(QPainter& painter, const TimelinePicture& picture) {
    const std::vector<BlankMarker>& markers = picture.content.markers;
    // A flag is seen from half its width out of view.
    const double margin = TimelineRows::FLAG * picture.scale.span() / picture.scale.width();
    const auto first = std::partition_point(
        markers.begin(), markers.end(), [&picture, margin](const BlankMarker& marker) {
            return static_cast<double>(marker.time) < picture.scale.from() - margin;
        });
    ColumnRuns runs;
    for (auto marker = first; marker != markers.end(); ++marker) {
        if (static_cast<double>(marker->time) > picture.scale.to() + margin) {
            break;
        }
        const QRectF flag = flag_rect(picture.scale, picture.rows, marker->time);
        // One marker a column, the first at it: of blank lines at one turn the first has the
        // reason, and the turns of a long text seen whole are a comb.
        const int x = static_cast<int>(std::floor(flag.center().x()));
        const auto [left, right] = runs.take(x, x + 1);
        if (left >= right) {
            continue;
        }
        const QColor color = marker_color(marker->kind);
        painter.fillRect(flag, color);
        painter.fillRect(QRectF(x, flag.bottom(), 1, picture.rows.height - flag.bottom()), color);
    }
}

void paint_finding_marks(QPainter& painter, const TimelinePicture& picture) {
    const text::TimingModel& model = picture.content.read.model;
    const std::vector<FindingMark>& marks = picture.content.marks;
    // A mark is seen from half its width out of view.
    const double margin = TimelineRows::MARK * picture.scale.span() / picture.scale.width();
    const auto first =
        std::partition_point(marks.begin(), marks.end(), [&](const FindingMark& mark) {
            return static_cast<double>(model.lines[mark.line].from) < picture.scale.from() - margin;
        });
    painter.setRenderHint(QPainter::Antialiasing);
    qreal last_drawn = -TimelineRows::MARK;
    for (auto mark = first; mark != marks.end(); ++mark) {
        const QRectF area = mark_rect(picture.scale, picture.rows, model, mark->line);
        if (area.left() > picture.scale.width()) {
            break;
        }
        // Marks that would cover most of the one before add nothing to see.
        if (area.center().x() - last_drawn < TimelineRows::MARK / 2) {
            continue;
        }
        last_drawn = area.center().x();
        QPainterPath triangle;
        triangle.moveTo(area.topLeft());
        triangle.lineTo(area.topRight());
        triangle.lineTo(area.center().x(), area.bottom());
        triangle.closeSubpath();
        painter.fillPath(triangle, FINDING_MARK);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void paint_playhead(QPainter& painter, const TimelinePicture& picture) {
    const qreal x = std::round(picture.scale.x_of(static_cast<double>(*picture.playhead)));
    painter.fillRect(QRectF(x - 1, 0, 2, picture.rows.height), PLAYHEAD);
}

}  // namespace

void paint_timeline(QPainter& painter, const TimelinePicture& picture) {
    const QRectF whole(0, 0, picture.scale.width(), picture.rows.height);
    painter.fillRect(whole, TIMELINE_GROUND);
    paint_pages(painter, picture);
    paint_shaded_pauses(painter, picture);
    paint_waveform(painter, picture);
    paint_ruler(painter, picture.scale, TimelineRows::RULER,
                TimelineRows::RULER - TimelineRows::FLAG_HEIGHT);
    if (picture.refusal.isEmpty()) {
        paint_spans(painter, picture);
        paint_finding_marks(painter, picture);
    } else {
        painter.setPen(REFUSAL_INK);
        const QRectF lanes(4, picture.rows.lanes_top(), whole.width() - 8,
                           picture.rows.height - picture.rows.lanes_top());
        painter.drawText(lanes, Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetricsF(painter.font())
                             .elidedText(picture.refusal, Qt::ElideRight, lanes.width()));
    }
    paint_markers(painter, picture);
    if (picture.playhead) {
        paint_playhead(painter, picture);
    }
}

}  // namespace quilmere::ui
