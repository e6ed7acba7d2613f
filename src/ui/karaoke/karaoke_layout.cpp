#include "ui/karaoke/karaoke_layout.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>

#include "ui/karaoke/timing_refusal_text.h"

namespace quilmere::ui {

namespace {

// Heights in units of the lines' font size: a line's em box sits under its readings' band, and
// a row for the countdown's dots sits above the first line. A page is laid out as if it had at
// least FEWEST_ROWS lines, so that the size stays the same from page to page.
constexpr qreal EM_ABOVE_BASELINE = 0.88;
constexpr qreal RUBY_SCALE = 0.5;
constexpr qreal RUBY_GAP = 0.08;
constexpr qreal LINE_GAP = 0.4;
constexpr qreal DOTS_ROW = 0.7;
constexpr qreal ROW = RUBY_SCALE + RUBY_GAP + 1.0 + LINE_GAP;
constexpr std::size_t FEWEST_ROWS = 4;
constexpr qreal WIDTH_USED = 0.92;
constexpr qreal OUTLINE = 0.05;  // of the font size, on either side of a glyph's edge

QFont sized(const QString& family, qreal pixels) {
    QFont font(family.isEmpty() ? QGuiApplication::font().family() : family);
    font.setPixelSize(std::max(1, static_cast<int>(std::floor(pixels))));
    // Unhinted, advances grow with the size, so that a size measured small fits large.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// A line's text as drawn: its segments' text with the white space between them, tags left out
// (tags hold no white space). `starts` and `ends` get each segment's place in the drawn text.
QString drawn_line(const text::ScreenModel& screen, const QString& text,
                   const text::TimedLine& line, std::vector<qsizetype>& starts,
                   std::vector<qsizetype>& ends) {
    QString drawn;
    std::size_t previous_end = 0;
    for (const text::TimedSegment& segment : screen.model().segments_of(line)) {
        if (!starts.empty()) {
            for (std::size_t i = previous_end; i < segment.start; ++i) {
                const QChar c = text[static_cast<qsizetype>(i)];
                if (c.isSpace()) {
                    drawn += c;
                }
            }
        }
        starts.push_back(drawn.size());
        drawn += text.mid(static_cast<qsizetype>(segment.start),
                          static_cast<qsizetype>(segment.end - segment.start));
        ends.push_back(drawn.size());
        previous_end = segment.end;
    }
    return drawn;
}

// Where offset `at` of the text lies in the drawn line; between segments, at the next
// segment's start (`end`: at the previous segment's end).
qsizetype drawn_index(std::span<const text::TimedSegment> segments,
                      const std::vector<qsizetype>& starts, const std::vector<qsizetype>& ends,
                      std::size_t at, bool end) {
    for (std::size_t k = 0; k < segments.size(); ++k) {
        const text::TimedSegment& s = segments[k];
        if (at >= s.start && at <= s.end && (end ? at > s.start : at < s.end)) {
            return starts[k] + static_cast<qsizetype>(at - s.start);
        }
        if (s.start > at) {
            return end ? (k > 0 ? ends[k - 1] : 0) : starts[k];
        }
    }
    return ends.empty() ? 0 : ends.back();
}

void add_outline(DrawnText& drawn, qreal width) {
    drawn.outline = width;
    drawn.ink = drawn.glyphs.boundingRect().adjusted(-width, -width, width, width);
}

// `drawn` at `left` on `baseline`, cut into spans at the given places of its text.
DrawnText draw_text(const QString& drawn, const QFont& font, qreal left, qreal baseline,
                    const std::vector<qsizetype>& starts, const std::vector<qsizetype>& ends) {
    const QFontMetricsF metrics(font);
    const qreal size = font.pixelSize();
    DrawnText result;
    result.glyphs.addText(QPointF(left, baseline), font, drawn);
    result.box =
        QRectF(left, baseline - EM_ABOVE_BASELINE * size, metrics.horizontalAdvance(drawn), size);
    for (std::size_t k = 0; k < starts.size(); ++k) {
        result.spans.push_back({left + metrics.horizontalAdvance(drawn.left(starts[k])),
                                left + metrics.horizontalAdvance(drawn.left(ends[k]))});
    }
    return result;
}

DrawnRuby draw_ruby(const text::ScreenModel& screen, const QString& text, std::size_t index,
                    qreal centre, qreal baseline, const QFont& font) {
    QString reading;
    std::vector<qsizetype> starts;
    std::vector<qsizetype> ends;
    for (const text::RubyPiece& piece : screen.pieces_of(screen.rubies[index])) {
        starts.push_back(reading.size());
        reading += text.mid(static_cast<qsizetype>(piece.start),
                            static_cast<qsizetype>(piece.end - piece.start));
        ends.push_back(reading.size());
    }
    const qreal width = QFontMetricsF(font).horizontalAdvance(reading);
    return {index, draw_text(reading, font, centre - width / 2, baseline, starts, ends)};
}

void lay_out_footer(KaraokeLayout& layout, const text::ScreenModel& screen) {
    const qreal pixels = std::clamp(layout.area.height() * 0.028, 11.0, 32.0);
    layout.footer_font = sized({}, pixels);
    layout.footer = QRectF(layout.area.left(), layout.area.bottom() - 1.8 * pixels,
                           layout.area.width(), 1.8 * pixels);
    const std::size_t count = screen.model().pages.size();
    if (count > 0) {
        layout.page_number =
            QStringLiteral("%1 / %2")
                .arg(layout.page ? QString::number(*layout.page + 1) : QStringLiteral("–"))
                .arg(count);
    }
}

}  // namespace

KaraokeLayout lay_out_page(const text::ScreenModel& screen, const QString& text,
                           std::optional<std::size_t> page, const QRectF& area,
                           const QString& family) {
    KaraokeLayout layout;
    layout.area = area;
    layout.page = page;
    lay_out_footer(layout, screen);
    if (!screen.timing.done()) {
        layout.message = timing_refusal_message(screen.timing);
        layout.message_font = sized(family, std::clamp(area.height() * 0.04, 12.0, 40.0));
        return layout;
    }
    if (!page) {
        return layout;
    }
    const text::TimingModel& model = screen.model();
    const text::TimedPage& shown = model.pages[*page];
    const QRectF room(area.left(), area.top(), area.width(), layout.footer.top() - area.top());

    // The size: measured at 100 px, where advances are exact enough to scale.
    std::vector<QString> drawn(shown.line_count);
    std::vector<std::vector<qsizetype>> starts(shown.line_count);
    std::vector<std::vector<qsizetype>> ends(shown.line_count);
    qreal widest = 0;
    const QFontMetricsF probe(sized(family, 100));
    for (std::size_t i = 0; i < shown.line_count; ++i) {
        drawn[i] = drawn_line(screen, text, model.lines[shown.first_line + i], starts[i], ends[i]);
        widest = std::max(widest, probe.horizontalAdvance(drawn[i]) / 100);
    }
    const auto rows = static_cast<qreal>(std::max(shown.line_count, FEWEST_ROWS));
    qreal size = room.height() / (rows * ROW - LINE_GAP + DOTS_ROW);
    if (widest > 0) {
        size = std::min(size, WIDTH_USED * room.width() / widest);
    }
    layout.font = sized(family, size);
    size = layout.font.pixelSize();
    const QFont ruby_font = sized(family, size * RUBY_SCALE);
    const qreal outline = std::max(1.0, OUTLINE * size);

    const qreal height =
        static_cast<qreal>(shown.line_count) * ROW * size - LINE_GAP * size + DOTS_ROW * size;
    qreal top = room.top() + (room.height() - height) / 2 + DOTS_ROW * size;
    for (std::size_t i = 0; i < shown.line_count; ++i) {
        const std::size_t index = shown.first_line + i;
        const text::TimedLine& line = model.lines[index];
        const qreal width = QFontMetricsF(layout.font).horizontalAdvance(drawn[i]);
        const qreal baseline = top + (RUBY_SCALE + RUBY_GAP + EM_ABOVE_BASELINE) * size;
        DrawnLine placed;
        placed.line = index;
        placed.text = draw_text(drawn[i], layout.font, room.center().x() - width / 2, baseline,
                                starts[i], ends[i]);
        add_outline(placed.text, outline);
        placed.hit = QRectF(room.left(), top, room.width(), (ROW - LINE_GAP) * size);
        const auto segments = model.segments_of(line);
        const qreal ruby_baseline = top + EM_ABOVE_BASELINE * RUBY_SCALE * size;
        for (std::size_t r = 0; r < screen.rubies.size(); ++r) {
            const text::ScreenRuby& ruby = screen.rubies[r];
            if (ruby.line != index) {
                continue;
            }
            const qsizetype from =
                drawn_index(segments, starts[i], ends[i], ruby.base_start, false);
            const qsizetype to = drawn_index(segments, starts[i], ends[i], ruby.base_end, true);
            const QFontMetricsF metrics(layout.font);
            const qreal centre =
                placed.text.box.left() + (metrics.horizontalAdvance(drawn[i].left(from)) +
                                          metrics.horizontalAdvance(drawn[i].left(to))) /
                                             2;
            placed.rubies.push_back(draw_ruby(screen, text, r, centre, ruby_baseline, ruby_font));
            add_outline(placed.rubies.back().reading,
                        std::max(1.0, OUTLINE * ruby_font.pixelSize()));
        }
        layout.lines.push_back(std::move(placed));
        top += ROW * size;
    }
    if (shown.counts_down && !layout.lines.empty()) {
        const DrawnLine& first = layout.lines.front();
        layout.dot_radius = 0.16 * size;
        const qreal y = first.hit.top() - DOTS_ROW * size / 2;
        for (int d = 0; d < text::COUNTDOWN_DOTS; ++d) {
            layout.dots.emplace_back(first.text.box.left() + layout.dot_radius + d * 0.55 * size,
                                     y);
        }
    }
    return layout;
}

qreal wipe_edge(const DrawnText& drawn, std::span<const double> fills) {
    qreal edge = drawn.box.left();
    for (std::size_t k = 0; k < drawn.spans.size() && k < fills.size(); ++k) {
        if (fills[k] > 0) {
            const WipeSpan& span = drawn.spans[k];
            edge = span.left + fills[k] * (span.right - span.left);
        }
    }
    return edge;
}

}  // namespace quilmere::ui
