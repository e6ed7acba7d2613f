#include "text/lyrics/formatting/stanza_formatter.h"

#include <optional>
#include <string_view>
#include <type_traits>

#include "text/lyrics/lines/kind_line_scan.h"
#include "text/lyrics/lines/line_ends.h"
#include "text/lyrics/lines/line_scan.h"
#include "text/lyrics/lines/lrc_line_scan.h"
#include "text/lyrics/pauses/pauses.h"
#include "text/lyrics/tags/time_tags.h"

namespace quilmere::text {

namespace {

// "\n" (count 1) or "\n\n" (count 2) in the form of the text.
template <class Text>
constexpr Text line_breaks(std::size_t count) {
    if constexpr (std::is_same_v<Text, std::u16string_view>) {
        return std::u16string_view(u"\n\n", count);
    } else {
        return std::string_view("\n\n", count);
    }
}

// drop_blank_lines in the form of the text.
template <class Text, class Sink>
void emit_non_blank_lines(Text input, Sink sink) {
    bool first = true;
    std::size_t pos = 0;
    while (pos < input.size()) {
        const std::size_t end = detail::find_line_break(input, pos);
        if (detail::trim_end(input, pos, end) > pos) {
            if (!first) {
                sink(line_breaks<Text>(1));
            }
            first = false;
            sink(input.substr(pos, end - pos));
        }
        pos = end < input.size() ? end + detail::line_break_length(input, end) : end;
    }
}

}  // namespace

void format_stanzas(std::u16string_view input, Centiseconds threshold, LineCount line_count,
                    Utf16Sink sink) {
    StanzaEmitter(threshold, line_count).add_utf16(input, sink);
}

namespace {

// An emitter for the whole of `input`, which knows its pause sections when pages are balanced.
template <class Text>
StanzaEmitter whole_text_emitter(Text input, Centiseconds threshold, LineCount line_count,
                                 FormOptions options) {
    StanzaEmitter emitter(threshold, line_count, options);
    if (options.balance) {
        emitter.balance_pages(
            pause_sections(line_pauses(input, options.rules()), threshold_milliseconds(threshold)));
    }
    return emitter;
}

}  // namespace

void format_stanzas(std::u16string_view input, Centiseconds threshold, LineCount line_count,
                    FormOptions options, Utf16Sink sink) {
    StanzaEmitter emitter = whole_text_emitter(input, threshold, line_count, options);
    emitter.add_utf16(input, sink);
    emitter.finish_utf16(sink);
}

void format_stanzas_utf8(std::string_view input, Centiseconds threshold, LineCount line_count,
                         FormOptions options, Utf8Sink sink) {
    StanzaEmitter emitter = whole_text_emitter(input, threshold, line_count, options);
    emitter.add_utf8(input, sink);
    emitter.finish_utf8(sink);
}

void drop_blank_lines(std::u16string_view input, Utf16Sink sink) {
    emit_non_blank_lines(input, sink);
}

void drop_blank_lines_utf8(std::string_view input, Utf8Sink sink) {
    emit_non_blank_lines(input, sink);
}

StanzaEmitter::Before StanzaEmitter::next_line(std::optional<Centiseconds> first,
                                               std::optional<Centiseconds> last) {
    // The decision after a line needs the next kept line's first tag, so it is made when that
    // line arrives; the last line therefore never gets a blank line after it.
    Before before = Before::nothing;
    if (have_previous_) {
        const BreakReason reason = break_after(pause_between(previous_last_, first), threshold_,
                                               plan_.limit(line_count_), pair_);
        plan_.after(reason);
        before = reason == BreakReason::none ? Before::line_break : Before::blank_line;
    }
    ++pair_;
    previous_last_ = last;
    have_previous_ = true;
    return before;
}

template <class Text, class Sink>
void StanzaEmitter::add_lines(Text part, Sink sink) {
    std::size_t pos = 0;
    while (pos < part.size()) {
        const detail::LineFacts<Text> line = detail::scan_line(part, pos);
        if (line.kept.empty()) {
            continue;
        }
        switch (next_line(line.first, line.last)) {
            case Before::nothing:
                break;
            case Before::line_break:
                sink(line_breaks<Text>(1));
                break;
            case Before::blank_line:
                sink(line_breaks<Text>(2));
                break;
        }
        sink(line.kept);
    }
}

template <class Text>
std::basic_string<typename Text::value_type>& StanzaEmitter::held() {
    if constexpr (std::is_same_v<Text, std::u16string_view>) {
        return held_utf16_;
    } else {
        return held_utf8_;
    }
}

template <class Text>
std::basic_string<typename Text::value_type>& StanzaEmitter::added_line() {
    if constexpr (std::is_same_v<Text, std::u16string_view>) {
        return added_utf16_;
    } else {
        return added_utf8_;
    }
}

template <bool lrc_tags, class Text, class Sink>
void StanzaEmitter::add_kind_lines(Text part, Sink sink) {
    // The same decision as in the standard form, on pauses in milliseconds.
    const Milliseconds threshold = threshold_milliseconds(threshold_);
    auto& held = this->held<Text>();
    std::size_t pos = 0;
    while (pos < part.size()) {
        detail::LrcLineFacts<Text> line = lrc_tags
                                              ? detail::scan_lrc_line(part, pos)
                                              : detail::scan_standard_line_with_kind(part, pos);
        if (line.kept.empty()) {
            continue;
        }
        if (options_.at_lines_apart) {
            detail::set_apart_if_at_line(line);
        }
        const LineKind kind = line.kind;
        const std::optional<detail::MeasuredPause> measured =
            walk_.take(kind, line.first, line.end);
        if (phase_ != Phase::body) {
            const bool first_line = phase_ == Phase::start;
            if (kind == LineKind::header || kind == LineKind::at_line) {
                phase_ = Phase::headers;
                if (!first_line) {
                    sink(line_breaks<Text>(1));
                }
                sink(line.kept);
                continue;
            }
            if (!first_line) {
                // Header lines at the start get a blank line after them.
                sink(line_breaks<Text>(2));
            }
            phase_ = Phase::body;
            if (!detail::is_counted(kind)) {
                sink(line.kept);
                continue;
            }
        } else if (!detail::is_counted(kind)) {
            if (pending_ && run_open_ && kind == LineKind::empty_timed) {
                followed_by_empty_timed_ = true;
                sink(line_breaks<Text>(1));
                sink(line.kept);
            } else if (pending_) {
                // After a header or an @ line, the blank line may still go before this line.
                run_open_ = false;
                if (!held.empty()) {
                    held += static_cast<typename Text::value_type>('\n');
                }
                held.append(line.kept);
                held_at_line_ = held_at_line_ || kind == LineKind::at_line;
            } else {
                sink(line_breaks<Text>(1));
                sink(line.kept);
            }
            continue;
        } else if (pending_) {
            const BreakReason reason =
                break_after(measured->pause, threshold, plan_.limit(line_count_), pair_);
            plan_.after(reason);
            if (reason == BreakReason::none) {
                sink(line_breaks<Text>(1));
            } else {
                if (reason == BreakReason::pause && can_add_line_ && !followed_by_empty_timed_) {
                    sink(line_breaks<Text>(1));
                    sink(Text(added_line<Text>()));
                }
                sink(line_breaks<Text>(2));
            }
            if (!held.empty()) {
                sink(Text(held));
                sink(line_breaks<Text>(1));
                held.clear();
                held_at_line_ = false;
            }
        } else {
            sink(line_breaks<Text>(1));
        }
        sink(line.kept);
        ++pair_;
        pending_ = true;
        run_open_ = true;
        followed_by_empty_timed_ = false;
        can_add_line_ = options_.timed_breaks && line.closing_end > line.closing_start;
        if (can_add_line_) {
            auto& added = added_line<Text>();
            added.assign(1, '[');
            added.append(line.kept.substr(line.closing_start + 1,
                                          line.closing_end - line.closing_start - 2));
            added += ']';
        }
    }
}

template <class Text, class Sink>
void StanzaEmitter::finish_lrc(Sink sink) {
    // No blank line after the last lyric or repeat line: what was held follows it directly,
    // unless it holds an @ line, when it is a block of its own.
    auto& held = this->held<Text>();
    if (!held.empty()) {
        sink(line_breaks<Text>(held_at_line_ ? 2 : 1));
        sink(Text(held));
        held.clear();
        held_at_line_ = false;
    }
}

void StanzaEmitter::add_utf16(std::u16string_view part, Utf16Sink sink) {
    if (options_.form == TagForm::lrc) {
        add_kind_lines<true>(part, sink);
    } else if (options_.at_lines_apart) {
        add_kind_lines<false>(part, sink);
    } else {
        add_lines(part, sink);
    }
}

void StanzaEmitter::add_utf8(std::string_view part, Utf8Sink sink) {
    if (options_.form == TagForm::lrc) {
        add_kind_lines<true>(part, sink);
    } else if (options_.at_lines_apart) {
        add_kind_lines<false>(part, sink);
    } else {
        add_lines(part, sink);
    }
}

void StanzaEmitter::finish_utf16(Utf16Sink sink) {
    finish_lrc<std::u16string_view>(sink);
}

void StanzaEmitter::finish_utf8(Utf8Sink sink) {
    finish_lrc<std::string_view>(sink);
}

}  // namespace quilmere::text
