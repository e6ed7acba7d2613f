#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/encoding/file_layout.h"
#include "text/sse2_paths.h"

namespace quilmere::text {

// Checks that bytes are strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF,
// no truncated sequences), fed in pieces of any size, such as a file read block by block, so
// that the whole file never has to sit in memory. A sequence may be split across pieces. Only
// checks: the callers decode checked bytes in the form they need.
class Utf8Checker {
  public:
    // The checker the build's fastest path makes; tests name the path, to set the two side by
    // side.
    explicit Utf8Checker(detail::Path path = detail::FASTEST_PATH) : path_(path) {}

    // False once an ill-formed sequence has been seen.
    bool feed(std::string_view bytes);
    // Call after the last piece: false when the input ends inside a sequence.
    bool finish();

    bool failed() const { return failed_; }
    // Byte offset, from the start of the first piece, of the first ill-formed sequence.
    std::size_t error_offset() const { return error_offset_; }

  private:
    bool fail(std::size_t offset);
    // Checks whole sequences from the front of `bytes` and gives how many bytes it took; a
    // sequence cut off at the end stays for the next piece.
    std::size_t check_block(const unsigned char* bytes, std::size_t size);
    bool complete_pending(std::string_view& bytes);

    detail::Path path_;
    std::size_t consumed_ = 0;  // bytes taken before the current piece
    std::size_t error_offset_ = 0;
    bool failed_ = false;
    unsigned char pending_[4] = {};
    std::size_t pending_size_ = 0;
};

// Whether bytes held whole, such as a settings file or a command-line option, are strict UTF-8.
bool is_utf8(std::string_view bytes);

// UTF-8 without a byte-order mark, each LF written as `line_terminator`, nothing added at
// the end. A code point that UTF-8 cannot carry (a lone surrogate, a value above U+10FFFF) is
// written as U+FFFD, so that the file always reads back.
std::string encode_text(std::u32string_view text,
                        std::string_view line_terminator = PLATFORM_LINE_TERMINATOR);

// CR LF and each lone CR become LF, in place: the line-end rule for reading a file, which the
// decoders apply as they go (carriage_returns.h), on bytes held whole.
void fold_carriage_returns(std::string& bytes);

// A whole file's bytes, undecoded, or the errno of the failure: the one way the program reads
// a whole file.
struct FileBytes {
    std::string bytes;
    int system_error = 0;  // 0 when the file was read
};
FileBytes read_file_bytes(const std::string& path);

}  // namespace quilmere::text
