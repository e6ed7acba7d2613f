#include "text/file_codec.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>

namespace quilmere::text {

namespace {

// Bytes decoded per step. The text grows by one code point per byte before it is cut back to
// what the step really gave, so a step's share stays small enough to live in the cache.
constexpr std::size_t DECODE_STEP = 16 * 1024;

// Bytes asked from a stream per read.
constexpr std::size_t READ_BLOCK = 1024 * 1024;

constexpr std::uint64_t HIGH_BITS = 0x8080808080808080u;
constexpr std::uint64_t LOW_BITS = 0x0101010101010101u;

// True when one of the eight bytes of an all-ASCII word is `byte`.
constexpr bool holds_byte(std::uint64_t word, unsigned char byte) {
    const std::uint64_t x = word ^ (LOW_BITS * byte);
    return ((x - LOW_BITS) & ~x & HIGH_BITS) != 0;
}

// Length of the sequence that a valid lead byte (C2 to F4) opens.
std::size_t sequence_length(unsigned char lead) {
    return lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

bool is_encodable(char32_t c) {
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

std::size_t encoded_length(char32_t c, std::size_t terminator_size) {
    if (c < 0x80) {
        return c == U'\n' ? terminator_size : 1;
    }
    if (c < 0x800) {
        return 2;
    }
    if (c < 0x10000 || c > 0x10FFFF) {
        return 3;  // a value above U+10FFFF becomes U+FFFD
    }
    return 4;
}

}  // namespace

bool Utf8StreamDecoder::fail(std::size_t offset) {
    failed_ = true;
    error_offset_ = offset;
    return false;
}

std::size_t Utf8StreamDecoder::decode_block(const unsigned char* in, std::size_t size) {
    const std::size_t old_size = text_.size();
    text_.resize(old_size + size);  // never more code points than bytes
    char32_t* const out_begin = text_.data() + old_size;
    char32_t* out = out_begin;
    bool after_cr = after_cr_;
    std::size_t i = 0;
    while (i < size) {
        // Most of a lyric file is ASCII: tags, digits, spaces and line breaks. Eight bytes at
        // a time, as long as none of them needs a second look.
        if (!after_cr) {
            while (size - i >= 8) {
                std::uint64_t word;
                std::memcpy(&word, in + i, sizeof word);
                if ((word & HIGH_BITS) != 0 || holds_byte(word, '\r')) {
                    break;
                }
                for (std::size_t k = 0; k < 8; ++k) {
                    out[k] = in[i + k];
                }
                out += 8;
                i += 8;
            }
            if (i == size) {
                break;
            }
        }

        const unsigned char lead = in[i];
        if (lead < 0x80) {
            if (lead == '\r') {
                *out++ = U'\n';
                after_cr = true;
            } else if (lead == '\n' && after_cr) {
                after_cr = false;  // the second half of CR LF
            } else {
                *out++ = lead;
                after_cr = false;
            }
            ++i;
            continue;
        }
        after_cr = false;

        // Well-formed sequences as Unicode lists them: the second byte's range rules out
        // overlong forms, surrogates and values above U+10FFFF.
        char32_t c;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0xC2 || lead > 0xF4) {
            fail(consumed_ + i);  // a stray continuation byte, C0, C1 or F5 to FF
            break;
        }
        const std::size_t length = sequence_length(lead);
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
        if (size - i < length) {
            break;  // cut off at the end of the block; the caller hands it over again
        }
        const unsigned char second = in[i + 1];
        if (second < low || second > high) {
            fail(consumed_ + i);
            break;
        }
        c = (c << 6) | (second & 0x3F);
        bool well_formed = true;
        for (std::size_t k = 2; k < length; ++k) {
            const unsigned char next = in[i + k];
            well_formed = well_formed && (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        if (!well_formed) {
            fail(consumed_ + i);
            break;
        }
        *out++ = c;
        i += length;
    }
    after_cr_ = after_cr;
    text_.resize(old_size + static_cast<std::size_t>(out - out_begin));
    return i;
}

bool Utf8StreamDecoder::complete_pending(std::string_view& bytes) {
    const std::size_t length = sequence_length(pending_[0]);
    const std::size_t take = std::min(length - pending_size_, bytes.size());
    std::memcpy(pending_ + pending_size_, bytes.data(), take);
    pending_size_ += take;
    bytes.remove_prefix(take);
    if (pending_size_ < length) {
        return true;
    }
    decode_block(pending_, length);
    if (failed_) {
        return false;
    }
    consumed_ += length;
    pending_size_ = 0;
    return true;
}

bool Utf8StreamDecoder::feed(std::string_view bytes) {
    if (failed_) {
        return false;
    }
    if (pending_size_ > 0 && !complete_pending(bytes)) {
        return false;
    }
    while (!bytes.empty()) {
        const std::size_t step = std::min(bytes.size(), DECODE_STEP);
        const bool last_step = step == bytes.size();
        const std::size_t used =
            decode_block(reinterpret_cast<const unsigned char*>(bytes.data()), step);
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

bool Utf8StreamDecoder::finish() {
    if (failed_) {
        return false;
    }
    if (pending_size_ > 0) {
        return fail(consumed_);  // the input ends inside a sequence
    }
    return true;
}

DecodeResult decode_text(std::string_view bytes) {
    DecodeResult result;
    // Only an upper bound: the pages that stay unused are never touched.
    result.text.reserve(bytes.size());
    Utf8StreamDecoder decoder(result.text);
    if (!decoder.feed(bytes) || !decoder.finish()) {
        result.ok = false;
        result.error_offset = decoder.error_offset();
        result.text = std::u32string();
    }
    return result;
}

void append_encoded_text(std::u32string_view text, std::string_view line_terminator,
                         std::string& out) {
    // Measured first, so that the result is allocated once and exactly.
    std::size_t length = 0;
    for (const char32_t c : text) {
        length += encoded_length(c, line_terminator.size());
    }
    const std::size_t old_size = out.size();
    out.resize(old_size + length);
    char* p = out.data() + old_size;
    for (char32_t c : text) {
        if (c < 0x80) {
            if (c == U'\n') {
                std::memcpy(p, line_terminator.data(), line_terminator.size());
                p += line_terminator.size();
            } else {
                *p++ = static_cast<char>(c);
            }
            continue;
        }
        if (!is_encodable(c)) {
            c = REPLACEMENT_CHARACTER;
        }
        if (c < 0x800) {
            *p++ = static_cast<char>(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            *p++ = static_cast<char>(0xE0 | (c >> 12));
            *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        } else {
            *p++ = static_cast<char>(0xF0 | (c >> 18));
            *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        }
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string encode_text(std::u32string_view text, std::string_view line_terminator) {
    std::string out;
    append_encoded_text(text, line_terminator, out);
    return out;
}

ReadResult read_text_stream(std::FILE* stream, std::size_t size_hint) {
    ReadResult result;
    if (size_hint > 0) {
        // An upper bound, touched only as far as the text reaches. When even the address
        // space for it is refused, the text simply grows as it goes.
        try {
            result.text.reserve(size_hint);
        } catch (const std::bad_alloc&) {
        }
    }
    Utf8StreamDecoder decoder(result.text);
    // Read block by block, so that the file's bytes and its text are never both held whole.
    const auto buffer = std::make_unique_for_overwrite<char[]>(READ_BLOCK);
    for (;;) {
        errno = 0;
        const std::size_t got = std::fread(buffer.get(), 1, READ_BLOCK, stream);
        if (got > 0 && !decoder.feed(std::string_view(buffer.get(), got))) {
            break;
        }
        if (got < READ_BLOCK) {
            if (std::ferror(stream)) {
                result.error = ReadResult::Error::cannot_read;
                result.system_error = errno != 0 ? errno : EIO;
                result.text = std::u32string();
                return result;
            }
            break;
        }
    }
    if (decoder.failed() || !decoder.finish()) {
        result.error = ReadResult::Error::invalid_utf8;
        result.error_offset = decoder.error_offset();
        result.text = std::u32string();
    }
    return result;
}

ReadResult read_text_file(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        ReadResult result;
        result.error = ReadResult::Error::cannot_read;
        result.system_error = errno != 0 ? errno : EIO;
        return result;
    }
    std::error_code size_error;
    const auto size = std::filesystem::file_size(path, size_error);
    ReadResult result = read_text_stream(file, size_error ? 0 : static_cast<std::size_t>(size));
    std::fclose(file);
    return result;
}

}  // namespace quilmere::text
