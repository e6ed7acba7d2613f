// Seeded random texts of both forms with ruby lines added on their own words: the screen keeps
// its promises at every time where something changes, and the two encodings see the same.
//  - At most one page at a time: the latest shown by then, while it is shown, with its lines.
//  - A line's fills (its segments' and its readings') never decrease with time.
//  - Every line, readings included, is completely filled at its end.
//  - A reading is not filled before the fill reaches its base's first character.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "lyric_generator.h"
#include "text/lyrics/screen/screen_model.h"
#include "timing_checks.h"
#include "transform_checks.h"

namespace quilmere::text {
namespace {

using testdata::LyricGenerator;

std::u32string tag(Milliseconds time, TagForm form, char32_t open = U'[') {
    const std::int64_t minutes = time / 60000;
    const std::int64_t seconds = time / 1000 % 60;
    const std::int64_t hundredths = time / 10 % 100;
    std::ostringstream out;
    out << (form == TagForm::standard ? '[' : static_cast<char>(open));
    out.fill('0');
    out.width(2);
    out << minutes << ':';
    out.width(2);
    out << seconds << (form == TagForm::standard ? ':' : '.');
    out.width(2);
    out << hundredths << (form == TagForm::standard || open == U'[' ? ']' : '>');
    const std::string ascii = out.str();
    return {ascii.begin(), ascii.end()};
}

// Up to four ruby lines on words of the text's own segments: a piece of one segment, or two
// segments across the tag between them; readings with and without tags; ranges open, around the
// base's time, or malformed.
std::u32string with_rubies(std::u32string text, TagForm form, LyricGenerator& random) {
    const TimingRead read = checks::read_both(text, form).utf16;  // offsets in code points
    const auto& segments = read.model.segments;
    if (segments.empty()) {
        return text;
    }
    std::u32string rubies;
    for (int n = 1; n <= 4; ++n) {
        const std::size_t k = random.below(static_cast<std::uint32_t>(segments.size()));
        const TimedSegment& segment = segments[k];
        std::u32string base;
        if (random.chance(40) && k + 1 < segments.size()) {
            const TimedSegment& next = segments[k + 1];
            base = text.substr(segment.start, segment.end - segment.start) +
                   text.substr(next.start, std::min<std::size_t>(2, next.end - next.start));
        } else {
            const std::size_t skip =
                random.below(static_cast<std::uint32_t>(segment.end - segment.start));
            base = text.substr(segment.start + skip, 1 + random.below(3));
        }
        if (base.find_first_of(U",\n\r\u0085\u2028\u2029\v\f\x1c\x1d\x1e") !=
            std::u32string::npos) {
            continue;
        }
        std::u32string reading = U"よみ";
        if (random.chance(50)) {
            const char32_t open = random.chance(50) ? U'<' : U'[';
            reading = U"か" + tag(random.below(400), form, open) + U"な" +
                      tag(200 + random.below(900), form, open) + U"で";
        }
        std::u32string range;
        const Milliseconds around = segment.from - 500 + random.below(1000);
        switch (random.below(4)) {
            case 0:
                break;
            case 1:
                range = U"," + tag(std::max<Milliseconds>(0, around), form) + U",";
                break;
            case 2:
                range = U",," + tag(std::max<Milliseconds>(0, around), form);
                break;
            default:
                range = U",soon,";
                break;
        }
        rubies += U"\n@Ruby" + std::u32string(1, U'0' + n) + U"=" + base + U"," + reading + range;
    }
    return text + rubies;
}

// Every time where something starts or ends, and the millisecond before.
std::vector<Milliseconds> edges(const ScreenModel& screen) {
    const TimingModel& model = screen.model();
    std::vector<Milliseconds> times = {-1, 0};
    for (const TimedPage& page : model.pages) {
        times.insert(times.end(), {page.shown_from, page.shown_until});
    }
    for (const TimedLine& line : model.lines) {
        times.insert(times.end(), {line.from, line.until, (line.from + line.until) / 2});
    }
    for (std::size_t s = 0; s < model.segments.size(); ++s) {
        times.insert(times.end(), {model.segments[s].from, screen.segment_until[s]});
    }
    for (const RubyPiece& piece : screen.pieces) {
        times.insert(times.end(), {piece.from, piece.until, (piece.from + piece.until) / 2});
    }
    const std::size_t count = times.size();
    for (std::size_t i = 0; i < count; ++i) {
        times.push_back(times[i] - 1);
    }
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return times;
}

std::string check_page(const TimingModel& model, const ScreenFrame& frame, Milliseconds time) {
    std::optional<std::size_t> latest;
    for (std::size_t p = 0; p < model.pages.size(); ++p) {
        if (model.pages[p].shown_from <= time) {
            latest = p;
        }
    }
    const bool shown = latest && time < model.pages[*latest].shown_until;
    if (frame.page != (shown ? latest : std::nullopt)) {
        return "wrong page at " + std::to_string(time) + "; ";
    }
    if (!frame.page) {
        return frame.lines.empty() ? "" : "lines without a page; ";
    }
    const TimedPage& page = model.pages[*frame.page];
    if (frame.lines.size() != page.line_count) {
        return "lines of another page at " + std::to_string(time) + "; ";
    }
    for (std::size_t i = 0; i < frame.lines.size(); ++i) {
        if (frame.lines[i].line != page.first_line + i) {
            return "lines of another page at " + std::to_string(time) + "; ";
        }
    }
    return "";
}

// Whether the fill has reached the base's first code point at `time`, by the line's segment
// fills and the code points of the text (UTF-16).
bool base_begun(const ScreenModel& screen, const ScreenFrame& frame, const LineFill& shown,
                const ScreenRuby& ruby, std::u16string_view units, Milliseconds time) {
    const TimedLine& line = screen.model().lines[shown.line];
    const auto fills = frame.fills_of(shown, screen.model());
    const auto points = [&](std::size_t from, std::size_t to) {
        return static_cast<double>(checks::from_utf16(units.substr(from, to - from)).first.size());
    };
    for (std::size_t k = 0; k < line.segment_count; ++k) {
        const TimedSegment& s = screen.model().segments[line.first_segment + k];
        if (s.end > ruby.base_start) {
            const double share =
                points(s.start, std::max(s.start, ruby.base_start)) / points(s.start, s.end);
            return time >= s.from && fills[k] >= share - 1e-9;
        }
    }
    return false;
}

std::string check_text(const std::u32string& text, TagForm form, int& rubies_seen) {
    const auto units = checks::to_utf16(text).first;
    const std::string bytes = encode_text(text, "\n");
    const ScreenModel screen = prepare_screen(std::u16string_view(units), form);
    const ScreenModel screen8 = prepare_screen(std::string_view(bytes), form);
    const TimingModel& model = screen.model();
    rubies_seen += static_cast<int>(screen.rubies.size());
    std::ostringstream fault;
    std::vector<std::vector<double>> last(model.lines.size());
    for (const Milliseconds time : edges(screen)) {
        const ScreenFrame frame = screen_at(screen, time);
        if (screen_at(screen8, time) != frame) {
            fault << "UTF-8 differs at " << time << "; ";
        }
        fault << check_page(model, frame, time);
        for (std::size_t i = 0; i < model.lines.size(); ++i) {
            ScreenFrame alone;
            append_line_fill(screen, i, time, alone);
            std::vector<double> fills = alone.segment_fills;
            fills.insert(fills.end(), alone.piece_fills.begin(), alone.piece_fills.end());
            for (std::size_t k = 0; k < last[i].size(); ++k) {
                if (fills[k] < last[i][k] || fills[k] < 0.0 || fills[k] > 1.0) {
                    fault << "line " << i << " fill " << k << " goes back at " << time << "; ";
                }
            }
            if (time == model.lines[i].until &&
                std::any_of(fills.begin(), fills.end(), [](double f) { return f != 1.0; })) {
                fault << "line " << i << " not filled at its end; ";
            }
            for (const RubyFill& ruby : alone.rubies) {
                if (reading_fill(alone, ruby, screen) > 0.0 &&
                    !base_begun(screen, alone, alone.lines[0], screen.rubies[ruby.ruby], units,
                                time)) {
                    fault << "line " << i << " reading ahead of its base at " << time << "; ";
                }
            }
            last[i] = std::move(fills);
        }
    }
    return fault.str();
}

class RandomScreens : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(RandomScreens, KeepTheirPromisesInBothEncodings) {
    LyricGenerator generator(GetParam());
    int rubies = 0;
    int pages = 0;
    for (int i = 0; i < 400; ++i) {
        SCOPED_TRACE(i);
        const std::u32string texts[] = {generator.text(), generator.plain_text(),
                                        generator.lrc_text()};
        const TagForm forms[] = {TagForm::standard, TagForm::lrc, TagForm::lrc};
        for (int k = 0; k < 3; ++k) {
            const std::u32string text = with_rubies(texts[k], forms[k], generator);
            const std::string fault = check_text(text, forms[k], rubies);
            ASSERT_EQ(fault, "") << checks::describe(text);
            pages += static_cast<int>(checks::read_both(text, forms[k]).utf16.model.pages.size());
        }
    }
    // Enough pages and placed readings for the promises to be tested.
    EXPECT_GT(pages, 500) << pages;
    EXPECT_GT(rubies, 500) << rubies;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomScreens, ::testing::Values(1u, 2u, 3u, 20240601u));

}  // namespace
}  // namespace quilmere::text
