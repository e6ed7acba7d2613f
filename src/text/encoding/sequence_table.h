#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/encoding/text_encoding.h"
#include "text/sse2_paths.h"

struct UConverter;

namespace quilmere::text {

// What each sequence of a stateless multi-byte encoding stands for, looked up, so that the bulk
// of a file, ASCII tags and two-byte characters, is decoded without ICU's converters, which
// spend several times as long per byte as a lookup does. Big5, EUC-JP, GB18030 and CP949 are
// read as the WHATWG Encoding Standard reads them, from its indexes; CP932 by ICU's answers for
// its one- and two-byte sequences, each asked of the converter once. What such a table cannot
// answer (a sequence that ICU gives more than one character for) is left to the converter.
class SequenceTable {
  public:
    // The table of the ICU converter of that name, made on first use and kept for the rest of
    // the run (it never changes once made, so any thread may read it); nothing when the
    // converter's ASCII bytes do not all stand for themselves.
    static const SequenceTable* of(std::string_view converter_name);
    // Big5 (with the Hong Kong characters of HKSCS), EUC-JP (with JIS X 0212), GB18030 (with
    // its four-byte sequences) or CP949 as the standard reads it, and so every browser; made on
    // first use and kept like the others. Nothing for another encoding.
    static const SequenceTable* standard(Encoding encoding);

    struct Result {
        std::size_t taken = 0;  // bytes decoded from the front
        bool fault = false;     // the sequence at `taken` is invalid or unmappable
        bool cut = false;       // the bytes end inside the sequence at `taken`
    };
    // Decodes from the front of `bytes`, which must start at a character, appending UTF-16 to
    // `text`; stops at the end, at a fault, at a sequence the bytes end inside, or before a
    // sequence the table leaves to ICU (taken short of the end, neither fault nor cut).
    Result decode(std::string_view bytes, std::u16string& text) const;
    // The same with UTF-8 out.
    Result decode(std::string_view bytes, std::string& text) const;
    // The same by one path named, SSE2 or portable, for tests that set the two side by side.
    Result decode(std::string_view bytes, std::u16string& text, detail::Path path) const;
    Result decode(std::string_view bytes, std::string& text, detail::Path path) const;

  private:
    // Marks in place of a code point, each above every code point (below 0x110000).
    static constexpr char32_t INVALID = 0xFFFFFFFF;  // a fault starts here
    static constexpr char32_t UNKNOWN = 0xFFFFFFFE;  // left to ICU
    static constexpr char32_t LEAD = 0xFFFFFFFD;     // a single byte that opens a longer sequence
    static constexpr char32_t THIRD = 0xFFFFFFFC;    // a pair that a third byte ends (JIS X 0212)
    static constexpr char32_t FOURTH = 0xFFFFFFFB;   // a pair that opens GB18030's four bytes
    static constexpr char32_t DOUBLE = 0xFFF00000;   // plus k: the k-th sequence of two code points

    using Row = std::array<char32_t, 256>;

    SequenceTable() = default;
    template <detail::Path path, class Text>
    Result decode_to(std::string_view bytes, Text& text) const;
    // decode_to on the path named at run time.
    template <class Text>
    Result decode_on(std::string_view bytes, Text& text, detail::Path path) const;
    // Asks the converter about every one- and two-byte sequence; false when ASCII is not
    // itself (after undoing the rotation of control codes, where the converter has one).
    bool fill(UConverter* converter, bool rotated_controls);
    // ICU's answer for one sequence: a code point or one of the marks above.
    static char32_t ask(UConverter* converter, const unsigned char* sequence, std::size_t size);
    // The tables of the standard's decoders, from its indexes (standard_tables.cpp).
    void fill_big5();
    void fill_euc_jp();
    void fill_euc_kr();
    void fill_gb18030();
    // The code point of the three- or four-byte sequence at `sequence` that `pair` opens, of
    // which `available` bytes are there: INVALID at a fault, LEAD when they end inside it.
    char32_t longer(const unsigned char* sequence, std::size_t available, char32_t pair) const;

    Row singles_{};
    std::vector<std::array<char32_t, 2>> doubles_;  // sequences that stand for two code points
    std::array<std::unique_ptr<Row>, 256> pairs_;   // for lead bytes only
    std::array<std::unique_ptr<Row>, 256> thirds_;  // by second byte, where a third ends them
};

}  // namespace quilmere::text
