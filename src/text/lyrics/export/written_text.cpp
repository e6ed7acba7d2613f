#include "text/lyrics/export/written_text.h"

#include <algorithm>

namespace quilmere::text::detail {

namespace {

constexpr std::string_view BYTE_ORDER_MARK_UTF8 = "\xEF\xBB\xBF";
constexpr std::string_view WORD_JOINER_UTF8 = "\xE2\x81\xA0";

// Appends bytes that hold no tag.
void append_plain(std::string& out, std::string_view bytes, Escape escape) {
    std::size_t done = 0;
    const auto flush = [&](std::size_t to) { out.append(bytes.substr(done, to - done)); };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\xEF' && bytes.substr(i, 3) == BYTE_ORDER_MARK_UTF8) {
            flush(i);
            i += 2;
            done = i + 1;
            continue;
        }
        std::string_view written;
        if (escape == Escape::vtt) {
            written = c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : "";
        } else if (escape == Escape::ass) {
            written = c == '{' ? "\\{" : c == '}' ? "\\}" : "";
            if (c == '\\') {
                flush(i + 1);
                out.append(WORD_JOINER_UTF8);
                done = i + 1;
                continue;
            }
        }
        if (!written.empty()) {
            flush(i);
            out.append(written);
            done = i + 1;
        }
    }
    flush(bytes.size());
}

}  // namespace

void read_timed_tags(std::string_view text, const TimedLine& line, TagForm form,
                     Milliseconds offset, std::vector<TagAt>& tags) {
    collect_tags(text.substr(line.start, line.end - line.start), form, tags);
    for (TagAt& tag : tags) {
        tag.start += line.start;
        tag.end += line.start;
        tag.value -= offset;
    }
}

void append_written(std::string& out, std::string_view text, std::size_t from, std::size_t to,
                    std::span<const TagAt> tags, Escape escape) {
    auto tag = std::lower_bound(tags.begin(), tags.end(), from,
                                [](const TagAt& t, std::size_t at) { return t.end <= at; });
    while (from < to) {
        const std::size_t stop = tag != tags.end() ? std::min(tag->start, to) : to;
        append_plain(out, text.substr(from, stop - from), escape);
        if (tag == tags.end() || tag->start >= to) {
            break;
        }
        from = tag->end;
        ++tag;
    }
}

}  // namespace quilmere::text::detail
