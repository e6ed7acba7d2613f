#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quilmere::text {

// The line terminator of the platform the program runs on.
#ifdef _WIN32
inline constexpr std::string_view PLATFORM_LINE_TERMINATOR = "\r\n";
#else
inline constexpr std::string_view PLATFORM_LINE_TERMINATOR = "\n";
#endif

// Outcome of decoding a lyric file's bytes.
struct DecodeResult {
    std::u32string text;           // the decoded text; empty when !ok
    bool ok = true;                // false: the bytes are not valid UTF-8
    std::size_t error_offset = 0;  // byte offset of the first ill-formed sequence when !ok
};

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF, no truncated
// sequences). CR LF and each lone CR become LF; a leading byte-order mark stays as U+FEFF.
DecodeResult decode_text(std::string_view bytes);

// UTF-8 without a byte-order mark, each LF written as `line_terminator`, nothing added at
// the end.
std::string encode_text(std::u32string_view text,
                        std::string_view line_terminator = PLATFORM_LINE_TERMINATOR);

// Outcome of reading a whole file.
struct ReadResult {
    enum class Error { none, cannot_read, invalid_utf8 };
    std::u32string text;
    Error error = Error::none;
    int system_error = 0;          // errno when error == cannot_read
    std::size_t error_offset = 0;  // byte offset when error == invalid_utf8
};

// Reads and decodes a whole file with decode_text.
ReadResult read_text_file(const std::string& path);

}  // namespace quilmere::text
