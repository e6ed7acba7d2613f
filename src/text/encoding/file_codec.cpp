#include "text/encoding/file_codec.h"

#include "text/encoding/carriage_returns.h"
#include "text/encoding/utf8_block_check.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace quilmere::text {

namespace {

// Bytes checked per step of a large piece.
constexpr std::size_t CHECK_STEP = 16 * 1024;

constexpr std::uint64_t HIGH_BITS = 0x8080808080808080u;
// Eight bytes with the first in the lowest bits, so that marks carry upwards in memory order.
std::uint64_t load_word(const unsigned char* bytes) {
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&word, bytes, sizeof word);
    } else {
        for (int k = 7; k >= 0; --k) {
            word = (word << 8) | bytes[k];
        }
    }
    return word;
}

// Index of the first byte whose high bit is set in a non-zero mask of a loaded word.
std::size_t first_marked_byte(std::uint64_t mask) {
    return static_cast<std::size_t>(std::countr_zero(mask)) / 8;
}

// Length of the sequence that a valid lead byte (C2 to F4) opens.
std::size_t sequence_length(unsigned char lead) {
    return lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// Reads the sequence that the non-ASCII byte at `in` opens, with `available` bytes at hand.
// Gives its length and puts its code point into `c`; 0 when the bytes end before the sequence
// does, -1 when it is ill-formed.
inline int read_sequence(const unsigned char* in, std::size_t available, char32_t& c) {
    const unsigned char lead = in[0];
    // Three bytes, the kana and ideographs, first: well-formed when the result is neither an
    // overlong form (below U+0800) nor a surrogate.
    if ((lead & 0xF0) == 0xE0 && available >= 3) {
        const unsigned char second = in[1];
        const unsigned char third = in[2];
        c = (char32_t{lead & 0x0Fu} << 12) | (char32_t{second & 0x3Fu} << 6) | (third & 0x3Fu);
        const bool well_formed = (second & 0xC0) == 0x80 && (third & 0xC0) == 0x80 && c >= 0x800 &&
                                 (c < 0xD800 || c > 0xDFFF);
        return well_formed ? 3 : -1;
    }
    // The other lengths as Unicode lists the well-formed sequences: the second byte's range
    // rules out overlong forms, surrogates and values above U+10FFFF.
    if (lead < 0xC2 || lead > 0xF4) {
        return -1;  // a stray continuation byte, C0, C1 or F5 to FF
    }
    const std::size_t length = sequence_length(lead);
    if (available < length) {
        return 0;
    }
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (length == 2) {
        c = lead & 0x1F;
    } else if (length == 3) {
        c = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else {
        c = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    const unsigned char second = in[1];
    if (second < low || second > high) {
        return -1;
    }
    c = (c << 6) | (second & 0x3F);
    for (std::size_t k = 2; k < length; ++k) {
        const unsigned char next = in[k];
        if ((next & 0xC0) != 0x80) {
            return -1;
        }
        c = (c << 6) | (next & 0x3F);
    }
    return static_cast<int>(length);
}

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

bool is_encodable(char32_t c) {
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

std::size_t encoded_length(char32_t c) {
    if (c < 0x80) {
        return 1;
    }
    if (c < 0x800) {
        return 2;
    }
    if (c < 0x10000 || c > 0x10FFFF) {
        return 3;  // a value above U+10FFFF becomes U+FFFD
    }
    return 4;
}

// Writes the encoding of `text` to `out`, which has room for it, and gives its end.
char* encode_text_to(std::u32string_view text, char* out) {
    const char32_t* p = text.data();
    const char32_t* const end = p + text.size();
    while (p != end) {
        // ASCII runs four at a time: tags, digits and spaces.
        while (end - p >= 4 && (p[0] | p[1] | p[2] | p[3]) < 0x80) {
            out[0] = static_cast<char>(p[0]);
            out[1] = static_cast<char>(p[1]);
            out[2] = static_cast<char>(p[2]);
            out[3] = static_cast<char>(p[3]);
            out += 4;
            p += 4;
        }
        if (p == end) {
            break;
        }
        char32_t c = *p++;
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
            continue;
        }
        if (!is_encodable(c)) {
            c = REPLACEMENT_CHARACTER;
        }
        if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | (c >> 18));
            *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        }
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

}  // namespace

bool Utf8Checker::fail(std::size_t offset) {
    failed_ = true;
    error_offset_ = offset;
    return false;
}

std::size_t Utf8Checker::check_block(const unsigned char* in, std::size_t size) {
    std::size_t i = 0;
    while (i < size) {
        std::size_t stop = size;
#ifdef QUILMERE_SSE2_PATHS
        // Whole blocks where the processor allows; byte by byte only for a block with a fault
        // (to find its offset), a sequence the blocks leave open and the last few bytes.
        if (path_ == detail::Path::sse2) {
            i += detail::well_formed_blocks(in + i, size - i);
            stop = std::min(size, i + 16);
        }
#endif
        while (i < stop) {
            // Line breaks need no care here, so ASCII goes eight bytes at a time.
            if (size - i >= 8) {
                const std::uint64_t high = load_word(in + i) & HIGH_BITS;
                if (high == 0) {
                    i += 8;
                    continue;
                }
                i += first_marked_byte(high);
            }
            if (in[i] < 0x80) {
                ++i;
                continue;
            }
            char32_t c = 0;
            const int length = read_sequence(in + i, size - i, c);
            if (length <= 0) {
                if (length < 0) {
                    fail(consumed_ + i);
                }
                return i;
            }
            i += static_cast<std::size_t>(length);
        }
    }
    return i;
}

bool Utf8Checker::complete_pending(std::string_view& bytes) {
    const std::size_t length = sequence_length(pending_[0]);
    const std::size_t take = std::min(length - pending_size_, bytes.size());
    std::memcpy(pending_ + pending_size_, bytes.data(), take);
    pending_size_ += take;
    bytes.remove_prefix(take);
    if (pending_size_ < length) {
        return true;
    }
    check_block(pending_, length);
    if (failed_) {
        return false;
    }
    consumed_ += length;
    pending_size_ = 0;
    return true;
}

bool Utf8Checker::feed(std::string_view bytes) {
    if (failed_) {
        return false;
    }
    if (pending_size_ > 0 && !complete_pending(bytes)) {
        return false;
    }
    // In steps of CHECK_STEP bytes: one pass over a 50 MB piece measured a sixth slower
    // (bench_text, check_utf8).
    while (!bytes.empty()) {
        const std::size_t step = std::min(bytes.size(), CHECK_STEP);
        const bool last_step = step == bytes.size();
        const std::size_t used =
            check_block(reinterpret_cast<const unsigned char*>(bytes.data()), step);
        if (failed_) {
            return false;
        }
        consumed_ += used;
        bytes.remove_prefix(used);
        if (last_step && !bytes.empty()) {
            // A sequence that the next piece completes (at most three bytes).
            std::memcpy(pending_, bytes.data(), bytes.size());
            pending_size_ = bytes.size();
            break;
        }
    }
    return true;
}

bool Utf8Checker::finish() {
    if (failed_) {
        return false;
    }
    if (pending_size_ > 0) {
        return fail(consumed_);  // the input ends inside a sequence
    }
    return true;
}

bool is_utf8(std::string_view bytes) {
    Utf8Checker checker;
    return checker.feed(bytes) && checker.finish();
}

std::string encode_text(std::u32string_view text, std::string_view line_terminator) {
    // Measured first, so that the result is allocated once and exactly.
    std::size_t length = 0;
    for (const char32_t c : text) {
        length += encoded_length(c);
    }
    std::string out(length, '\0');
    encode_text_to(text, out.data());
    if (line_terminator != "\n") {
        return with_line_terminator(out, line_terminator);
    }
    return out;
}

void fold_carriage_returns(std::string& bytes) {
    bool after_cr = false;
    fold_carriage_returns(bytes, 0, after_cr);
}

FileBytes read_file_bytes(const std::string& path) {
    FileBytes result;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        result.system_error = errno != 0 ? errno : EIO;
        return result;
    }
    std::error_code size_error;
    const auto size = std::filesystem::file_size(path, size_error);
    if (!size_error) {
        result.bytes.reserve(static_cast<std::size_t>(size));
    }
    char block[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        result.bytes.append(block, got);
    }
    if (std::ferror(file)) {
        // A folder opens like a file here and fails only when read (EISDIR).
        result.system_error = errno != 0 ? errno : EIO;
        result.bytes.clear();
    }
    std::fclose(file);
    return result;
}

}  // namespace quilmere::text
