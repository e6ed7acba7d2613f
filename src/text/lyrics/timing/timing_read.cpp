#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "text/lyrics/lines/at_lines.h"
#include "text/lyrics/lines/line_ends.h"
#include "text/lyrics/lines/lrc_line_scan.h"
#include "text/lyrics/timing/line_tags.h"
#include "text/lyrics/timing/offset_value.h"
#include "text/lyrics/timing/timing_model.h"
#include "text/lyrics/timing/timing_rules.h"

namespace quilmere::text {

namespace {

struct LineAt {
    std::size_t index = 0;
    std::size_t start = 0;
    std::size_t end = 0;
};

// The earliest time of a line that holds times, which an offset may take below 0.
struct Earliest {
    LineAt line;
    Milliseconds time = 0;
};

// Takes the lines of a text one by one, in order, and builds its timing.
template <class Text>
class TimingReader {
  public:
    explicit TimingReader(TagForm form) : form_(form) {}

    void line(Text content, const LineAt& at) {
        if (form_ == TagForm::standard) {
            if (detail::trim_end(content, 0, content.size()) == 0) {
                page_open_ = false;
            } else if (!is_at_line(content)) {
                timed(content, at);
            }
            return;
        }
        std::size_t pos = 0;
        const auto facts = detail::scan_lrc_line(content, pos);
        if (facts.kept.empty()) {
            // Blank lines end the page but leave a line and its empty timed line together, as
            // the pause measures read them.
            page_open_ = false;
            return;
        }
        const bool right_after = right_after_timed_;
        right_after_timed_ = false;
        if (is_at_line(content)) {
            return;
        }
        switch (facts.kind) {
            case LineKind::header:
                offset(facts.kept, at);
                break;
            case LineKind::empty_timed:
                if (right_after) {
                    ends_.back().empty_timed = facts.first;
                }
                earliest_.push_back({at, *facts.first});
                break;
            case LineKind::repeat:
                refuse(at, TimingRefusal::repeat_line);
                break;
            case LineKind::lyric:
                if (facts.first) {
                    timed(content, at);
                }
                break;
            case LineKind::at_line:  // the scan reads @ lines as lyric lines; passed over above
                break;
        }
    }

    TimingRead finish(Milliseconds lead) {
        if (read_.offset != 0) {
            for (const Earliest& earliest : earliest_) {
                if (earliest.time - read_.offset < 0) {
                    refuse(earliest.line, TimingRefusal::below_zero);
                }
            }
        }
        if (!read_.done()) {
            // Each line's own reasons stay in the order they were found.
            std::stable_sort(read_.refused.begin(), read_.refused.end(),
                             [](const RefusedTimedLine& a, const RefusedTimedLine& b) {
                                 return a.line < b.line;
                             });
            read_.model = {};
            return std::move(read_);
        }
        shift(-read_.offset);
        detail::settle_times(read_.model, ends_, lead);
        return std::move(read_);
    }

  private:
    void timed(Text content, const LineAt& at) {
        TimingModel& model = read_.model;
        const std::size_t first_segment = model.segments.size();
        const detail::LineTags tags =
            detail::read_line_tags(content, at.start, form_, tags_, model.segments);
        if (!tags.first) {
            return;
        }
        if (!page_open_) {
            model.pages.push_back({model.lines.size(), 0, 0, 0, false});
            page_open_ = true;
        }
        if (tags.out_of_order) {
            refuse(at, TimingRefusal::tags_out_of_order);
        }
        if (!model.lines.empty() && *tags.first < model.lines.back().from) {
            refuse(at, TimingRefusal::starts_too_early);
        }
        model.lines.push_back({at.index, at.start, at.end, model.pages.size() - 1, *tags.first, 0,
                               LineEnd::last_tag, first_segment,
                               model.segments.size() - first_segment});
        ++model.pages.back().line_count;
        ends_.push_back({tags.last, tags.ends_by_tag, std::nullopt});
        earliest_.push_back({at, tags.earliest});
        right_after_timed_ = true;
    }

    void offset(Text kept, const LineAt& at) {
        const detail::OffsetValue header = detail::read_offset_header(kept);
        if (!header.is_offset) {
            return;
        }
        if (!header.value) {
            read_.notes.push_back({at.index, at.start, at.end, OffsetNote::not_a_number});
        } else if (have_offset_) {
            read_.notes.push_back({at.index, at.start, at.end, OffsetNote::not_first});
        } else {
            have_offset_ = true;
            read_.offset = *header.value;
        }
    }

    void refuse(const LineAt& at, TimingRefusal reason) {
        read_.refused.push_back({at.index, at.start, at.end, reason});
    }

    void shift(Milliseconds by) {
        if (by == 0) {
            return;
        }
        for (TimedLine& line : read_.model.lines) {
            line.from += by;
        }
        for (TimedSegment& segment : read_.model.segments) {
            segment.from += by;
        }
        for (detail::EndFacts& end : ends_) {
            end.last += by;
            if (end.empty_timed) {
                *end.empty_timed += by;
            }
        }
    }

    TagForm form_;
    TimingRead read_;
    std::vector<detail::EndFacts> ends_;  // one for each line of the model
    std::vector<Earliest> earliest_;
    std::vector<detail::TagAt> tags_;  // room to read a line's tags in
    bool page_open_ = false;           // the run of lines since the last blank line has a page
    bool right_after_timed_ = false;   // the last non-blank line is a timed line
    bool have_offset_ = false;
};

template <class Text>
TimingRead read_in(Text text, TagForm form, TimingOptions options) {
    TimingReader<Text> reader(form);
    std::size_t index = 0;
    for (std::size_t pos = 0; pos < text.size(); ++index) {
        const std::size_t start = pos;
        const std::size_t end = detail::find_line_break(text, start);
        pos = end < text.size() ? end + detail::line_break_length(text, end) : end;
        reader.line(text.substr(start, end - start), {index, start, end});
    }
    return reader.finish(options.lead);
}

}  // namespace

TimingRead read_timing(std::u16string_view text, TagForm form, TimingOptions options) {
    return read_in(text, form, options);
}

TimingRead read_timing(std::string_view text, TagForm form, TimingOptions options) {
    return read_in(text, form, options);
}

}  // namespace quilmere::text
