#include "text/encoding/reading_fit.h"

#include <algorithm>
#include <vector>

namespace quilmere::text {

namespace {

constexpr const char* COMMON_HAN[] = {
#include "text/encoding/common_han.inc"
};

// The commonest hanzi, in code point order.
const std::vector<char16_t>& common_han() {
    static const std::vector<char16_t> characters = [] {
        std::vector<char16_t> out;
        for (const char* row : COMMON_HAN) {
            // Three bytes of UTF-8 each: all lie in the Basic Multilingual Plane, above U+0800.
            for (const char* p = row; *p != '\0'; p += 3) {
                out.push_back(static_cast<char16_t>(((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) |
                                                    (p[2] & 0x3F)));
            }
        }
        return out;
    }();
    return characters;
}

bool in(char32_t c, char32_t low, char32_t high) {
    return c >= low && c <= high;
}

enum class Kind { neutral, hangul, kana, han, other };

Kind kind_of(char32_t c) {
    if (c < 0x80 || in(c, 0x2000, 0x206F) || in(c, 0x3000, 0x303F) || in(c, 0xFF01, 0xFF65) ||
        c == 0x00A0 || c == 0xFEFF) {
        return Kind::neutral;  // ASCII, spaces, punctuation and full-width signs
    }
    if (in(c, 0xAC00, 0xD7A3)) {
        return Kind::hangul;
    }
    if (in(c, 0x3041, 0x30FF) || in(c, 0xFF66, 0xFF9F)) {
        return Kind::kana;
    }
    if (in(c, 0x3400, 0x4DBF) || in(c, 0x4E00, 0x9FFF) || in(c, 0xF900, 0xFAFF) ||
        in(c, 0x20000, 0x3FFFF)) {
        return Kind::han;
    }
    return Kind::other;
}

}  // namespace

std::optional<double> reading_fit(std::u16string_view text, Encoding encoding) {
    const bool korean = encoding == Encoding::cp949;
    const bool chinese = encoding == Encoding::gb18030 || encoding == Encoding::big5;
    const bool japanese = encoding == Encoding::shift_jis || encoding == Encoding::euc_jp;
    if (!korean && !chinese && !japanese) {
        return std::nullopt;
    }
    const std::vector<char16_t>& common = common_han();
    std::size_t letters = 0;
    std::size_t fitting = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (in(c, 0xD800, 0xDBFF) && i + 1 < text.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        const Kind kind = kind_of(c);
        if (kind == Kind::neutral) {
            continue;
        }
        ++letters;
        const bool common_han =
            kind == Kind::han && c < 0x10000 &&
            std::binary_search(common.begin(), common.end(), static_cast<char16_t>(c));
        if ((korean && kind == Kind::hangul) || (chinese && common_han) ||
            (japanese && (kind == Kind::kana || common_han))) {
            ++fitting;
        }
    }
    if (letters == 0) {
        return std::nullopt;
    }
    return static_cast<double>(fitting) / static_cast<double>(letters);
}

}  // namespace quilmere::text
