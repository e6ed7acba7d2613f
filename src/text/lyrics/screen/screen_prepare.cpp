#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/lyrics/screen/ruby_places.h"
#include "text/lyrics/screen/screen_model.h"
#include "text/lyrics/timing/line_tags.h"

namespace quilmere::text {

namespace {

// When the fill of `segment` (done at `until`) reaches `share` of its code points; rounded up,
// so that a reading timed from there never starts before its base.
Milliseconds reached_at(const TimedSegment& segment, Milliseconds until, double share) {
    return segment.from +
           static_cast<Milliseconds>(std::ceil(share * static_cast<double>(until - segment.from)));
}

template <class Text>
std::size_t count_points(Text text, std::size_t from, std::size_t to) {
    const auto reader = detail::reader_for(text.substr(0, to));
    std::size_t points = 0;
    char32_t c = 0;
    for (std::size_t pos = from; reader.next(pos, c);) {
        ++points;
    }
    return points;
}

template <class Text>
class ScreenPreparer {
  public:
    ScreenPreparer(Text text, TagForm form, ScreenModel& screen)
        : text_(text), form_(form), screen_(screen) {}

    void prepare() {
        const TimingModel& model = screen_.timing.model;
        screen_.segment_until.resize(model.segments.size());
        entries_ = detail::read_ruby_entries(text_, form_, screen_.timing.offset);
        for (std::size_t i = 0; i < model.lines.size(); ++i) {
            const TimedLine& line = model.lines[i];
            detail::collect_tags(text_.substr(line.start, line.end - line.start), form_, tags_);
            settle_segments(line);
            if (!entries_.empty()) {
                place_rubies(i);
            }
        }
    }

  private:
    // Each segment ends at the first tag after its text, else with its line.
    void settle_segments(const TimedLine& line) {
        const TimingModel& model = screen_.timing.model;
        std::size_t k = 0;
        for (std::size_t s = line.first_segment; s < line.first_segment + line.segment_count; ++s) {
            const TimedSegment& segment = model.segments[s];
            while (k < tags_.size() && line.start + tags_[k].start < segment.end) {
                ++k;
            }
            const Milliseconds end =
                k < tags_.size() ? tags_[k].value - screen_.timing.offset : line.until;
            screen_.segment_until[s] =
                std::clamp(end, segment.from, std::max(segment.from, line.until));
        }
    }

    // The segment of `line` that holds the code unit at `offset`, or the first after it.
    const TimedSegment* segment_from(const TimedLine& line, std::size_t offset) const {
        const auto segments = screen_.timing.model.segments_of(line);
        const auto found = std::find_if(segments.begin(), segments.end(),
                                        [offset](const TimedSegment& s) { return s.end > offset; });
        return found == segments.end() ? nullptr : &*found;
    }

    void place_rubies(std::size_t index) {
        const TimedLine& line = screen_.timing.model.lines[index];
        visible_.read(text_, line, tags_);
        const auto& units = visible_.units;
        for (std::size_t p = 0; p < units.size();) {
            const detail::RubyEntry<Text>* best = nullptr;
            for (const detail::RubyEntry<Text>& entry : entries_) {
                if ((best == nullptr || entry.base.size() > best->base.size()) &&
                    units.compare(p, entry.base.size(), entry.base.data(), entry.base.size()) ==
                        0 &&
                    applies(line, entry, visible_.offsets[p])) {
                    best = &entry;
                }
            }
            if (best == nullptr) {
                ++p;
                continue;
            }
            place(index, *best, visible_.offsets[p],
                  visible_.offsets[p + best->base.size() - 1] + 1);
            p += best->base.size();
        }
    }

    bool applies(const TimedLine& line, const detail::RubyEntry<Text>& entry,
                 std::size_t offset) const {
        const TimedSegment* segment = segment_from(line, offset);
        return segment != nullptr && ruby_applies_at(entry.from, entry.until, segment->from);
    }

    // The base's parts in the segments of `line`, appended to the model's.
    void add_parts(const TimedLine& line, std::size_t start, std::size_t end) {
        const TimingModel& model = screen_.timing.model;
        for (std::size_t s = line.first_segment; s < line.first_segment + line.segment_count; ++s) {
            const TimedSegment& segment = model.segments[s];
            if (segment.end <= start || segment.start >= end) {
                continue;
            }
            const auto all = static_cast<double>(count_points(text_, segment.start, segment.end));
            const std::size_t before =
                count_points(text_, segment.start, std::max(start, segment.start));
            const std::size_t inside =
                count_points(text_, std::max(start, segment.start), std::min(end, segment.end));
            screen_.base_parts.push_back({s, static_cast<double>(before) / all,
                                          static_cast<double>(before + inside) / all, inside});
        }
    }

    void place(std::size_t index, const detail::RubyEntry<Text>& entry, std::size_t start,
               std::size_t end) {
        const TimingModel& model = screen_.timing.model;
        const TimedLine& line = model.lines[index];
        ScreenRuby ruby{
            index, start,         end, screen_.pieces.size(), 0, screen_.base_parts.size(),
            0,     entry.own_tags};
        add_parts(line, start, end);
        ruby.part_count = screen_.base_parts.size() - ruby.first_part;
        if (ruby.part_count == 0) {
            return;
        }
        // When the fill reaches the base's first code point and passes its last.
        const BasePart& first = screen_.base_parts[ruby.first_part];
        const BasePart& last = screen_.base_parts.back();
        const Milliseconds base_from = reached_at(model.segments[first.segment],
                                                  screen_.segment_until[first.segment], first.from);
        const Milliseconds base_until = std::max(
            base_from,
            reached_at(model.segments[last.segment], screen_.segment_until[last.segment], last.to));
        const auto at_most_line_end = [&line](Milliseconds t) { return std::min(t, line.until); };
        for (const detail::ReadingPiece& piece : entry.pieces) {
            RubyPiece placed{piece.start, piece.end, base_from, base_until};
            if (entry.own_tags) {
                placed.from = at_most_line_end(base_from + piece.after);
                const Milliseconds until = piece.until ? base_from + *piece.until : base_until;
                placed.until = std::max(placed.from, at_most_line_end(until));
            }
            screen_.pieces.push_back(placed);
            ++ruby.piece_count;
        }
        screen_.rubies.push_back(ruby);
    }

    Text text_;
    TagForm form_;
    ScreenModel& screen_;
    std::vector<detail::RubyEntry<Text>> entries_;
    std::vector<detail::TagAt> tags_;  // the current line's, offsets in the line
    detail::VisibleLine<Text> visible_;
};

template <class Text>
ScreenModel prepare_in(Text text, TagForm form, TimingOptions options) {
    ScreenModel screen;
    screen.timing = read_timing(text, form, options);
    ScreenPreparer<Text>(text, form, screen).prepare();
    return screen;
}

template <class Text>
auto reading_in(const ScreenModel& screen, const ScreenRuby& ruby, Text text) {
    std::basic_string<typename Text::value_type> reading;
    for (const RubyPiece& piece : screen.pieces_of(ruby)) {
        reading.append(text.substr(piece.start, piece.end - piece.start));
    }
    return reading;
}

}  // namespace

ScreenModel prepare_screen(std::u16string_view text, TagForm form, TimingOptions options) {
    return prepare_in(text, form, options);
}

ScreenModel prepare_screen(std::string_view text, TagForm form, TimingOptions options) {
    return prepare_in(text, form, options);
}

std::u16string reading_text(const ScreenModel& screen, const ScreenRuby& ruby,
                            std::u16string_view text) {
    return reading_in(screen, ruby, text);
}

std::string reading_text(const ScreenModel& screen, const ScreenRuby& ruby, std::string_view text) {
    return reading_in(screen, ruby, text);
}

}  // namespace quilmere::text
