#include "format_stream.h"

#include <cstdint>
#include <functional>

#include "text/line_rules.h"

namespace quilmere::format_tool {

namespace {

// Bytes of well-formed code points in UTF-8. Counted in 32 bits a stretch at a time, a loop
// that compilers turn into vector code.
std::size_t utf8_length(std::u32string_view text) {
    constexpr std::size_t STRETCH = 1 << 24;
    std::size_t length = text.size();
    for (std::size_t start = 0; start < text.size(); start += STRETCH) {
        std::uint32_t extra = 0;
        for (const char32_t c : text.substr(start, STRETCH)) {
            extra += static_cast<std::uint32_t>(c >= 0x80) +
                     static_cast<std::uint32_t>(c >= 0x800) +
                     static_cast<std::uint32_t>(c >= 0x10000);
        }
        length += extra;
    }
    return length;
}

}  // namespace

FormatStream::FormatStream(const Options& options, OutputSink& sink)
    : remove_blank_lines_(options.remove_blank_lines),
      emitter_(options.threshold, options.line_count),
      sink_(sink) {}

bool FormatStream::feed(std::string_view bytes) {
    bytes_.append(bytes);
    const std::size_t old_size = text_.size();
    if (!decoder_.feed(bytes)) {
        return false;
    }
    // The text before old_size holds no line break, or it would have been transformed already.
    std::size_t end = text_.size();
    while (end > old_size && !text::is_line_break(text_[end - 1])) {
        --end;
    }
    if (end > old_size) {
        transform(end);
    }
    return true;
}

bool FormatStream::finish() {
    if (!decoder_.finish()) {
        return false;
    }
    transform(text_.size());
    return true;
}

void FormatStream::transform(std::size_t end) {
    const std::u32string_view part = std::u32string_view(text_).substr(0, end);
    const auto add = [this, part](std::u32string_view piece) { add_piece(part, piece); };
    if (!remove_blank_lines_) {
        emitter_.add(part, add);
    } else {
        // The lines of one part are joined by the transform; those of two parts here.
        bool first_in_part = true;
        text::emit_non_blank_lines(part, [&](std::u32string_view piece) {
            if (first_in_part && wrote_line_) {
                sink_.add(U"\n");
            }
            first_in_part = false;
            add(piece);
        });
        wrote_line_ = wrote_line_ || !first_in_part;
    }
    advance(end);
    text_.erase(0, end);
    bytes_.erase(0, byte_cursor_);
    cursor_ = 0;
    byte_cursor_ = 0;
}

void FormatStream::add_piece(std::u32string_view part, std::u32string_view piece) {
    const std::less_equal<const char32_t*> not_after;
    const bool in_part = not_after(part.data(), piece.data()) &&
                         not_after(piece.data() + piece.size(), part.data() + part.size());
    if (!in_part || piece.empty()) {
        sink_.add(piece);  // a line break between lines
        return;
    }
    const auto start = static_cast<std::size_t>(piece.data() - part.data());
    advance(start);  // usually no more than a line break and some white space
    const std::size_t length = utf8_length(piece);
    sink_.add_bytes(std::string_view(bytes_).substr(byte_cursor_, length));
    cursor_ = start + piece.size();
    byte_cursor_ += length;
}

void FormatStream::advance(std::size_t to) {
    for (; cursor_ < to; ++cursor_) {
        const char32_t c = text_[cursor_];
        byte_cursor_ += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    }
}

}  // namespace quilmere::format_tool
