#pragma once

// The WHATWG Encoding Standard's decoders of Big5, EUC-JP, EUC-KR (CP949) and GB18030, step by
// step as the standard writes them, from its indexes in tests/text/data/, for checking the
// program's table decoders against. Fatal mode: the first error ends the decoding, at the first
// byte of the sequence it is in.

#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/encoding/strict_decoder.h"
#include "text/encoding/text_encoding.h"

namespace quilmere::text::checks {

// One index, pointer to code point; 0 where it has none (no index maps a pointer to U+0000).
using StandardIndex = std::vector<char32_t>;

inline StandardIndex read_standard_index(const std::string& name) {
    StandardIndex index;
    std::ifstream file(std::string(QUILMERE_TEST_DATA) + "/index-" + name + ".txt");
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const std::size_t tab = line.find('\t');
        const auto pointer = static_cast<std::size_t>(std::stoul(line.substr(0, tab)));
        index.resize(std::max(index.size(), pointer + 1), 0);
        index[pointer] = static_cast<char32_t>(std::stoul(line.substr(tab + 1), nullptr, 16));
    }
    return index;
}

struct StandardIndexes {
    StandardIndex big5 = read_standard_index("big5");
    StandardIndex jis0208 = read_standard_index("jis0208");
    StandardIndex jis0212 = read_standard_index("jis0212");
    StandardIndex euc_kr = read_standard_index("euc-kr");
    StandardIndex gb18030 = read_standard_index("gb18030");
    std::vector<std::pair<unsigned, char32_t>> ranges;
    StandardIndexes() {
        const StandardIndex table = read_standard_index("gb18030-ranges");
        for (std::size_t pointer = 0; pointer < table.size(); ++pointer) {
            if (table[pointer] != 0) {
                ranges.emplace_back(static_cast<unsigned>(pointer), table[pointer]);
            }
        }
    }
};

inline const StandardIndexes& standard_indexes() {
    static const StandardIndexes indexes;
    return indexes;
}

inline std::optional<char32_t> index_code_point(const StandardIndex& index, std::size_t pointer) {
    if (pointer >= index.size() || index[pointer] == 0) {
        return std::nullopt;
    }
    return index[pointer];
}

inline std::optional<char32_t> gb18030_ranges_code_point(unsigned pointer) {
    if ((pointer > 39419 && pointer < 189000) || pointer > 1237575) {
        return std::nullopt;
    }
    if (pointer == 7457) {
        return 0xE7C7;
    }
    const auto& ranges = standard_indexes().ranges;
    std::size_t k = 0;
    while (k + 1 < ranges.size() && ranges[k + 1].first <= pointer) {
        ++k;
    }
    return ranges[k].second + (pointer - ranges[k].first);
}

// The standard's decoder of the encoding on the whole input; CR LF and lone CR made LF, as the
// program makes them. `euro_at_0x80` is the standard's GB18030 reading of 0x80 as U+20AC, which
// the program refuses (README).
inline DecodedText standard_decode(std::string_view input, Encoding encoding,
                                   bool euro_at_0x80 = false) {
    const StandardIndexes& indexes = standard_indexes();
    std::u32string out;
    const auto byte_at = [&](std::size_t i) {
        return i < input.size() ? static_cast<unsigned>(static_cast<unsigned char>(input[i]))
                                : 0x100u;  // end of the input: no byte
    };
    const auto in = [](unsigned byte, unsigned low, unsigned high) {
        return byte >= low && byte <= high;
    };
    const auto fail = [](std::size_t at) { return DecodedText{{}, false, at}; };
    std::size_t i = 0;
    while (i < input.size()) {
        const std::size_t start = i;
        const unsigned lead = byte_at(i++);
        if (lead < 0x80) {
            out += static_cast<char32_t>(lead);
            continue;
        }
        const unsigned byte = byte_at(i);
        std::optional<char32_t> c;
        std::u32string two;  // Big5's pointers that stand for two code points
        switch (encoding) {
            case Encoding::big5:
                if (in(lead, 0x81, 0xFE) && (in(byte, 0x40, 0x7E) || in(byte, 0xA1, 0xFE))) {
                    const unsigned pointer =
                        (lead - 0x81) * 157 + byte - (byte < 0x7F ? 0x40 : 0x62);
                    if (pointer == 1133 || pointer == 1135 || pointer == 1164 || pointer == 1166) {
                        two = {pointer < 1164 ? U'\u00CA' : U'\u00EA',
                               pointer == 1133 || pointer == 1164 ? U'\u0304' : U'\u030C'};
                    }
                    c = index_code_point(indexes.big5, pointer);
                    ++i;
                }
                break;
            case Encoding::euc_jp:
                if (lead == 0x8E && in(byte, 0xA1, 0xDF)) {
                    c = 0xFF61 - 0xA1 + byte;
                    ++i;
                } else if (lead == 0x8F && in(byte, 0xA1, 0xFE)) {
                    const unsigned third = byte_at(i + 1);
                    if (in(third, 0xA1, 0xFE)) {
                        c = index_code_point(indexes.jis0212, (byte - 0xA1) * 94 + third - 0xA1);
                        i += 2;
                    }
                } else if (in(lead, 0xA1, 0xFE) && in(byte, 0xA1, 0xFE)) {
                    c = index_code_point(indexes.jis0208, (lead - 0xA1) * 94 + byte - 0xA1);
                    ++i;
                }
                break;
            case Encoding::cp949:
                if (in(lead, 0x81, 0xFE) && in(byte, 0x41, 0xFE)) {
                    c = index_code_point(indexes.euc_kr, (lead - 0x81) * 190 + byte - 0x41);
                    ++i;
                }
                break;
            case Encoding::gb18030:
                if (lead == 0x80 && euro_at_0x80) {
                    c = 0x20AC;
                } else if (in(lead, 0x81, 0xFE) && in(byte, 0x30, 0x39)) {
                    const unsigned third = byte_at(i + 1);
                    const unsigned fourth = byte_at(i + 2);
                    if (in(third, 0x81, 0xFE) && in(fourth, 0x30, 0x39)) {
                        c = gb18030_ranges_code_point((lead - 0x81) * 12600 + (byte - 0x30) * 1260 +
                                                      (third - 0x81) * 10 + fourth - 0x30);
                        i += 3;
                    }
                } else if (in(lead, 0x81, 0xFE) && (in(byte, 0x40, 0x7E) || in(byte, 0x80, 0xFE))) {
                    c = index_code_point(indexes.gb18030,
                                         (lead - 0x81) * 190 + byte - (byte < 0x7F ? 0x40 : 0x41));
                    ++i;
                }
                break;
            default:
                break;
        }
        if (!two.empty()) {
            out += two;
        } else if (c) {
            out += *c;
        } else {
            return fail(start);
        }
    }
    DecodedText result;
    for (std::size_t k = 0; k < out.size(); ++k) {
        const char32_t c = out[k];
        if (c == U'\r') {
            result.text += u'\n';
            if (k + 1 < out.size() && out[k + 1] == U'\n') {
                ++k;
            }
        } else if (c < 0x10000) {
            result.text += static_cast<char16_t>(c);
        } else {
            result.text += static_cast<char16_t>(0xD7C0 + (c >> 10));
            result.text += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
        }
    }
    return result;
}

// Whether the program reads the encoding by the standard (and so standard_decode is its model).
inline bool read_by_the_standard(Encoding encoding) {
    return encoding == Encoding::big5 || encoding == Encoding::euc_jp ||
           encoding == Encoding::cp949 || encoding == Encoding::gb18030;
}

}  // namespace quilmere::text::checks
