#include "text/lyrics/pages/page_fixes.h"

#include <algorithm>
#include <optional>

#include "text/lyrics/lines/line_reading.h"
#include "text/lyrics/tags/tag_writing.h"
#include "text/lyrics/tags/written_time.h"

namespace quilmere::text {

namespace {

using detail::LineBounds;

// A tag of a line: where it stands in the text, and what rewrites it.
struct TagAt {
    std::size_t start = 0;
    std::size_t end = 0;
    Milliseconds value = 0;
    std::size_t time_start = 0;  // standard form: past "[" or "N|"
    char32_t separator = 0;      // LRC form: the tag's own shape
    int fraction_digits = 0;
};

std::vector<TagAt> tags_of(std::u16string_view text, const LineBounds& line, TagForm form) {
    const std::u16string_view content = text.substr(line.start, line.end - line.start);
    std::vector<TagAt> tags;
    const auto reader = detail::reader_for(content);
    if (form == TagForm::standard) {
        detail::for_each_tag(reader, [&](std::size_t start, const detail::TagMatch& match) {
            tags.push_back({line.start + start, line.start + match.end,
                            to_milliseconds(match.value), line.start + match.time_start});
        });
    } else {
        detail::for_each_lrc_tag(reader, [&](std::size_t start, const detail::LrcTagMatch& match) {
            tags.push_back({line.start + start, line.start + match.end, match.value, 0,
                            match.separator, match.fraction_digits});
        });
    }
    return tags;
}

// The tag written again with `time`, in its own shape.
TextEdit retimed(std::u16string_view text, const TagAt& tag, Milliseconds time, TagForm form) {
    std::u16string out;
    if (form == TagForm::standard) {
        detail::append_retimed_standard_tag(out, text, tag.start, tag.time_start, time);
    } else {
        detail::append_retimed_lrc_tag(out, text, tag.start, tag.separator, tag.fraction_digits,
                                       time);
    }
    return {tag.start, tag.end, std::move(out)};
}

bool is_blank(std::u16string_view text, const LineBounds& line) {
    return detail::trim_end(text, line.start, line.end) == line.start;
}

// The end the check gives an earlier line: its last tag in the standard form; in the LRC form
// the end it gives itself, or else its first tag.
Milliseconds end_of(std::u16string_view text, const LineBounds& line, TagForm form,
                    const std::vector<TagAt>& tags) {
    if (form == TagForm::standard) {
        return tags.back().value;
    }
    const LineReading reading = read_line(text.substr(line.start, line.end - line.start), form);
    return reading.end.value_or(reading.first.value_or(tags.front().value));
}

void add_overlap_fixes(std::u16string_view text, TagForm form, const std::vector<LineBounds>& lines,
                       std::size_t at, std::vector<PageFix>& fixes) {
    const std::vector<TagAt> own = tags_of(text, lines[at], form);
    if (own.empty()) {
        return;
    }
    for (std::size_t earlier = at; earlier-- > 0;) {
        const std::vector<TagAt> tags = tags_of(text, lines[earlier], form);
        if (tags.empty()) {
            continue;
        }
        const Milliseconds start = own.front().value;
        const Milliseconds end = end_of(text, lines[earlier], form, tags);
        fixes.push_back({FixKind::end_earlier_line, written_time(start, form),
                         retimed(text, tags.back(), start, form)});
        fixes.push_back({FixKind::start_this_line, written_time(end, form),
                         retimed(text, own.front(), end, form)});
        return;
    }
}

void add_join_fixes(std::u16string_view text, const std::vector<LineBounds>& lines, std::size_t at,
                    std::vector<PageFix>& fixes) {
    // The blank lines before the page, and a page before them.
    std::size_t before = at;
    while (before > 0 && is_blank(text, lines[before - 1])) {
        --before;
    }
    if (before > 0 && before < at) {
        fixes.push_back(
            {FixKind::join_previous_page, {}, {lines[before].start, lines[at].start, {}}});
    }
    // The page's last line, the blank lines after it, and a page after them.
    std::size_t last = at;
    while (last + 1 < lines.size() && !is_blank(text, lines[last + 1])) {
        ++last;
    }
    std::size_t after = last + 1;
    while (after < lines.size() && is_blank(text, lines[after])) {
        ++after;
    }
    if (after < lines.size() && after > last + 1) {
        fixes.push_back(
            {FixKind::join_next_page, {}, {lines[last + 1].start, lines[after].start, {}}});
    }
}

}  // namespace

std::vector<PageFix> page_fixes(std::u16string_view text, TagForm form,
                                const LineFinding& finding) {
    std::vector<LineBounds> lines;
    detail::for_each_line_bounds(text, [&lines](const LineBounds& line) { lines.push_back(line); });
    const auto found = std::find_if(lines.begin(), lines.end(), [&](const LineBounds& line) {
        return line.start == finding.start;
    });
    std::vector<PageFix> fixes;
    if (found == lines.end() || is_blank(text, *found)) {
        return fixes;
    }
    const auto at = static_cast<std::size_t>(found - lines.begin());
    switch (finding.kind) {
        case FindingKind::overlap:
            add_overlap_fixes(text, form, lines, at, fixes);
            break;
        case FindingKind::short_page:
            add_join_fixes(text, lines, at, fixes);
            break;
        case FindingKind::tags_out_of_order:
            break;
    }
    return fixes;
}

}  // namespace quilmere::text
