#include "text/lyrics/lines/repeat_lines.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "text/lyrics/lines/at_lines.h"
#include "text/lyrics/lines/lrc_line_scan.h"

namespace quilmere::text {

namespace {

// One line of the result: two parts of the input side by side, so that the copies of a repeat
// line need no text of their own.
template <class Text>
struct LinePieces {
    Text head;
    Text tail;
};

// A timed line with the untagged lines that follow it, which move with it.
struct Group {
    Milliseconds key = 0;
    std::size_t begin = 0;  // its lines, lines[begin, end)
    std::size_t end = 0;
};

template <class Text>
std::basic_string<typename Text::value_type> expand_in(Text input, bool at_lines_apart) {
    using Char = typename Text::value_type;
    const auto reader = detail::reader_for(input);
    std::vector<Text> headers;         // and the @ lines before the first counted line
    std::vector<Text> later_at_lines;  // the other @ lines
    bool counted_yet = false;
    std::vector<LinePieces<Text>> lines;
    std::vector<Group> groups;
    std::size_t untimed_first = 0;  // the untagged lines before any timed line: lines[0, this)
    const auto start_group = [&](Milliseconds key) {
        groups.push_back({key, lines.size(), lines.size()});
    };
    const auto add = [&](LinePieces<Text> pieces) {
        lines.push_back(pieces);
        if (groups.empty()) {
            untimed_first = lines.size();
        } else {
            groups.back().end = lines.size();
        }
    };

    std::size_t pos = 0;
    while (pos < input.size()) {
        const std::size_t start = pos;
        const auto facts = detail::scan_lrc_line(input, pos);
        if (facts.kept.empty()) {
            continue;
        }
        const Text line = input.substr(start, facts.kept.size());
        if (facts.kind == LineKind::header) {
            headers.push_back(line);
            continue;
        }
        if (at_lines_apart && facts.kind == LineKind::lyric && is_at_line(line)) {
            (counted_yet ? later_at_lines : headers).push_back(line);
            continue;
        }
        counted_yet =
            counted_yet || facts.kind == LineKind::lyric || facts.kind == LineKind::repeat;
        if (facts.kind != LineKind::repeat) {
            if (facts.first) {
                start_group(*facts.first);
            }
            add({line, Text{}});
            continue;
        }
        // The opening tags, side by side after white space and marks, which stay with the first.
        std::size_t i = start;
        std::size_t next = 0;
        while (detail::is_space_or_mark(reader, i, next)) {
            i = next;
        }
        std::size_t copy_start = start;
        const std::size_t copies_begin = lines.size();
        while (i < input.size() && input[i] == '[') {
            const auto match = detail::match_lrc_tag(reader, i);
            if (!match) {
                break;
            }
            start_group(match->value);
            add({input.substr(copy_start, match->end - copy_start), Text{}});
            copy_start = i = match->end;
        }
        const Text rest = input.substr(i, start + facts.kept.size() - i);
        for (std::size_t k = copies_begin; k < lines.size(); ++k) {
            lines[k].tail = rest;
        }
    }

    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group& a, const Group& b) { return a.key < b.key; });
    std::basic_string<Char> output;
    bool first = true;
    const auto append = [&](Text head, Text tail) {
        if (!first) {
            output += static_cast<Char>('\n');
        }
        first = false;
        output.append(head);
        output.append(tail);
    };
    for (const Text header : headers) {
        append(header, Text{});
    }
    for (std::size_t k = 0; k < untimed_first; ++k) {
        append(lines[k].head, lines[k].tail);
    }
    for (const Group& group : groups) {
        for (std::size_t k = group.begin; k < group.end; ++k) {
            append(lines[k].head, lines[k].tail);
        }
    }
    for (const Text at_line : later_at_lines) {
        append(at_line, Text{});
    }
    return output;
}

}  // namespace

std::u16string expand_repeat_lines(std::u16string_view input, bool at_lines_apart) {
    return expand_in(input, at_lines_apart);
}

std::string expand_repeat_lines_utf8(std::string_view input, bool at_lines_apart) {
    return expand_in(input, at_lines_apart);
}

}  // namespace quilmere::text
