#pragma once

// When each part of a lyric text is sung and shown: the one reading of time that every view of
// it goes by (a timeline, a karaoke screen, subtitle exports), in either tag form and in UTF-16
// or UTF-8. Times are in milliseconds; offsets count code units (UTF-16) or bytes (UTF-8 that has
// been checked to be well-formed) of the text that was read, so that they map to its positions.
//
// Pages are runs of lines between blank lines (or the text's ends). A page's lines are its lyric
// lines that hold a tag; header lines, empty timed lines, @ lines (at_lines.h) and lines without
// a tag belong to no page's lines and do not split a page; a run without such a line is no page.

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "text/lyrics/tags/tag_form.h"

namespace quilmere::text {

// A line's end, when nothing in the text gives it, is at most this long after its last tag; the
// last timed line of the text is held this long after its last tag.
inline constexpr Milliseconds LONGEST_HOLD = 5000;
inline constexpr Milliseconds LAST_LINE_HOLD = 3000;
// A page comes this long before its first line unless told otherwise...
inline constexpr Milliseconds DEFAULT_LEAD = 1000;
// ...or this long, when more, after a gap of at least COUNTDOWN_GAP: a karaoke screen counts
// down there.
inline constexpr Milliseconds COUNTDOWN_LEAD = 3000;
inline constexpr Milliseconds COUNTDOWN_GAP = 3000;

// A piece of a line's text from one tag to the next, trimmed to its text: code points that are
// neither white space nor U+FEFF nor part of a tag. Pieces without text are no segments, so a
// segment starts at the tag right before its text; text before a line's first tag is sung at the
// line's start.
struct TimedSegment {
    std::size_t start = 0;  // offset of its first code unit of text
    std::size_t end = 0;    // just past its last code unit of text
    Milliseconds from = 0;
    friend bool operator==(const TimedSegment&, const TimedSegment&) = default;
};

// What gave a line its end.
enum class LineEnd : unsigned char {
    last_tag,     // text stands before its last tag and none after it
    empty_timed,  // LRC form: the next non-blank line is an empty timed line, not before its
                  // last tag (blank lines between pass over, as in the pause measures)
    next_line,    // the next timed line's start, held within [last tag, last tag + LONGEST_HOLD]
    last_line,    // the text's last timed line: LAST_LINE_HOLD after its last tag
};

struct TimedLine {
    std::size_t line = 0;   // its index among all lines of the text, blank ones included
    std::size_t start = 0;  // offset of its first code unit
    std::size_t end = 0;    // offset of its line break, or the end of the text
    std::size_t page = 0;   // index into TimingModel::pages
    Milliseconds from = 0;  // its first tag
    Milliseconds until = 0;
    LineEnd end_by = LineEnd::last_tag;
    std::size_t first_segment = 0;  // TimingModel::segments[first_segment, + segment_count)
    std::size_t segment_count = 0;
    friend bool operator==(const TimedLine&, const TimedLine&) = default;
};

struct TimedPage {
    std::size_t first_line = 0;  // TimingModel::lines[first_line, + line_count)
    std::size_t line_count = 0;
    // From its first line's start less the lead (COUNTDOWN_LEAD when that is more and it counts
    // down), never before the previous page's end nor before 0, never after its first line's
    // start; until the latest end of its lines.
    Milliseconds shown_from = 0;
    Milliseconds shown_until = 0;
    // It follows a gap of COUNTDOWN_GAP or more, from the previous page's end or, for the first
    // page, from 0.
    bool counts_down = false;
    friend bool operator==(const TimedPage&, const TimedPage&) = default;
};

// Pages, lines and segments in the order of the text; their times never go backwards: lines by
// their start, segments within a line, pages by their shown_from.
struct TimingModel {
    std::vector<TimedPage> pages;
    std::vector<TimedLine> lines;
    std::vector<TimedSegment> segments;

    std::span<const TimedLine> lines_of(const TimedPage& page) const {
        return std::span(lines).subspan(page.first_line, page.line_count);
    }
    std::span<const TimedSegment> segments_of(const TimedLine& line) const {
        return std::span(segments).subspan(line.first_segment, line.segment_count);
    }
    friend bool operator==(const TimingModel&, const TimingModel&) = default;
};

// Why a text has no model. Apart from the rewrites' reasons (tag_rewrite.h), which their
// messages go through one by one.
enum class TimingRefusal : unsigned char {
    tags_out_of_order,  // a tag is earlier than a tag before it in the same timed line
    starts_too_early,   // the line starts before the start of the timed line before it
    repeat_line,        // LRC form: sung at several times; expand repeat lines first
    below_zero,         // the "[offset:]" header moves one of its times below 0
};

// A line that refuses, once for each reason it has.
struct RefusedTimedLine {
    std::size_t line = 0;   // its index among all lines of the text, blank ones included
    std::size_t start = 0;  // offset of its first code unit
    std::size_t end = 0;    // offset of its line break, or the end of the text
    TimingRefusal reason = TimingRefusal::tags_out_of_order;
    friend bool operator==(const RefusedTimedLine&, const RefusedTimedLine&) = default;
};

// An "[offset:]" header that moves nothing, said so that the user knows.
enum class OffsetNote : unsigned char {
    not_a_number,  // its value is no optional sign and ASCII digits
    not_first,     // an earlier "[offset:]" header holds
};

struct NotedOffset {
    // As in RefusedTimedLine.
    std::size_t line = 0;
    std::size_t start = 0;
    std::size_t end = 0;
    OffsetNote note = OffsetNote::not_first;
    friend bool operator==(const NotedOffset&, const NotedOffset&) = default;
};

struct TimingRead {
    TimingModel model;                      // empty when refused
    std::vector<RefusedTimedLine> refused;  // in the order of the lines; empty when done
    std::vector<NotedOffset> notes;         // in the order of the lines, done or refused
    // LRC form: the offset that moved every time by its negation, as players do; 0 without one.
    Milliseconds offset = 0;
    bool done() const { return refused.empty(); }
    friend bool operator==(const TimingRead&, const TimingRead&) = default;
};

struct TimingOptions {
    Milliseconds lead = DEFAULT_LEAD;  // a negative lead counts as 0
};

// The timing of a text. In the LRC form, the first "[offset:N]" header line (the key in any
// letter case, N an optional sign and ASCII digits with white space around it allowed) moves
// every time of the text by -N milliseconds; the other "[offset:]" headers are noted.
TimingRead read_timing(std::u16string_view text, TagForm form, TimingOptions options = {});
TimingRead read_timing(std::string_view text, TagForm form, TimingOptions options = {});

}  // namespace quilmere::text
