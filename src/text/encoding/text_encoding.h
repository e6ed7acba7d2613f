#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace quilmere::text {

// The encodings a lyric file may be read in. Every one but UTF-8 is decoded by ICU.
enum class Encoding {
    utf8,
    shift_jis,  // the Windows form, CP932 (Windows-31J), with the NEC and IBM extensions
    euc_jp,
    iso_2022_jp,
    utf16le,
    utf16be,
    utf32le,  // only from a byte-order mark: no one picks these by name
    utf32be,
    gb18030,
    big5,   // as the WHATWG Encoding Standard reads it: CP950 with the HKSCS characters
    cp949,  // Korean, a superset of EUC-KR
};

struct EncodingInfo {
    Encoding encoding;
    std::string_view label;      // for the user: "Shift_JIS (CP932)"
    std::string_view converter;  // ICU's name for the converter that reads it
};

// Every encoding, in the order a list offered to the user shows them; UTF-32 comes last.
std::span<const EncodingInfo> all_encodings();

// The encodings a user can pick by name: all but UTF-32.
std::span<const EncodingInfo> choosable_encodings();

const EncodingInfo& encoding_info(Encoding encoding);

inline std::string_view encoding_label(Encoding encoding) {
    return encoding_info(encoding).label;
}

// A name that stands for an encoding.
struct EncodingName {
    std::string_view name;  // in lower case
    Encoding encoding;
};

// The encoding among `names` that `name` stands for, in any letter case.
std::optional<Encoding> find_encoding_name(std::span<const EncodingName> names,
                                           std::string_view name);

// The encoding that a command-line name stands for, in any letter case: utf-8, shift_jis and
// cp932, euc-jp, iso-2022-jp, utf-16le, utf-16be, gb18030, big5, cp949 and euc-kr. Nothing
// for another name ("auto" included: it names no encoding).
std::optional<Encoding> encoding_from_name(std::string_view name);

// The first name encoding_from_name takes for the encoding ("shift_jis", "cp949"); empty for
// UTF-32, which has none.
std::string_view encoding_option_name(Encoding encoding);

// The names encoding_from_name takes, comma-separated, for a message.
std::string_view encoding_names();

}  // namespace quilmere::text
