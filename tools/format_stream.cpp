#include "format_stream.h"

#include "rewrite_report.h"
#include "text/lyrics/lines/line_rules.h"
#include "text/lyrics/rewriting/tag_conversion.h"
#include "text/lyrics/rewriting/time_shift.h"

namespace quilmere::format_tool {

namespace {

// Just past the last line break that ends in bytes[from, size), or 0 when none does. The
// breaks beyond ASCII end in 85 (NEL, C2 85) or in A8 or A9 (E2 80 A8 and E2 80 A9), bytes that
// can only be those breaks with those bytes before them in well-formed UTF-8.
std::size_t end_of_last_break(std::string_view bytes, std::size_t from) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    for (std::size_t end = bytes.size(); end > from; --end) {
        const unsigned char last = byte(end - 1);
        const bool found = last < 0x80    ? text::is_line_break(last)
                           : last == 0x85 ? end >= 2 && byte(end - 2) == 0xC2
                                          : (last == 0xA8 || last == 0xA9) && end >= 3 &&
                                                byte(end - 2) == 0x80 && byte(end - 3) == 0xE2;
        if (found) {
            return end;
        }
    }
    return 0;
}

}  // namespace

FormatStream::FormatStream(const Options& options, OutputSink& sink)
    : remove_blank_lines_(options.remove_blank_lines),
      shift_(options.shift),
      convert_(options.convert),
      form_(options.format.form),
      format_(options.format),
      sink_(sink) {}

bool FormatStream::feed(std::string_view bytes) {
    if (!checker_.feed(bytes)) {
        return false;
    }
    const std::size_t old_size = bytes_.size();
    bytes_.append(bytes);
    // What came before holds no complete break, so one can only end in what is new.
    const std::size_t end = shift_ ? 0 : end_of_last_break(bytes_, old_size);
    if (end > 0) {
        transform(end);
    }
    return true;
}

bool FormatStream::finish() {
    if (!checker_.finish()) {
        return false;
    }
    if (shift_) {
        text::TagRewrite<char> moved = text::shift_times(bytes_, *shift_, form_);
        if (!moved.done()) {
            refusal_ = refusal_messages(bytes_, moved, "--shift", "line", form_);
            return true;
        }
        bytes_ = std::move(moved.text);
    }
    if (remove_blank_lines_) {
        transform(bytes_.size());
    } else {
        format_.finish_utf8(bytes_, [this](std::string_view piece) { emit(piece); });
        bytes_.clear();
    }
    if (convert_) {
        const text::TagRewrite<char> converted = *convert_ == text::TagForm::lrc
                                                     ? text::convert_to_lrc(formatted_)
                                                     : text::convert_to_standard(formatted_);
        if (!converted.done()) {
            refusal_ = refusal_messages(
                formatted_, converted,
                *convert_ == text::TagForm::lrc ? "--convert lrc" : "--convert standard",
                "output line", *convert_);
            return true;
        }
        sink_.add(converted.text);
        notes_ = conversion_notes(converted);
    }
    return true;
}

void FormatStream::emit(std::string_view piece) {
    if (convert_) {
        formatted_ += piece;
    } else {
        sink_.add(piece);
    }
}

void FormatStream::transform(std::size_t end) {
    const std::string_view part = std::string_view(bytes_).substr(0, end);
    if (!remove_blank_lines_) {
        format_.add_utf8(part, [this](std::string_view piece) { emit(piece); });
    } else {
        // The lines of one part are joined by the transform; those of two parts here.
        bool first_in_part = true;
        text::drop_blank_lines_utf8(part, [&](std::string_view piece) {
            if (first_in_part && wrote_line_) {
                emit("\n");
            }
            first_in_part = false;
            emit(piece);
        });
        wrote_line_ = wrote_line_ || !first_in_part;
    }
    bytes_.erase(0, end);
}

}  // namespace quilmere::format_tool
