#pragma once

// What a karaoke screen shows of a text at a moment: the page shown, how far each segment of
// its lines is filled, the readings above their bases and the countdown's dots. A text is
// prepared once (its timing, its segments' ends, where its ruby lines apply); every frame then
// asks for a time, which costs a binary search and the lines of one page.
//
// Offsets count code units (UTF-16) or bytes (UTF-8 checked to be well-formed) of the text that
// was prepared, as in the timing model.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/lyrics/pages/page_check.h"
#include "text/lyrics/tags/tag_form.h"
#include "text/lyrics/timing/timing_model.h"

namespace quilmere::text {

// The countdown before a page that counts down: a dot for every second still to go, at most.
inline constexpr int COUNTDOWN_DOTS = 3;

// A piece of a reading between two of its own tags, or the whole reading when it has none.
struct RubyPiece {
    std::size_t start = 0;  // its text in the ruby line, offsets in the text
    std::size_t end = 0;
    // When it fills, for a reading with tags of its own: from the base's start plus the tag
    // before it (0 for text before the first tag) to the next tag; the last piece until the
    // base has been sung. Never past the line's end.
    Milliseconds from = 0;
    Milliseconds until = 0;
    friend bool operator==(const RubyPiece&, const RubyPiece&) = default;
};

// The part of a base inside one segment, as shares of the segment's code points: the fill's front
// passes it from `from` to `to`.
struct BasePart {
    std::size_t segment = 0;  // index into TimingModel::segments
    double from = 0.0;
    double to = 0.0;
    std::size_t points = 0;  // the base's code points in the segment
    friend bool operator==(const BasePart&, const BasePart&) = default;
};

// A reading over one occurrence of its base in a timed line: the base's text found in the
// line's text without its tags, where the segment that holds the base's first code unit starts
// within the ruby line's range. Occurrences never overlap: at a place where several bases
// match, the longest wins, then the ruby line written first.
struct ScreenRuby {
    std::size_t line = 0;         // index into TimingModel::lines
    std::size_t base_start = 0;   // the base's first code unit in the text
    std::size_t base_end = 0;     // just past its last (tags between included)
    std::size_t first_piece = 0;  // ScreenModel::pieces[first_piece, + piece_count)
    std::size_t piece_count = 0;
    std::size_t first_part = 0;  // ScreenModel::base_parts[first_part, + part_count)
    std::size_t part_count = 0;
    // The pieces fill by their own times; otherwise the one piece fills with the base.
    bool own_tags = false;
    friend bool operator==(const ScreenRuby&, const ScreenRuby&) = default;
};

// A text made ready for the screen.
struct ScreenModel {
    TimingRead timing;  // a refused text has no pages
    // For each segment of timing.model: when it is completely filled, from its start to the
    // next tag after its text, or to the line's end for text after the line's last tag.
    std::vector<Milliseconds> segment_until;
    std::vector<ScreenRuby> rubies;  // by line, then by place in it
    std::vector<RubyPiece> pieces;
    std::vector<BasePart> base_parts;

    const TimingModel& model() const { return timing.model; }
    std::span<const RubyPiece> pieces_of(const ScreenRuby& ruby) const {
        return std::span(pieces).subspan(ruby.first_piece, ruby.piece_count);
    }
    std::span<const BasePart> parts_of(const ScreenRuby& ruby) const {
        return std::span(base_parts).subspan(ruby.first_part, ruby.part_count);
    }
};

ScreenModel prepare_screen(std::u16string_view text, TagForm form, TimingOptions options = {});
ScreenModel prepare_screen(std::string_view text, TagForm form, TimingOptions options = {});

// The reading of a ruby without its tags: its pieces' text, one after another.
std::u16string reading_text(const ScreenModel& screen, const ScreenRuby& ruby,
                            std::u16string_view text);
std::string reading_text(const ScreenModel& screen, const ScreenRuby& ruby, std::string_view text);

// A line of the page shown, with the fill of each of its segments.
struct LineFill {
    std::size_t line = 0;        // index into TimingModel::lines
    std::size_t first_fill = 0;  // ScreenFrame::segment_fills[first_fill, + the line's segments)
    std::size_t first_ruby = 0;  // ScreenFrame::rubies[first_ruby, + ruby_count)
    std::size_t ruby_count = 0;
    friend bool operator==(const LineFill&, const LineFill&) = default;
};

struct RubyFill {
    std::size_t ruby = 0;        // index into ScreenModel::rubies
    std::size_t first_fill = 0;  // ScreenFrame::piece_fills[first_fill, + the ruby's pieces)
    friend bool operator==(const RubyFill&, const RubyFill&) = default;
};

// The screen at a moment. Fills run from 0 (unsung) to 1 (sung): within a segment linearly over
// its time; a reading with its base, by the share of the base's code points filled, or by its
// own pieces' times. Code points count as alike wide within a segment, as the characters of
// Japanese lyrics are drawn; so UTF-8 and UTF-16 give the same fills.
struct ScreenFrame {
    std::optional<std::size_t> page;  // index into TimingModel::pages; none between pages
    std::size_t page_count = 0;
    int countdown_dots = 0;  // COUNTDOWN_DOTS down to 0 over the seconds before the page starts
    std::vector<LineFill> lines;
    std::vector<double> segment_fills;
    std::vector<RubyFill> rubies;
    std::vector<double> piece_fills;

    std::span<const double> fills_of(const LineFill& line, const TimingModel& model) const {
        return std::span(segment_fills)
            .subspan(line.first_fill, model.lines[line.line].segment_count);
    }
    std::span<const RubyFill> rubies_of(const LineFill& line) const {
        return std::span(rubies).subspan(line.first_ruby, line.ruby_count);
    }
    std::span<const double> fills_of(const RubyFill& ruby, const ScreenModel& screen) const {
        return std::span(piece_fills)
            .subspan(ruby.first_fill, screen.rubies[ruby.ruby].piece_count);
    }
    friend bool operator==(const ScreenFrame&, const ScreenFrame&) = default;
};

ScreenFrame screen_at(const ScreenModel& screen, Milliseconds time);
// Appends line `line` (an index into TimingModel::lines) at `time` to `frame`, its page shown
// or not: for a view that draws a line on its own.
void append_line_fill(const ScreenModel& screen, std::size_t line, Milliseconds time,
                      ScreenFrame& frame);
// The same into `frame`, reusing its memory from frame to frame.
void screen_at(const ScreenModel& screen, Milliseconds time, ScreenFrame& frame);

// How much of a reading is filled, weighed by its pieces' code units.
double reading_fill(const ScreenFrame& frame, const RubyFill& ruby, const ScreenModel& screen);

// The page after the one current at `time` (the latest shown by then, shown still or not), or
// the first before any; none after the last. An index into TimingModel::pages.
std::optional<std::size_t> next_page(const TimingModel& model, Milliseconds time);
// The shown time of the page after the one current at `time` (the latest shown by then, shown
// still or not), or of the first page before any; none after the last.
std::optional<Milliseconds> next_page_time(const TimingModel& model, Milliseconds time);
// The shown time of the page before the one current at `time`; none on the first page or
// before it.
std::optional<Milliseconds> previous_page_time(const TimingModel& model, Milliseconds time);

// The findings (in check_pages's order) that lie on the lines of page `page`: from its first
// line's start to its last line's end.
std::span<const PageFinding> page_findings(const TimingModel& model, std::size_t page,
                                           std::span<const PageFinding> findings);

}  // namespace quilmere::text
