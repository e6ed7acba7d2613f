#include "text/encoding/text_encoding.h"

#include <algorithm>
#include <array>

namespace quilmere::text {

namespace {

// Shift_JIS is read in the form Windows writes, so that a file shows the characters its writer
// saw: ibm-943_P15A-2003 is Microsoft's CP932 table (0x8160 is U+FF5E, 0x817C is U+FF0D, NEC
// row 13 and the IBM extensions included), windows-949-2000 its CP949 (EUC-KR with the extra
// Hangul syllables). Big5 is read by the WHATWG Encoding Standard's table
// (SequenceTable::standard), which is CP950 with the Hong Kong characters of HKSCS where CP950 has
// private-use ones; windows-950-2000, CP950, only finds a sequence cut off at the end, and writes
// Big5 in tests.
constexpr std::array<EncodingInfo, 11> ENCODINGS = {{
    {Encoding::utf8, "UTF-8", "UTF-8"},
    {Encoding::shift_jis, "Shift_JIS (CP932)", "ibm-943_P15A-2003"},
    {Encoding::euc_jp, "EUC-JP", "euc-jp-2007"},
    {Encoding::iso_2022_jp, "ISO-2022-JP", "ISO_2022,locale=ja,version=0"},
    {Encoding::utf16le, "UTF-16LE", "UTF-16LE"},
    {Encoding::utf16be, "UTF-16BE", "UTF-16BE"},
    {Encoding::gb18030, "GB18030", "gb18030"},
    {Encoding::big5, "Big5", "windows-950-2000"},
    {Encoding::cp949, "CP949 (Korean)", "windows-949-2000"},
    {Encoding::utf32le, "UTF-32LE", "UTF-32LE"},
    {Encoding::utf32be, "UTF-32BE", "UTF-32BE"},
}};

constexpr std::size_t CHOOSABLE = 9;

constexpr std::array<EncodingName, 11> NAMES = {{
    {"utf-8", Encoding::utf8},
    {"shift_jis", Encoding::shift_jis},
    {"cp932", Encoding::shift_jis},
    {"euc-jp", Encoding::euc_jp},
    {"iso-2022-jp", Encoding::iso_2022_jp},
    {"utf-16le", Encoding::utf16le},
    {"utf-16be", Encoding::utf16be},
    {"gb18030", Encoding::gb18030},
    {"big5", Encoding::big5},
    {"cp949", Encoding::cp949},
    {"euc-kr", Encoding::cp949},
}};

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::span<const EncodingInfo> all_encodings() {
    return ENCODINGS;
}

std::span<const EncodingInfo> choosable_encodings() {
    return std::span<const EncodingInfo>(ENCODINGS).first(CHOOSABLE);
}

const EncodingInfo& encoding_info(Encoding encoding) {
    return *std::find_if(ENCODINGS.begin(), ENCODINGS.end(),
                         [&](const EncodingInfo& info) { return info.encoding == encoding; });
}

std::optional<Encoding> find_encoding_name(std::span<const EncodingName> names,
                                           std::string_view name) {
    for (const EncodingName& known : names) {
        if (std::equal(name.begin(), name.end(), known.name.begin(), known.name.end(),
                       [](char a, char b) { return lower(a) == b; })) {
            return known.encoding;
        }
    }
    return std::nullopt;
}

std::optional<Encoding> encoding_from_name(std::string_view name) {
    return find_encoding_name(NAMES, name);
}

std::string_view encoding_option_name(Encoding encoding) {
    const auto found = std::find_if(NAMES.begin(), NAMES.end(), [&](const EncodingName& name) {
        return name.encoding == encoding;
    });
    return found == NAMES.end() ? std::string_view() : found->name;
}

std::string_view encoding_names() {
    return "utf-8, shift_jis, cp932, euc-jp, iso-2022-jp, utf-16le, utf-16be, gb18030, big5, "
           "cp949, euc-kr";
}

}  // namespace quilmere::text
