#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "text/file_layout.h"

namespace quilmere::text {

// Outcome of decoding a lyric file's bytes.
struct DecodeResult {
    std::u32string text;           // the decoded text; empty when !ok
    bool ok = true;                // false: the bytes are not valid UTF-8
    std::size_t error_offset = 0;  // byte offset of the first ill-formed sequence when !ok
};

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF, no truncated
// sequences). CR LF and each lone CR become LF; a leading byte-order mark stays as U+FEFF.
DecodeResult decode_text(std::string_view bytes);

// The decoder behind decode_text for bytes that arrive in pieces of any size, such as a file
// read block by block, so that the whole file never has to sit in memory next to its text.
// A sequence or a CR LF pair may be split across pieces. Appends to `text`; after the first
// ill-formed sequence it takes nothing more.
class Utf8StreamDecoder {
  public:
    explicit Utf8StreamDecoder(std::u32string& text) : text_(&text) {}
    // Only checks the bytes and keeps no text, for a caller that must know that a whole input
    // is valid before it acts on any of it.
    Utf8StreamDecoder() = default;

    // False once an ill-formed sequence has been seen.
    bool feed(std::string_view bytes);
    // Call after the last piece: false when the input ends inside a sequence.
    bool finish();

    bool failed() const { return failed_; }
    // Byte offset, from the start of the first piece, of the first ill-formed sequence.
    std::size_t error_offset() const { return error_offset_; }

  private:
    bool fail(std::size_t offset);
    // Decodes whole sequences from the front of `bytes` and gives how many bytes it took; a
    // sequence cut off at the end stays for the next piece.
    std::size_t decode_block(const unsigned char* bytes, std::size_t size);
    std::size_t decode_into_text(const unsigned char* bytes, std::size_t size);
    std::size_t check_block(const unsigned char* bytes, std::size_t size);
    bool complete_pending(std::string_view& bytes);

    std::u32string* text_ = nullptr;  // nothing: only check
    std::size_t consumed_ = 0;        // bytes taken before the current piece
    std::size_t error_offset_ = 0;
    bool failed_ = false;
    bool after_cr_ = false;  // an LF right after a CR belongs to it
    unsigned char pending_[4] = {};
    std::size_t pending_size_ = 0;
};

// UTF-8 without a byte-order mark, each LF written as `line_terminator`, nothing added at
// the end. A code point that UTF-8 cannot carry (a lone surrogate, a value above U+10FFFF) is
// written as U+FFFD, so that the file always reads back.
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

// CR LF and each lone CR become LF, in place: the line-end rule of decode_text, for a caller
// that decodes the bytes with another decoder.
void fold_carriage_returns(std::string& bytes);

// A whole file's bytes, undecoded, or the errno of the failure.
struct FileBytes {
    std::string bytes;
    int system_error = 0;  // 0 when the file was read
};
FileBytes read_file_bytes(const std::string& path);

// Reads a whole file and decodes it as decode_text does.
ReadResult read_text_file(const std::string& path);

// Reads and decodes everything up to the end of an open stream (standard input, say), which
// must be in binary mode. `size_hint`, when known, is the expected number of bytes; it only
// saves reallocations.
ReadResult read_text_stream(std::FILE* stream, std::size_t size_hint = 0);

}  // namespace quilmere::text
